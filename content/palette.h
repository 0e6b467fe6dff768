#pragma once
// The game's colours and screen metrics in one place (sRGB hex in the comments).
#include <array>
#include <cmath>

#include "engine/core/color.h"

namespace pursuit::content::palette {

constexpr engine::Color Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}

inline constexpr engine::Color Robber = Hex(0xD55E00);
inline constexpr engine::Color RobberStripe = Hex(0x1A1A1A);
inline constexpr engine::Color RobberXRay = Hex(0xD55E00, 0.6f);  // the robber seen through what hides it
inline constexpr engine::Color PoliceWhite = Hex(0xF4F4F4);
inline constexpr engine::Color PoliceBlue = Hex(0x0072B2);
inline constexpr engine::Color PoliceOrange = Hex(0xE69F00);
inline constexpr engine::Color BandSky = Hex(0x56B4E9);
inline constexpr engine::Color BandGreen = Hex(0x009E73);
inline constexpr engine::Color BandPurple = Hex(0xCC79A7);
inline constexpr engine::Color BandYellow = Hex(0xF0E442);
inline constexpr engine::Color Tank = Hex(0x6B7A3A);
inline constexpr engine::Color TankTurret = Hex(0x3F4A24);
inline constexpr engine::Color Helicopter = Hex(0x1F3A5F);
inline constexpr engine::Color Rotor = Hex(0x555B61);
inline constexpr engine::Color Canopy = Hex(0x9CC9E8);
inline constexpr engine::Color Rocket = Hex(0xF4F4F4);
inline constexpr engine::Color BarrierOrange = Hex(0xE69F00);
inline constexpr engine::Color Spikes = Hex(0x3A3A3A);
inline constexpr engine::Color Mine = Hex(0x1A1A1A);
inline constexpr engine::Color Person = Hex(0x2F3B52);
inline constexpr engine::Color Gun = Hex(0x26282B);
inline constexpr engine::Color BarBack = Hex(0x1E2430, 0.85f);
inline constexpr engine::Color IconBacking = Hex(0x1E2430);  // opaque: fades on a win go back to alpha 1
inline constexpr engine::Color Explosion = Hex(0xE69F00);
inline constexpr engine::Color Sparks = Hex(0xF0E442);
inline constexpr engine::Color Puff = Hex(0xEDEDED);
inline constexpr engine::Color MuzzleFlash = Hex(0xFFE08A);
inline constexpr engine::Color CoinMark = Hex(0xC8F5E0);  // the "$" on a money drop's green

// The town, the sky and the parts of meshes.
inline constexpr engine::Color White = Hex(0xFFFFFF);  // parts that take their renderer's colour
inline constexpr engine::Color Black = Hex(0x1A1A1A);
inline constexpr engine::Color Orange = Hex(0xE69F00);
inline constexpr engine::Color SkyBlue = BandSky;
inline constexpr engine::Color BluishGreen = BandGreen;
inline constexpr engine::Color ReddishPurple = BandPurple;
inline constexpr engine::Color Yellow = BandYellow;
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
inline constexpr engine::Color Horizon = Hex(0xE4F3FF);  // and the fog

// Street life. Shirts darker than the pale pavement and none the robber's vermillion or the
// police's white and blue; civilian cars bright against the asphalt.
inline constexpr std::array<engine::Color, 4> Clothes = {Hex(0xB0407A), Hex(0x2E8B57), Hex(0x3D5A99), Hex(0x8B4A2B)};
inline constexpr engine::Color Trousers = Hex(0x3A3F52);
inline constexpr engine::Color Skin = Hex(0xEDC29E);
inline constexpr std::array<engine::Color, 4> TrafficPaints = {BandSky, BandGreen, BandYellow, BandPurple};
inline constexpr engine::Color Wood = Hex(0xC8924E);
inline constexpr engine::Color BinBag = Hex(0x5A6F96);  // lighter than the asphalt, darker than the pavement

// The interface.
// Opaque: a panel hides what it is drawn over (and a phone's GPU pays for every blended pixel).
inline constexpr engine::Color Panel = Hex(0x1E2430);
// Behind a screen that stands for itself (the item screen): the chase dimmed, still there.
inline constexpr engine::Color Dimming = Hex(0x0D1017, 0.8f);
inline constexpr engine::Color ItemToCollect = Hex(0x5A6272);  // the part of an item's picture still to fill
inline constexpr engine::Color ItemBurst = Hex(0x6E4C12);      // the accent, darkened, behind an opened item
inline constexpr engine::Color TextOutline = Hex(0x0D1017, 0.9f);  // rim of labels over the 3D view
inline constexpr engine::Color Text = Hex(0xFFFFFF);
inline constexpr engine::Color Accent = Hex(0xE69F00);
inline constexpr engine::Color Good = Hex(0x009E73);
inline constexpr engine::Color GoodOnButton = Hex(0x3DDBA8);  // lightened to read on ButtonBack at 4.5 : 1
inline constexpr engine::Color Warning = Hex(0xD55E00);
inline constexpr engine::Color ButtonBack = Hex(0x2C3E66);
inline constexpr engine::Color Inactive = Hex(0x464A50);  // opaque: the chase behind a spent button would hide its icon

// A button's label on its plate, at 4.5 : 1 or more: dark on the bright accent and good plates
// (white reads on them at 2.3 and 3.4 : 1), white on the dark ones.
inline engine::Color LabelOn(engine::Color plate) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float luminance = 0.2126f * linear(plate.r) + 0.7152f * linear(plate.g) + 0.0722f * linear(plate.b);
  return luminance > 0.18f ? IconBacking : Text;
}

}  // namespace pursuit::content::palette

namespace pursuit::content::metrics {

// Reference 1080 x 1920, portrait.
inline constexpr float ReferenceWidth = 1080;
inline constexpr float SideMargin = 40;
inline constexpr float BottomMargin = 40;
inline constexpr float TopMargin = 80;
inline constexpr float ActionButton = 220;
inline constexpr float ActionGap = 30;
inline constexpr float MeterHeight = 60;
// The top of the big timers' row: below the money counter and the restart button.
inline constexpr float TimerTop = TopMargin + 170;
inline constexpr float PanelWidth = 900;
inline constexpr float PanelButtonHeight = 140;
// The least width and height of anything pressed: 48 dp on the narrowest common phone.
inline constexpr float TouchTarget = 144;
inline constexpr float TitleSize = 80;
inline constexpr float BodySize = 48;
inline constexpr float SmallSize = 40;
inline constexpr float TutorHand = 200;
// The rim of a label over the 3D view, as a share of its font size.
inline constexpr float OutlineShare = 0.09f;

}  // namespace pursuit::content::metrics

// The canvases from the bottom up: a higher order is drawn, and takes presses, on top.
namespace pursuit::content::sorting {

inline constexpr int Hud = 0;         // the chase's bar, meter, counters, ticker and tutorial overlay
inline constexpr int Aim = 10;        // the aim overlay, over the action bar
inline constexpr int Hub = 10;        // the hub's start screen
inline constexpr int SetUp = 12;      // the level preview and the set-up panel
inline constexpr int Settings = 15;   // the settings corner
inline constexpr int Dev = 16;        // the developer panel, over the chase, under every panel
// The load cover hides the world, the HUD and the corner; the outcome panels stay above it, so
// that a lost chase, whose cover fades in and stays, still shows its way back.
inline constexpr int Cover = 18;
inline constexpr int Panels = 20;     // win, continue, lose
inline constexpr int ItemScreen = 30; // over the win panel it follows
inline constexpr int Tutor = 30;      // the tutorial's hand
inline constexpr int About = 40;      // the about panel, over whatever it was opened from

}  // namespace pursuit::content::sorting
