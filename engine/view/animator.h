#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

// Named integer, bool and trigger parameters that drive an object's procedural pose (a
// walking figure, a driver stepping out). The game sets them; the window reads them.
class Animator : public Component {
 public:
  void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
  int GetInteger(std::string_view name) const { return Find(ints_, name, 0); }
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const { return Find(bools_, name, false); }
  // A trigger stays set until the pose that reacts to it consumes or resets it.
  void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
  void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
  bool GetTrigger(std::string_view name) const { return Find(triggers_, name, false); }
  bool ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(std::string(name));
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
  }

 private:
  template <class M, class V>
  static V Find(const M& map, std::string_view name, V fallback) {
    auto it = map.find(std::string(name));
    return it == map.end() ? fallback : it->second;
  }
  std::unordered_map<std::string, int> ints_;
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, bool> triggers_;
};

}  // namespace engine
