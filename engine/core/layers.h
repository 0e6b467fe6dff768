#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// 32 named layers. 0..5 are the engine's own; the game names the others at start-up.
struct Layers {
  static constexpr int Count = 32;
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;

  static void SetName(int layer, std::string_view name);
  static const std::string& Name(int layer);  // "" for an unnamed layer
  static int NameToLayer(std::string_view name);  // -1 when no layer has that name
  static uint32_t Mask(std::initializer_list<std::string_view> names);  // unknown names add nothing
  static void Reset();  // back to the engine's own names
};

}  // namespace engine
