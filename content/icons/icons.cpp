#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "content/icons/icon_names.h"
#include "content/icons/level_previews.h"
#include "content/icons/sprite_shapes.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "engine/view/sprite_library.h"

namespace pursuit::content {
namespace {

using engine::Sprite;
using engine::SpriteShape;
using icons::Icon;
using icons::Kind;
using icons::Shape;

Sprite Plate(float corner) {
  Sprite s;
  s.cornerRadius = corner;
  return s;
}

// A circular arrow: most of a ring, with a head at its end.
Sprite Restart() {
  SpriteShape ring = Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.3f, 0.1f);
  ring.arcStart = 60;
  ring.arcEnd = 350;
  SpriteShape head = Shape(Kind::Triangle, {0.38f, 0.92f}, {0.56f, 0.66f});
  head.c = {0.64f, 0.94f};
  return Icon({ring, head});
}

Sprite Crosshair() {
  return Icon({Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.32f, 0.08f), Shape(Kind::Line, {0.5f, 0.05f}, {0.5f, 0.35f}, 0, 0.07f),
               Shape(Kind::Line, {0.5f, 0.65f}, {0.5f, 0.95f}, 0, 0.07f), Shape(Kind::Line, {0.05f, 0.5f}, {0.35f, 0.5f}, 0, 0.07f),
               Shape(Kind::Line, {0.65f, 0.5f}, {0.95f, 0.5f}, 0, 0.07f), Shape(Kind::Circle, {0.5f, 0.5f}, {}, 0.05f)});
}

// A car seen from the side with a light bar.
Sprite PoliceCar() {
  SpriteShape bar = Shape(Kind::Rect, {0.42f, 0.7f}, {0.58f, 0.78f}, 0.02f);
  return Icon({Shape(Kind::Rect, {0.08f, 0.3f}, {0.92f, 0.52f}, 0.06f), Shape(Kind::Rect, {0.26f, 0.5f}, {0.72f, 0.7f}, 0.06f),
               bar, Shape(Kind::Circle, {0.27f, 0.3f}, {}, 0.1f), Shape(Kind::Circle, {0.73f, 0.3f}, {}, 0.1f)});
}

Sprite Barrier() {
  return Icon({Shape(Kind::Rect, {0.08f, 0.45f}, {0.92f, 0.68f}, 0.03f), Shape(Kind::Rect, {0.16f, 0.15f}, {0.24f, 0.45f}),
               Shape(Kind::Rect, {0.76f, 0.15f}, {0.84f, 0.45f})});
}

// A rocket flying up and right: a thick body, a pointed nose, a fin either side of its tail
// and a puff behind.
Sprite Rocket() {
  SpriteShape nose = Shape(Kind::Triangle, {0.6f, 0.8f}, {0.8f, 0.6f});
  nose.c = {0.88f, 0.88f};
  SpriteShape left = Shape(Kind::Triangle, {0.36f, 0.5f}, {0.24f, 0.38f});
  left.c = {0.1f, 0.52f};
  SpriteShape right = Shape(Kind::Triangle, {0.5f, 0.36f}, {0.38f, 0.24f});
  right.c = {0.52f, 0.1f};
  return Icon({Shape(Kind::Line, {0.3f, 0.3f}, {0.7f, 0.7f}, 0, 0.22f), nose, left, right,
               Shape(Kind::Circle, {0.17f, 0.17f}, {}, 0.07f)});
}

// Seen from the side: a round cabin, a tail boom with a fin, skids and the rotor on top.
Sprite Helicopter() {
  return Icon({Shape(Kind::Circle, {0.38f, 0.5f}, {}, 0.2f), Shape(Kind::Line, {0.5f, 0.54f}, {0.9f, 0.5f}, 0, 0.07f),
               Shape(Kind::Rect, {0.85f, 0.5f}, {0.93f, 0.68f}, 0.02f), Shape(Kind::Line, {0.1f, 0.84f}, {0.7f, 0.84f}, 0, 0.06f),
               Shape(Kind::Line, {0.38f, 0.68f}, {0.38f, 0.84f}, 0, 0.06f), Shape(Kind::Line, {0.18f, 0.16f}, {0.6f, 0.16f}, 0, 0.05f),
               Shape(Kind::Line, {0.28f, 0.16f}, {0.3f, 0.32f}, 0, 0.05f), Shape(Kind::Line, {0.5f, 0.16f}, {0.48f, 0.32f}, 0, 0.05f)});
}

// A strip with a row of spikes.
Sprite SpikeStrip() {
  std::vector<SpriteShape> shapes{Shape(Kind::Rect, {0.06f, 0.22f}, {0.94f, 0.36f}, 0.03f)};
  for (int i = 0; i < 5; ++i) {
    float x = 0.1f + 0.17f * static_cast<float>(i);
    SpriteShape spike = Shape(Kind::Triangle, {x, 0.36f}, {x + 0.13f, 0.36f});
    spike.c = {x + 0.065f, 0.66f};
    shapes.push_back(spike);
  }
  Sprite s = Icon({});
  s.shapes = std::move(shapes);
  return s;
}

// A flat mine seen from the side, its lamp lit.
Sprite Mine() {
  return Icon({Shape(Kind::Rect, {0.14f, 0.24f}, {0.86f, 0.42f}, 0.08f), Shape(Kind::Rect, {0.32f, 0.42f}, {0.68f, 0.52f}, 0.03f),
               Shape(Kind::Circle, {0.5f, 0.6f}, {}, 0.08f), Shape(Kind::Ring, {0.5f, 0.6f}, {}, 0.18f, 0.04f)});
}

// The rocket's aim: corner brackets round a centre ring, unlike the sniper's crosshair.
Sprite RocketAim() {
  std::vector<SpriteShape> shapes{Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.14f, 0.06f), Shape(Kind::Circle, {0.5f, 0.5f}, {}, 0.04f)};
  for (float x : {0.08f, 0.92f})
    for (float y : {0.08f, 0.92f}) {
      float dx = x < 0.5f ? 0.26f : -0.26f, dy = y < 0.5f ? 0.26f : -0.26f;
      shapes.push_back(Shape(Kind::Line, {x, y}, {x + dx, y}, 0, 0.07f));
      shapes.push_back(Shape(Kind::Line, {x, y}, {x, y + dy}, 0, 0.07f));
    }
  Sprite s = Icon({});
  s.shapes = std::move(shapes);
  return s;
}

// The shooting action's and the roadblocks' variants each show their own unit.
Sprite ShotIcon(int variant) { return variant == 1 ? Rocket() : variant == 2 ? Helicopter() : Crosshair(); }
Sprite RoadblockIcon(int variant) { return variant == 1 ? SpikeStrip() : variant == 2 ? Mine() : Barrier(); }

Sprite Tank() {
  return Icon({Shape(Kind::Rect, {0.06f, 0.2f}, {0.94f, 0.42f}, 0.1f), Shape(Kind::Rect, {0.28f, 0.42f}, {0.68f, 0.6f}, 0.05f),
               Shape(Kind::Line, {0.6f, 0.52f}, {0.96f, 0.6f}, 0, 0.06f)});
}

Sprite Bolt() {
  SpriteShape top = Shape(Kind::Triangle, {0.6f, 0.95f}, {0.25f, 0.45f});
  top.c = {0.55f, 0.45f};
  SpriteShape bottom = Shape(Kind::Triangle, {0.45f, 0.55f}, {0.75f, 0.55f});
  bottom.c = {0.4f, 0.05f};
  return Icon({top, bottom});
}

Sprite Coin() {
  SpriteShape body = Shape(Kind::Circle, {0.5f, 0.5f}, {}, 0.45f);
  body.color = palette::Yellow;
  SpriteShape rim = Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.36f, 0.06f);
  rim.color = palette::Orange;
  return Icon({body, rim});
}

// A masked face for the robber's portrait.
Sprite Portrait() {
  SpriteShape face = Shape(Kind::Circle, {0.5f, 0.58f}, {}, 0.26f);
  face.color = {0.93f, 0.76f, 0.62f, 1};
  SpriteShape mask = Shape(Kind::Rect, {0.22f, 0.56f}, {0.78f, 0.68f}, 0.04f);
  mask.color = palette::Black;
  SpriteShape body = Shape(Kind::Rect, {0.18f, 0.0f}, {0.82f, 0.3f}, 0.12f);
  body.color = palette::Robber;
  // A sky backdrop: on a bare white plate the face washes out.
  SpriteShape sky = Shape(Kind::Rect, {0, 0}, {1, 1}, 0.1f);
  sky.color = palette::SkyBlue;
  Sprite s = Icon({sky, body, face, mask});
  s.plate = true;  // on the image's own colour
  return s;
}


// The same shape grown by `by` on every side, for a dark edge drawn under it.
SpriteShape Grown(SpriteShape s, float by, engine::Color color) {
  s.color = color;
  if (s.kind == Kind::Rect) {
    s.a -= glm::vec2(by), s.b += glm::vec2(by);
    s.radius += by;
  } else if (s.kind == Kind::Line || s.kind == Kind::Ring) {
    s.width += 2 * by;
  } else {
    s.radius += by;
  }
  return s;
}

// A fist with the index finger up; a dark edge keeps it readable over the bright town and
// the dark tutorial overlay alike.
Sprite Hand() {
  const engine::Color edge = palette::Hex(0x1A1A1A);
  const SpriteShape finger = Shape(Kind::Rect, {0.40f, 0.40f}, {0.58f, 0.96f}, 0.09f);
  const SpriteShape fist = Shape(Kind::Rect, {0.26f, 0.05f}, {0.82f, 0.54f}, 0.15f);
  const SpriteShape thumb = Shape(Kind::Line, {0.36f, 0.22f}, {0.21f, 0.44f}, 0, 0.14f);
  Sprite s = Icon({Grown(finger, 0.035f, edge), Grown(fist, 0.035f, edge), Grown(thumb, 0.035f, edge), finger, fist, thumb});
  // The folded fingers' creases.
  for (float y : {0.42f, 0.30f, 0.18f}) {
    SpriteShape crease = Shape(Kind::Line, {0.60f, y}, {0.80f, y}, 0, 0.025f);
    crease.color = edge;
    s.shapes.push_back(crease);
  }
  return s;
}

Sprite Star() {
  SpriteShape up = Shape(Kind::Triangle, {0.5f, 0.97f}, {0.2f, 0.3f});
  up.c = {0.8f, 0.3f};
  SpriteShape down = Shape(Kind::Triangle, {0.05f, 0.62f}, {0.95f, 0.62f});
  down.c = {0.5f, 0.08f};
  return Icon({up, down});
}

// The burst behind an opened item: twelve wedges round a disc, the reward's moment.
Sprite Rays() {
  Sprite s = Icon({Shape(Kind::Circle, {0.5f, 0.5f}, {}, 0.2f)});
  const glm::vec2 c(0.5f);
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 6, half = 0.11f;
    SpriteShape wedge = Shape(Kind::Triangle, c + glm::vec2(std::sin(a - half), std::cos(a - half)) * 0.49f,
                              c + glm::vec2(std::sin(a + half), std::cos(a + half)) * 0.49f);
    wedge.c = c;
    s.shapes.push_back(wedge);
  }
  return s;
}

Sprite Lock() {
  return Icon({Shape(Kind::Ring, {0.5f, 0.62f}, {}, 0.2f, 0.08f), Shape(Kind::Rect, {0.22f, 0.1f}, {0.78f, 0.58f}, 0.06f)});
}

Sprite Arrow() {
  SpriteShape head = Shape(Kind::Triangle, {0.2f, 0.7f}, {0.8f, 0.7f});
  head.c = {0.5f, 0.25f};
  return Icon({head});
}

Sprite Dot(float radius) { return Icon({Shape(Kind::Circle, {0.5f, 0.5f}, {}, radius)}); }

// The settings corner's icons; "off" adds a slash across the "on" picture.
Sprite Slashed(Sprite s) {
  s.shapes.push_back(Shape(Kind::Line, {0.15f, 0.15f}, {0.85f, 0.85f}, 0, 0.09f));
  return s;
}

Sprite Speaker() {
  SpriteShape cone = Shape(Kind::Triangle, {0.25f, 0.5f}, {0.6f, 0.85f});
  cone.c = {0.6f, 0.15f};
  SpriteShape wave = Shape(Kind::Ring, {0.6f, 0.5f}, {}, 0.25f, 0.07f);
  wave.arcStart = 40;  // the right-hand side, clockwise from the top
  wave.arcEnd = 140;
  return Icon({Shape(Kind::Rect, {0.15f, 0.38f}, {0.35f, 0.62f}), cone, wave});
}

Sprite Note() {
  return Icon({Shape(Kind::Circle, {0.35f, 0.28f}, {}, 0.14f), Shape(Kind::Line, {0.47f, 0.28f}, {0.47f, 0.85f}, 0, 0.07f),
               Shape(Kind::Line, {0.47f, 0.85f}, {0.72f, 0.72f}, 0, 0.07f)});
}

Sprite Phone() {
  return Icon({Shape(Kind::Rect, {0.36f, 0.15f}, {0.64f, 0.85f}, 0.05f), Shape(Kind::Line, {0.2f, 0.35f}, {0.2f, 0.65f}, 0, 0.06f),
               Shape(Kind::Line, {0.8f, 0.35f}, {0.8f, 0.65f}, 0, 0.06f)});
}

// A cog: a hollow wheel with eight square-cut teeth, nothing like the sniper's crosshair.
Sprite Gear() {
  Sprite s = Icon({Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.255f, 0.19f)});
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    const glm::vec2 out(std::sin(a), std::cos(a)), side(out.y, -out.x), c(0.5f);
    // A tooth narrowing outwards: a quad as the triangles of both its diagonals, so that
    // neither diagonal shows as a seam.
    const glm::vec2 q[] = {c + out * 0.3f - side * 0.075f, c + out * 0.3f + side * 0.075f, c + out * 0.44f + side * 0.055f,
                           c + out * 0.44f - side * 0.055f};
    for (int k = 0; k < 4; ++k) {
      SpriteShape tooth = Shape(Kind::Triangle, q[k], q[(k + 1) % 4]);
      tooth.c = q[(k + 2) % 4];
      s.shapes.push_back(tooth);
    }
  }
  return s;
}

// The mark of an advertised offer: a screen with a play sign.
Sprite AdMark() {
  SpriteShape play = Shape(Kind::Triangle, {0.42f, 0.64f}, {0.42f, 0.36f});
  play.c = {0.66f, 0.5f};
  return Icon({Shape(Kind::Ring, {0.5f, 0.5f}, {}, 0.36f, 0.09f), play});
}

// A chosen slot: the slot's plate with a check under the item's picture. Drawn in the slot's
// own colour, marks can only be darker than it, so the check sits on a dark disc.
Sprite ChosenSlot() {
  Sprite s = Plate(0.14f);
  SpriteShape disc = Shape(Kind::Circle, {0.84f, 0.84f}, {}, 0.15f);
  disc.color = palette::Black;
  SpriteShape shortArm = Shape(Kind::Line, {0.77f, 0.85f}, {0.82f, 0.79f}, 0, 0.045f);
  SpriteShape longArm = Shape(Kind::Line, {0.82f, 0.79f}, {0.92f, 0.9f}, 0, 0.045f);
  s.shapes = {disc, shortArm, longArm};
  return s;
}

Sprite Info() {
  return Icon({Shape(Kind::Circle, {0.5f, 0.78f}, {}, 0.08f), Shape(Kind::Line, {0.5f, 0.18f}, {0.5f, 0.6f}, 0, 0.12f)});
}

}  // namespace

std::string ActionIconSprite(int type, int variant) {
  return "icon_" + std::to_string(type) + "_" + std::to_string(variant);
}

std::string ItemIconSprite(Item item) {
  const std::string_view name = Name(item);
  const int type = name.starts_with("Cop") ? 0 : name.starts_with("Shoot") ? 1 : 2;
  return ActionIconSprite(type, name.back() - '1');
}

void RegisterIcons() {
  engine::SpriteLibrary& lib = engine::SpriteLibrary::Shared();
  if (lib.Contains("restart")) return;
  lib.Add("white", Plate(0));
  lib.Add("news_strip", Plate(0));
  lib.Add("button", Plate(0.18f));
  lib.Add("button_green", Plate(0.18f));
  lib.Add("panel", Plate(0.05f));
  lib.Add("badge", Plate(0.5f));
  lib.Add("restart", Restart());
  lib.Add("icon_police", PoliceCar());
  lib.Add("icon_sniper", Crosshair());
  lib.Add("aim_sniper", Crosshair());
  lib.Add("aim_rocket", RocketAim());
  lib.Add("icon_roadblock", Barrier());
  lib.Add("icon_tank", Tank());
  lib.Add("action_button", Plate(0.14f));
  lib.Add("meter_back", Plate(0.5f));
  lib.Add("meter_fill", Plate(0.5f));
  lib.Add("portrait", Portrait());
  // The action buttons' icons by type and variant: police cars, shots, roadblocks, the tank.
  for (int type = 0; type < 4; ++type)
    for (int variant = 0; variant < 4; ++variant) {
      lib.Add(ActionIconSprite(type, variant), type == 0 ? PoliceCar() : type == 1 ? ShotIcon(variant) : type == 2 ? RoadblockIcon(variant) : Tank());
    }
  lib.Add("energy", Bolt());
  lib.Add("coin", Coin());
  // The hub: stage cells, the item screen and the preview.
  lib.Add("hand", Hand());
  lib.Add("star", Star());
  lib.Add("rays", Rays());
  lib.Add("lock", Lock());
  lib.Add("arrow", Arrow());
  lib.Add("glow", Dot(0.45f));
  lib.Add("new_marker", Dot(0.4f));
  lib.Add("cell", Plate(0.2f));
  lib.Add("cell_fill", Plate(0.2f));
  lib.Add("splash", Plate(0));
  lib.Add("tab_back", Plate(0.14f));
  lib.Add("item_slot_locked", Plate(0.14f));
  lib.Add("item_slot", Plate(0.14f));
  lib.Add("item_slot_chosen", ChosenSlot());
  lib.Add("ad_mark", AdMark());
  lib.Add("round_button", Plate(0.5f));
  lib.Add("settings", Gear());
  lib.Add("sound_on", Speaker());
  lib.Add("sound_off", Slashed(Speaker()));
  lib.Add("music_on", Note());
  lib.Add("music_off", Slashed(Note()));
  lib.Add("vibration_on", Phone());
  lib.Add("vibration_off", Slashed(Phone()));
  lib.Add("about", Info());
  AddLevelPreviews(lib);
}

}  // namespace pursuit::content
