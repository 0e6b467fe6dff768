#pragma once
#include <memory>

namespace engine {

// Base of everything a Ref can point at. Its life token dies with it, which is how
// weak references learn that their target is gone.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<char> life_;
};

}  // namespace engine
