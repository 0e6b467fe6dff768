/*
 * Turns packed 0xRRGGBB literals into constants of the engine's float colour at compile time, so
 * that using them in another static initialiser raises no question of order. Accent, Good and
 * Warning are roles that copy a colour declared above them and follow it when it changes.
 * content/palette.h declares many of the same names in the same namespace, so one source file can
 * include only one of the two.
 */
#pragma once
// The game's colours in one place (sRGB values as drawn).
#include <array>
#include <cstdint>

#include "engine/core/color.h"

namespace pursuit::content::palette {

// Each byte is shifted down, masked and divided by 255: 0xE69F00 becomes 230/255, 159/255 and 0,
// about 0.90, 0.62 and 0. Bits above the low 24 are dropped, so alpha comes only from the second
// argument.
constexpr engine::Color Hex(uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline constexpr engine::Color White = Hex(0xFFFFFF);
inline constexpr engine::Color Robber = Hex(0xD55E00);
inline constexpr engine::Color Black = Hex(0x1A1A1A);
inline constexpr engine::Color PoliceWhite = Hex(0xF4F4F4);
inline constexpr engine::Color PoliceBlue = Hex(0x0072B2);
inline constexpr engine::Color Orange = Hex(0xE69F00);
inline constexpr engine::Color SkyBlue = Hex(0x56B4E9);
inline constexpr engine::Color BluishGreen = Hex(0x009E73);
inline constexpr engine::Color ReddishPurple = Hex(0xCC79A7);
inline constexpr engine::Color Yellow = Hex(0xF0E442);
inline constexpr engine::Color Asphalt = Hex(0x3A3F44);
inline constexpr engine::Color LaneLine = Hex(0xF2F2F2);
inline constexpr engine::Color Sidewalk = Hex(0xB8B2A7);
inline constexpr engine::Color Grass = Hex(0x7FB069);
inline constexpr engine::Color Water = Hex(0x4A90C2);
// Building walls; roofs and window rows are shades of these in the meshes.
inline constexpr std::array<engine::Color, 5> Buildings = {Hex(0xE8D5B7), Hex(0xC9D6DF), Hex(0xF2C6B4), Hex(0xD7E3C1),
                                                           Hex(0xE3D0E8)};
inline constexpr engine::Color Glass = Hex(0x27323C);
inline constexpr engine::Color Tyre = Hex(0x1A1A1A);
inline constexpr engine::Color Headlight = Hex(0xFFF4C8);
inline constexpr engine::Color Taillight = Hex(0xB0181C);
inline constexpr engine::Color SkyTop = Hex(0x7EC8F0);
inline constexpr engine::Color Horizon = Hex(0xE4F3FF);
inline constexpr engine::Color Panel = Hex(0x1E2430, 0.92f);
inline constexpr engine::Color Accent = Orange;
inline constexpr engine::Color Good = BluishGreen;
inline constexpr engine::Color Warning = Robber;

}  // namespace pursuit::content::palette
