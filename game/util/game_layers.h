#pragma once
// The game's own physics layers, above the engine's 0..5. The numbers are the game's: content
// gives the engine their names at start-up (for look-ups and logs), but a mask is made from
// the numbers alone, so it is right before any name is set and after the names are reset.
#include <array>
#include <cstdint>
#include <string_view>

namespace pursuit {

struct GameLayers {
  static constexpr int Ground = 8;   // the town's ground, kerbs and pavements
  static constexpr int Road = 9;
  static constexpr int Car = 10;     // every chase car, the robber's among them
  static constexpr int Player = 11;
  static constexpr int Street = 12;  // passers-by, traffic and props
  // Street life that stands or walks until a car sets it loose; it meets nothing but cars.
  static constexpr int StreetIdle = 13;

  struct Named {
    int layer;
    std::string_view name;
  };
  static constexpr std::array<Named, 6> Names{{{Ground, "Ground"},
                                               {Road, "Road"},
                                               {Car, "Car"},
                                               {Player, "Player"},
                                               {Street, "Street"},
                                               {StreetIdle, "StreetIdle"}}};

  template <class... L>
  static constexpr uint32_t Mask(L... layers) {
    return ((1u << layers) | ... | 0u);
  }
  // What a car drives on and a unit is placed on.
  static constexpr uint32_t GroundAndRoad = (1u << Ground) | (1u << Road);
};

}  // namespace pursuit
