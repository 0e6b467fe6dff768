#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

[[noreturn]] void DeadRefAccess(const char* typeName);

// A weak reference to a scene object or component. It equals nullptr once its target has
// been destroyed (at the end of the frame in which Destroy was called). T may also be an
// interface that a component implements (Ref<LoseTimerPort>): such a Ref is made from the
// component, whose life it then shares.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    static_assert(std::derived_from<T, Object>, "a Ref to an interface is made from the component implementing it");
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Object*>(target)->life_;
    }
  }
  Ref(T& target) : Ref(&target) {}
  // From a derived object or component, or from a component that implements the interface T.
  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*> && std::derived_from<U, Object>)
  Ref(U* target) {
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Object*>(target)->life_;
    }
  }
  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*> && std::derived_from<U, Object>)
  Ref(U& target) : Ref(&target) {}
  template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>)
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = Get();
    if (!p) DeadRefAccess(typeid(T).name());
    return *p;
  }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& r, std::nullptr_t) { return r.Get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  void Reset() { *this = Ref(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
