/*
 * Keeps one table of layer names for the whole process, filled with the engine's names on first
 * use and changed in place by SetName and Reset. Lookups read it afresh, while masks already built
 * keep their bits.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {

using NameTable = std::array<std::string, Layers::Count>;

void SetEngineNames(NameTable& n) {
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

NameTable& Names() {
  static NameTable names = [] {
    NameTable n;
    SetEngineNames(n);
    return n;
  }();
  return names;
}

}  // namespace

void Layers::SetName(int layer, std::string_view name) {
  if (layer >= 0 && layer < Count) Names()[static_cast<size_t>(layer)] = name;
}

const std::string& Layers::Name(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= Count) return none;
  return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// With the engine's names, "Default" and "UI" set bits 0 and 5: 1 | 32 = 33.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Layers::Reset() { SetEngineNames(Names()); }

}  // namespace engine
