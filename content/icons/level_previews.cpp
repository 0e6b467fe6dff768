/*
 * Paints two sprites for each of the twelve levels, one of its town and one of its robber, and
 * hands them to the sprite library. A picture grows in a Drawing: helpers append flat shapes to
 * one list, and since later shapes cover earlier ones, the order of the calls is the depth order,
 * back to front. Done then moves the list into the finished sprite. Towns are composed in
 * unit-square coordinates standing on the ground line G, while robbers go through Bust, which
 * scales and shifts one shared set of face coordinates. AddLevelPreviews ties both to level
 * numbers and is the sole entry point.
 */
#include "content/icons/level_previews.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/icons/sprite_shapes.h"
#include "content/palette.h"

namespace pursuit::content {
namespace {

using engine::Color;
using engine::Sprite;
using engine::SpriteShape;
using glm::vec2;
using icons::Kind;
using icons::Shade;
namespace pal = palette;

constexpr float G = PreviewGround;

// A picture drawn shape by shape, later shapes over earlier ones.
struct Drawing {
  std::vector<SpriteShape> shapes;

  // The corner radius travels in the shape's radius. Pass 0 where rects must join edge to edge, as
  // in awning stripes and road bands, because rounded corners would leave notches between them.
  void Rect(vec2 a, vec2 b, Color c, float corner = 0.004f) { shapes.push_back(icons::Colored(icons::Shape(Kind::Rect, a, b, corner), c)); }
  void Circle(vec2 at, float r, Color c) { shapes.push_back(icons::Colored(icons::Shape(Kind::Circle, at, {}, r), c)); }
  // The arc's ends are in degrees, and the defaults give the whole ring.
  void Ring(vec2 at, float r, float width, Color c, float from = 0, float to = 360) {
    SpriteShape s = icons::Colored(icons::Shape(Kind::Ring, at, {}, r, width), c);
    s.arcStart = from;
    s.arcEnd = to;
    shapes.push_back(s);
  }
  void Line(vec2 a, vec2 b, float width, Color c) { shapes.push_back(icons::Colored(icons::Shape(Kind::Line, a, b, 0, width), c)); }
  void Triangle(vec2 a, vec2 b, vec2 c, Color color) {
    SpriteShape s = icons::Colored(icons::Shape(Kind::Triangle, a, b), color);
    // Shape takes just two points, so the third corner has to be set on the result.
    s.c = c;
    shapes.push_back(s);
  }

  // A block standing on the street: walls, a darker roof edge and a darker band of windows a
  // floor, like the town's own buildings.
  void Block(float x0, float x1, float top, Color wall, int floors) {
    Rect({x0, G}, {x1, top}, wall);
    Rect({x0 - 0.01f, top - 0.025f}, {x1 + 0.01f, top + 0.005f}, Shade(wall, 0.72f));
    // The storeys share the height between the ground and 0.03 below the top. The bank's left
    // block, 0.74 high with 6 floors, gets (0.74 - 0.03 - 0.2) / 6 = 0.085 a floor.
    const float floor = (top - 0.03f - G) / static_cast<float>(floors);
    for (int i = 0; i < floors; ++i) {
      // Each band fills 0.38 to 0.74 of its floor, so even the topmost one ends below the roof
      // edge drawn above. With floors of 0.085 the first band runs from about 0.232 to 0.263.
      const float y = G + floor * (static_cast<float>(i) + 0.38f);
      // The band is inset by 0.025 on both sides, so a block has to be wider than 0.05 to have
      // room for windows.
      Rect({x0 + 0.025f, y}, {x1 - 0.025f, y + floor * 0.36f}, Shade(wall, 0.58f), 0.003f);
    }
  }
  // A narrow house with a pitched roof.
  void House(float x0, float x1, float eaves, Color wall, Color roof) {
    Block(x0, x1, eaves, wall, 2);
    // The ridge rises by 0.6 of the width, so wider houses get taller roofs at the same pitch:
    // walls from 0.01 to 0.14 with eaves at 0.48 peak at 0.558. Drawn after the block, the roof
    // covers the part of the flat roof edge that rises above the eaves.
    Triangle({x0 - 0.015f, eaves}, {x1 + 0.015f, eaves}, {(x0 + x1) / 2, eaves + (x1 - x0) * 0.6f}, roof);
  }
  // A front of columns under a beam, a step below, a pediment above.
  void Temple(float x0, float x1, float top, int columns, Color stone) {
    Rect({x0 - 0.02f, G}, {x1 + 0.02f, G + 0.035f}, Shade(stone, 0.85f));
    // This darker back wall has to come before the columns, which stand out against it.
    Rect({x0, G + 0.035f}, {x1, top}, Shade(stone, 0.68f));
    // Each column stands in the middle of its own bay. Its width is half the bay but at most 0.05,
    // so crowded columns keep gaps between them; the bank's four over 0.4 have bays of 0.1 and
    // reach that limit.
    const float step = (x1 - x0) / static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
      const float x = x0 + step * (static_cast<float>(i) + 0.5f);
      Line({x, G + 0.05f}, {x, top - 0.02f}, std::min(0.05f, step * 0.5f), stone);
    }
    Rect({x0 - 0.015f, top - 0.01f}, {x1 + 0.015f, top + 0.05f}, stone);
    // The pediment's peak is 0.3 of the front's width above the beam. For the bank that is 0.55 +
    // 0.05 + 0.12 = 0.72, which leaves room for the coin that Bank puts at 0.64.
    Triangle({x0 - 0.02f, top + 0.05f}, {x1 + 0.02f, top + 0.05f}, {(x0 + x1) / 2, top + 0.05f + (x1 - x0) * 0.3f},
             Shade(stone, 0.9f));
  }
  // Trunk and crown both scale with the height. The trunk stops at half of it, inside the crown,
  // which spans 0.30 to 0.94 of it, so no gap shows between the two.
  void Tree(float x, float height) {
    Line({x, G}, {x, G + height * 0.5f}, 0.025f, pal::Wood);
    Circle({x, G + height * 0.62f}, height * 0.32f, Shade(pal::Grass, 0.8f));
  }
  // A small car seen from the side.
  void Car(float x, float y, float length, Color body) {
    // x is the car's left end and y the line its wheels touch: they are centred 0.02 above it with
    // a radius of 0.02. Only the horizontal measures follow the length; heights and wheels stay
    // the same size.
    Rect({x, y + 0.02f}, {x + length, y + 0.06f}, body, 0.012f);
    Rect({x + length * 0.25f, y + 0.055f}, {x + length * 0.72f, y + 0.09f}, Shade(body, 0.8f), 0.012f);
    Rect({x + length * 0.32f, y + 0.062f}, {x + length * 0.66f, y + 0.083f}, pal::Glass, 0.006f);
    Circle({x + length * 0.22f, y + 0.02f}, 0.02f, pal::Tyre);
    Circle({x + length * 0.78f, y + 0.02f}, 0.02f, pal::Tyre);
  }
  // The inner ring's radius and width are shares of r, so the small coin on the robber's badge
  // keeps the look of the one on the bank.
  void Coin(vec2 at, float r) {
    Circle(at, r, pal::Yellow);
    Ring(at, r * 0.72f, r * 0.18f, pal::Orange);
  }
  // Call this last and once: it moves the shapes out of the drawing. With the plate off, whatever
  // lies behind the sprite shows where no shape covers it.
  Sprite Done() {
    Sprite s;
    s.plate = false;
    s.shapes = std::move(shapes);
    return s;
  }
};

// Anything that computes an index into this must stay below 5: Jeweller wraps with % 5 and OldTown
// counts through five slots.
const Color kWall[] = {pal::Buildings[0], pal::Buildings[1], pal::Buildings[2], pal::Buildings[3], pal::Buildings[4]};
const Color kStone = pal::Hex(0xEDE6D6);
const Color kBrick = pal::Hex(0xB5654A);
const Color kNavy = pal::Hex(0x26355C);
const Color kHair = pal::Hex(0x3B2A20);
const Color kAuburn = pal::Hex(0x8B4A2B);

// ---- the towns

// The first city bank downtown, between office blocks.
Sprite Bank() {
  Drawing d;
  d.Block(0.0f, 0.26f, 0.74f, kWall[1], 6);
  d.Block(0.76f, 1.0f, 0.64f, kWall[2], 5);
  d.Temple(0.3f, 0.7f, 0.55f, 4, kStone);
  d.Coin({0.5f, 0.64f}, 0.04f);
  return d.Done();
}

// A shopping street: awnings over the shop windows, a diamond over the jeweller's.
Sprite Jeweller() {
  Drawing d;
  // Four edges bound three shops: shop i lies between x[i] and x[i + 1].
  const float x[] = {0.02f, 0.35f, 0.66f, 0.98f};
  const float top[] = {0.58f, 0.62f, 0.54f};
  for (int i = 0; i < 3; ++i) {
    // Taking every second colour gives the shops walls 0, 2 and 4.
    d.Block(x[i] + 0.01f, x[i + 1] - 0.01f, top[i], kWall[static_cast<size_t>(i * 2 % 5)], 3);
    d.Rect({x[i] + 0.04f, G}, {x[i + 1] - 0.04f, G + 0.1f}, pal::Glass);
    for (int k = 0; k < 5; ++k) {
      // Five stripes split the shop's width less 0.02 at each side; the first shop's are (0.33 -
      // 0.04) / 5 = 0.058 wide. An odd count puts a coloured stripe at both ends.
      const float w = (x[i + 1] - x[i] - 0.04f) / 5;
      d.Rect({x[i] + 0.02f + w * static_cast<float>(k), G + 0.1f}, {x[i] + 0.02f + w * static_cast<float>(k + 1), G + 0.14f},
             k % 2 ? pal::White : (i == 1 ? pal::ReddishPurple : pal::Warning), 0);
    }
  }
  // The gem is a downward point in the base colour, then a lighter crown made of a rect with a
  // small triangle closing each end. Its tip at 0.64 stays just clear of the middle shop's roof at
  // 0.625.
  d.Triangle({0.41f, 0.76f}, {0.59f, 0.76f}, {0.5f, 0.64f}, pal::SkyBlue);
  d.Rect({0.44f, 0.76f}, {0.56f, 0.8f}, Shade(pal::SkyBlue, 1.3f), 0);
  d.Triangle({0.41f, 0.76f}, {0.44f, 0.8f}, {0.44f, 0.76f}, Shade(pal::SkyBlue, 1.3f));
  d.Triangle({0.59f, 0.76f}, {0.56f, 0.8f}, {0.56f, 0.76f}, Shade(pal::SkyBlue, 1.3f));
  return d.Done();
}

// The ring road: towers behind an overpass, a sports car on its deck.
Sprite RingRoad() {
  Drawing d;
  d.Block(0.06f, 0.24f, 0.86f, kWall[1], 8);
  d.Block(0.4f, 0.58f, 0.76f, kWall[4], 7);
  d.Block(0.72f, 0.92f, 0.9f, kWall[0], 8);
  // The pillars come after the towers and before the deck, so they stand in front of the buildings
  // and the road covers their tops.
  for (float x : {0.14f, 0.5f, 0.86f}) d.Rect({x - 0.035f, G}, {x + 0.035f, 0.4f}, Shade(pal::Sidewalk, 0.8f), 0);
  d.Rect({0.0f, 0.4f}, {1.0f, 0.47f}, pal::Asphalt, 0);
  d.Rect({0.0f, 0.47f}, {1.0f, 0.49f}, pal::Sidewalk, 0);
  for (float x = 0.04f; x < 1; x += 0.16f) d.Rect({x, 0.432f}, {x + 0.07f, 0.438f}, pal::LaneLine, 0);
  // The wheels touch 0.47, the top of the asphalt, and the car hides the strip of kerb behind it.
  d.Car(0.56f, 0.47f, 0.2f, pal::Robber);
  return d.Done();
}

// The harbour: a quay on the water, a crane over a stack of containers, a shed.
Sprite Harbour() {
  Drawing d;
  d.Block(0.56f, 0.98f, 0.46f, kWall[1], 2);
  d.Triangle({0.54f, 0.46f}, {1.0f, 0.46f}, {0.77f, 0.56f}, Shade(kWall[1], 0.72f));
  const Color boxes[] = {pal::Warning, pal::PoliceBlue, pal::BluishGreen, pal::Orange};
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the column and the integer quotient the row: box 3 lands at x 0.42, y
    // 0.38. Steps of 0.12 by 0.08 leave 0.005 between boxes of 0.115 by 0.075.
    const float x = 0.3f + 0.12f * static_cast<float>(i % 2), y = 0.3f + 0.08f * static_cast<float>(i / 2);
    d.Rect({x, y}, {x + 0.115f, y + 0.075f}, boxes[i], 0.004f);
  }
  d.Line({0.18f, 0.3f}, {0.18f, 0.84f}, 0.035f, pal::Yellow);
  d.Line({0.06f, 0.82f}, {0.62f, 0.82f}, 0.03f, pal::Yellow);
  d.Line({0.15f, 0.7f}, {0.24f, 0.82f}, 0.015f, pal::Yellow);
  d.Line({0.48f, 0.82f}, {0.48f, 0.66f}, 0.008f, pal::Black);
  d.Rect({0.43f, 0.6f}, {0.54f, 0.665f}, pal::Orange, 0.004f);
  // The water must follow the shed, whose block starts at the ground line: it hides the foot and
  // the lower window band (about 0.244 to 0.285), leaving just the upper band in view. The quay's
  // edge and the ship come later still, to lie over the water.
  d.Rect({0.0f, G}, {1.0f, 0.3f}, pal::Water, 0);
  d.Rect({0.0f, 0.29f}, {1.0f, 0.31f}, Shade(pal::Sidewalk, 0.9f), 0);
  d.Triangle({0.04f, 0.27f}, {0.36f, 0.27f}, {0.08f, 0.21f}, kNavy);
  d.Rect({0.08f, 0.21f}, {0.33f, 0.27f}, kNavy, 0);
  d.Rect({0.12f, 0.27f}, {0.24f, 0.33f}, pal::White);
  return d.Done();
}

// The museum: a wide front of columns, a painting on its banner.
Sprite Museum() {
  Drawing d;
  d.Tree(0.06f, 0.3f);
  d.Tree(0.94f, 0.3f);
  d.Temple(0.14f, 0.86f, 0.56f, 6, kStone);
  // The painting goes on after the temple so that it hangs in front of the middle columns. Frame,
  // sky, hill and sun follow in that order, each over the last.
  d.Rect({0.41f, 0.3f}, {0.59f, 0.5f}, pal::Orange, 0.004f);
  d.Rect({0.43f, 0.32f}, {0.57f, 0.48f}, pal::SkyBlue, 0);
  d.Triangle({0.43f, 0.32f}, {0.57f, 0.32f}, {0.5f, 0.42f}, pal::Grass);
  d.Circle({0.535f, 0.44f}, 0.018f, pal::Yellow);
  for (float x : {0.2f, 0.8f}) {
    d.Line({x, 0.88f}, {x, 0.98f}, 0.01f, pal::Black);
    d.Rect({x, 0.93f}, {x + 0.07f, 0.98f}, pal::Warning, 0);
  }
  return d.Done();
}

// The casino: a tall purple front under a lit sign, between dark blocks.
Sprite Casino() {
  Drawing d;
  d.Block(0.0f, 0.24f, 0.62f, Shade(kWall[1], 0.75f), 5);
  d.Block(0.76f, 1.0f, 0.66f, Shade(kWall[0], 0.75f), 5);
  d.Block(0.26f, 0.74f, 0.8f, pal::ReddishPurple, 6);
  d.Rect({0.29f, 0.36f}, {0.71f, 0.5f}, Shade(pal::ReddishPurple, 0.55f), 0.01f);
  for (int i = 0; i < 8; ++i) {
    // Eight bulbs in steps of 0.051 run from 0.32 to 0.677, inside the sign's 0.29 to 0.71.
    const float x = 0.32f + 0.051f * static_cast<float>(i);
    d.Circle({x, 0.475f}, 0.012f, pal::Yellow);
    d.Circle({x, 0.385f}, 0.012f, pal::Yellow);
  }
  // An upward and a downward triangle overlap to make a six-pointed star.
  d.Triangle({0.5f, 0.9f}, {0.46f, 0.82f}, {0.54f, 0.82f}, pal::Yellow);
  d.Triangle({0.5f, 0.8f}, {0.46f, 0.87f}, {0.54f, 0.87f}, pal::Yellow);
  // Starting 0.02 below the ground line puts the wheels on the road in front of the building
  // instead of at its foot.
  d.Car(0.34f, G - 0.02f, 0.28f, pal::Black);
  return d.Done();
}

// The gold depot: a shed with its door open, bars stacked before it, a helicopter over it.
Sprite GoldDepot() {
  Drawing d;
  d.Block(0.04f, 0.96f, 0.52f, kWall[3], 1);
  // The dark doorway covers the left part of the single wide window band that Block has just
  // drawn; the slats then go over the doorway.
  d.Rect({0.1f, G}, {0.42f, 0.44f}, Shade(kWall[3], 0.45f), 0);
  for (float y = 0.3f; y < 0.44f; y += 0.04f) d.Rect({0.1f, y}, {0.42f, y + 0.012f}, Shade(kWall[3], 0.65f), 0);
  // The lower left corners of a pyramid of three, two and one. Bars 0.12 wide stand 0.13 apart,
  // and each row moves in by half that step, 0.065, and up by a bar's height, 0.05.
  const vec2 bars[] = {{0.56f, G}, {0.69f, G}, {0.82f, G}, {0.625f, G + 0.05f}, {0.755f, G + 0.05f}, {0.69f, G + 0.1f}};
  for (vec2 b : bars) {
    d.Rect(b, b + vec2(0.12f, 0.05f), pal::Orange, 0.006f);
    d.Rect(b + vec2(0.01f, 0.012f), b + vec2(0.11f, 0.05f), pal::Yellow, 0.006f);
  }
  d.Circle({0.32f, 0.78f}, 0.055f, pal::Helicopter);
  d.Line({0.34f, 0.79f}, {0.5f, 0.8f}, 0.02f, pal::Helicopter);
  d.Line({0.18f, 0.85f}, {0.46f, 0.85f}, 0.012f, pal::Rotor);
  d.Line({0.26f, 0.72f}, {0.38f, 0.72f}, 0.01f, pal::Rotor);
  return d.Done();
}

// The prison: a high wall with a watchtower, a barred block behind it.
Sprite Prison() {
  Drawing d;
  d.Block(0.08f, 0.62f, 0.66f, kWall[1], 4);
  // The bars start at 0.44, exactly where the top of the outer wall will be; the wall, drawn next,
  // hides the cell block below that height.
  for (float x = 0.13f; x < 0.6f; x += 0.045f) d.Line({x, 0.44f}, {x, 0.62f}, 0.008f, pal::Black);
  const Color wall = Shade(pal::Sidewalk, 0.9f);
  d.Rect({0.0f, G}, {1.0f, 0.44f}, wall, 0);
  d.Rect({0.0f, 0.44f}, {1.0f, 0.46f}, Shade(wall, 0.7f), 0);
  for (float x = 0.02f; x < 1; x += 0.06f) d.Line({x, 0.47f}, {x + 0.03f, 0.5f}, 0.006f, pal::Black);
  d.Rect({0.72f, G}, {0.84f, 0.72f}, Shade(wall, 0.85f), 0);
  d.Rect({0.69f, 0.72f}, {0.87f, 0.8f}, pal::Glass, 0);
  d.Triangle({0.67f, 0.8f}, {0.89f, 0.8f}, {0.78f, 0.88f}, pal::Warning);
  // The beam's narrow end lies just inside the watchtower's glass, whose left edge is at 0.69, and
  // it widens toward the upper left. It is added after the tower so that it starts on top of the
  // glass.
  SpriteShape beam = icons::Colored(icons::Shape(Kind::Triangle, {0.7f, 0.76f}, {0.3f, 0.98f}), pal::Hex(0xFFF4C8, 0.5f));
  beam.c = {0.44f, 1.0f};
  d.shapes.push_back(beam);
  d.Car(0.36f, G - 0.02f, 0.26f, pal::PoliceWhite);
  return d.Done();
}

// The old town: narrow gabled houses round a clock tower.
Sprite OldTown() {
  Drawing d;
  const float x[] = {0.0f, 0.15f, 0.3f, 0.7f, 0.85f, 1.0f};
  // Slot 2, from 0.3 to 0.7, belongs to the clock tower. The loop skips it, so its eaves height of
  // 0 is a filler that is never read, there to keep both arrays in step.
  const float eaves[] = {0.48f, 0.56f, 0.0f, 0.52f, 0.46f};
  for (int i = 0; i < 5; ++i)
    if (i != 2) d.House(x[i] + 0.01f, x[i + 1] - 0.01f, eaves[i], kWall[static_cast<size_t>(i)], kBrick);
  d.Block(0.36f, 0.64f, 0.7f, kStone, 4);
  d.Triangle({0.34f, 0.7f}, {0.66f, 0.7f}, {0.5f, 0.95f}, Shade(kBrick, 0.8f));
  d.Circle({0.5f, 0.6f}, 0.075f, pal::White);
  d.Ring({0.5f, 0.6f}, 0.075f, 0.012f, pal::Black);
  // The long hand points up and the short one right, so the clock shows three.
  d.Line({0.5f, 0.6f}, {0.5f, 0.65f}, 0.01f, pal::Black);
  d.Line({0.5f, 0.6f}, {0.535f, 0.6f}, 0.01f, pal::Black);
  return d.Done();
}

// The big city: a skyline of glass towers.
Sprite BigCity() {
  Drawing d;
  const struct {
    float x0, x1, top;
    Color c;
  } towers[] = {{0.0f, 0.16f, 0.7f, kWall[1]},
                {0.18f, 0.36f, 0.94f, pal::Hex(0x9CC9E8)},
                {0.38f, 0.54f, 0.78f, kWall[4]},
                {0.56f, 0.76f, 0.98f, pal::Hex(0xB8C7D9)},
                {0.78f, 1.0f, 0.74f, kWall[0]}};
  // The number of floors follows the height so that storeys look alike across the skyline. The
  // cast drops the fraction: the 0.94 tower gets 0.74 * 14 = 10.36, so 10 floors.
  for (const auto& t : towers) d.Block(t.x0, t.x1, t.top, t.c, static_cast<int>((t.top - G) * 14));
  d.Line({0.66f, 0.98f}, {0.66f, 1.0f}, 0.012f, pal::Black);
  d.Line({0.27f, 0.94f}, {0.27f, 0.99f}, 0.01f, pal::Black);
  d.Circle({0.27f, 0.99f}, 0.01f, pal::Warning);
  return d.Done();
}

// The grand hotel: a slim tower with a round top, palms and a red canopy, a supercar at the door.
Sprite Hotel() {
  Drawing d;
  const Color glass = pal::Hex(0xC9D6DF);
  // A full disc as wide as the tower, centred on its top edge. The block drawn after it covers the
  // lower half and leaves the dome.
  d.Circle({0.5f, 0.72f}, 0.2f, glass);
  // The arch of windows passes through 0 degrees, so it is given as two arcs, each with its start
  // below its end.
  d.Ring({0.5f, 0.72f}, 0.12f, 0.035f, Shade(glass, 0.58f), 270, 360);
  d.Ring({0.5f, 0.72f}, 0.12f, 0.035f, Shade(glass, 0.58f), 0, 90);
  d.Block(0.3f, 0.7f, 0.72f, glass, 7);
  d.Rect({0.34f, 0.3f}, {0.66f, 0.34f}, pal::Warning, 0.01f);
  for (float x : {0.12f, 0.88f}) {
    d.Line({x, G}, {x + 0.02f, 0.56f}, 0.025f, pal::Wood);
    // The fronds droop more the farther they reach: tips 0.05 out end at 0.55, those 0.12 out at
    // 0.508.
    for (float a : {-0.12f, -0.05f, 0.05f, 0.12f}) d.Line({x + 0.02f, 0.56f}, {x + 0.02f + a, 0.56f - std::abs(a) * 0.6f + 0.02f}, 0.03f, pal::BluishGreen);
  }
  d.Car(0.58f, G - 0.02f, 0.26f, pal::Yellow);
  return d.Done();
}

// The mint: a domed hall with a coin on its front.
Sprite Mint() {
  Drawing d;
  // Dome first, then the drum, then the temple before both. The pediment peaks at 0.57 + 0.76 *
  // 0.3 = 0.798, below the dome's top at 0.85, so the dome shows above its slopes.
  d.Circle({0.5f, 0.68f}, 0.17f, Shade(pal::BluishGreen, 1.2f));
  d.Line({0.5f, 0.85f}, {0.5f, 0.93f}, 0.015f, Shade(pal::BluishGreen, 0.8f));
  d.Rect({0.3f, 0.6f}, {0.7f, 0.7f}, kStone, 0);
  d.Temple(0.12f, 0.88f, 0.52f, 6, kStone);
  d.Coin({0.5f, 0.61f}, 0.05f);
  return d.Done();
}

// ---- the robbers: a bust with the robber's black mask, and what tells each apart.

struct Bust {
  float x = 0.5f, size = 1;  // centre and scale, the bust's bottom on the square's
  Color shirt = pal::Robber;
  Color skin = pal::Skin;

  // Maps a point of the full-size bust into the square: sideways it scales about the centre line,
  // upward from the bottom edge. With x 0.24 and size 0.62 the head's centre (0.5, 0.57) lands at
  // (0.24, 0.353).
  vec2 At(float u, float v) const { return {x + (u - 0.5f) * size, v * size}; }
  // Radii, widths and corners have to go through this as well, or a smaller bust would keep
  // full-size details.
  float R(float r) const { return r * size; }
};

// Shoulders, neck, head and mask; `hair` and `hat` draw behind and over the head.
void DrawBust(Drawing& d, const Bust& b, const std::function<void(Drawing&, const Bust&)>& behind = {},
              const std::function<void(Drawing&, const Bust&)>& over = {}) {
  d.Rect(b.At(0.14f, 0), b.At(0.86f, 0.36f), b.shirt, b.R(0.14f));
  d.Rect(b.At(0.43f, 0.3f), b.At(0.57f, 0.42f), Shade(b.skin, 0.88f));
  // This runs after the shirt and neck but before the head, so long hair falls over the shoulders
  // and still stays behind the face. Calling an empty std::function would throw, hence the test.
  if (behind) behind(d, b);
  d.Circle(b.At(0.5f, 0.57f), b.R(0.19f), b.skin);
  d.Rect(b.At(0.3f, 0.55f), b.At(0.7f, 0.65f), pal::Black, b.R(0.04f));
  d.Circle(b.At(0.42f, 0.6f), b.R(0.026f), pal::White);
  d.Circle(b.At(0.58f, 0.6f), b.R(0.026f), pal::White);
  // This runs last and can cover the mask and eyes; whatever it hides there it has to draw again
  // itself.
  if (over) over(d, b);
}

void Collar(Drawing& d, const Bust& b, Color c) {
  // The two flaps share the point (0.5, 0.36) at the top edge of the shirt and hang down to 0.24.
  d.Triangle(b.At(0.36f, 0.36f), b.At(0.5f, 0.36f), b.At(0.45f, 0.24f), c);
  d.Triangle(b.At(0.5f, 0.36f), b.At(0.64f, 0.36f), b.At(0.55f, 0.24f), c);
}

void BowTie(Drawing& d, const Bust& b, Color c) {
  // Both wings meet in a knot at (0.5, 0.33), so this has to follow any shirt front drawn beneath
  // it.
  d.Triangle(b.At(0.5f, 0.33f), b.At(0.4f, 0.38f), b.At(0.4f, 0.28f), c);
  d.Triangle(b.At(0.5f, 0.33f), b.At(0.6f, 0.38f), b.At(0.6f, 0.28f), c);
}

// Each case sets the bust's fields before DrawBust reads them, then adds its own details. The
// callbacks capture nothing: they get the drawing and the bust as arguments, so the same
// coordinates work at any size.
Sprite Robber(int level) {
  Drawing art;
  Bust bust;
  switch (level) {
    case 1: {  // Slick Vinnie: slicked-back hair, a striped top
      // The hair's disc is slightly larger than the head and sits 0.05 higher, so it shows as a
      // rim over the top: it reaches 0.825, the head 0.76.
      DrawBust(
          art, bust, [](Drawing& d, const Bust& b) { d.Circle(b.At(0.5f, 0.62f), b.R(0.205f), kHair); },
          [](Drawing& d, const Bust& b) {
            d.Rect(b.At(0.34f, 0.7f), b.At(0.7f, 0.78f), kHair, b.R(0.06f));
            d.Rect(b.At(0.46f, 0), b.At(0.54f, 0.3f), pal::RobberStripe, 0);
          });
      break;
    }
    case 2: {  // Fast Eddie: a cap with its peak to the side
      bust.shirt = pal::SkyBlue;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        d.Rect(b.At(0.31f, 0.68f), b.At(0.69f, 0.84f), pal::Orange, b.R(0.1f));
        // Same colour as the crown, but nearly square corners: it fills in the crown's rounded
        // lower edge so that the cap sits flat on the brow.
        d.Rect(b.At(0.31f, 0.68f), b.At(0.69f, 0.74f), pal::Orange, b.R(0.01f));
        d.Rect(b.At(0.56f, 0.67f), b.At(0.84f, 0.71f), Shade(pal::Orange, 0.75f), b.R(0.02f));
        Collar(d, b, pal::White);
      });
      break;
    }
    case 3: {  // The Ring Runner: a racing helmet, its visor for a mask
      bust.shirt = pal::Black;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        // The helmet encloses the whole head: its centre is 0.03 higher and its radius 0.03
        // larger, so both end at 0.38 below. It hides the mask and eyes too, and the visor takes
        // their place.
        d.Circle(b.At(0.5f, 0.6f), b.R(0.22f), pal::Robber);
        d.Rect(b.At(0.3f, 0.53f), b.At(0.74f, 0.65f), pal::Black, b.R(0.05f));
        d.Line(b.At(0.5f, 0.66f), b.At(0.5f, 0.82f), b.R(0.05f), pal::White);
        d.Rect(b.At(0.2f, 0.2f), b.At(0.8f, 0.26f), pal::Robber, 0);
      });
      break;
    }
    case 4: {  // Dockside Dora: long hair under a knitted cap, a sailor's stripes
      bust.shirt = pal::White;
      DrawBust(
          art, bust, [](Drawing& d, const Bust& b) { d.Rect(b.At(0.29f, 0.34f), b.At(0.71f, 0.66f), kAuburn, b.R(0.1f)); },
          [](Drawing& d, const Bust& b) {
            d.Rect(b.At(0.3f, 0.66f), b.At(0.7f, 0.8f), kNavy, b.R(0.08f));
            d.Circle(b.At(0.5f, 0.82f), b.R(0.04f), pal::Warning);
            for (float v : {0.06f, 0.16f}) d.Rect(b.At(0.18f, v), b.At(0.82f, v + 0.05f), kNavy, 0);
          });
      break;
    }
    case 5: {  // The Curator: a bowler hat, a monocle, a bow tie
      bust.shirt = kNavy;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        d.Rect(b.At(0.35f, 0.7f), b.At(0.65f, 0.87f), pal::Black, b.R(0.14f));
        d.Rect(b.At(0.35f, 0.7f), b.At(0.65f, 0.76f), pal::Black, 0);
        d.Rect(b.At(0.27f, 0.7f), b.At(0.73f, 0.74f), pal::Black, b.R(0.02f));
        // The ring is centred on the right-hand eye, at (0.58, 0.6), and is wider than the white
        // of it (0.045 against 0.026), so the eye stays visible inside.
        d.Ring(b.At(0.58f, 0.6f), b.R(0.045f), b.R(0.014f), pal::Yellow);
        d.Line(b.At(0.62f, 0.57f), b.At(0.64f, 0.42f), b.R(0.008f), pal::Yellow);
        d.Triangle(b.At(0.4f, 0.36f), b.At(0.6f, 0.36f), b.At(0.5f, 0.12f), pal::White);
        BowTie(d, b, pal::Warning);
      });
      break;
    }
    case 6: {  // Black Sedan Sal: a fedora and a dark suit
      bust.shirt = pal::Black;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        d.Rect(b.At(0.34f, 0.7f), b.At(0.66f, 0.86f), pal::Black, b.R(0.05f));
        d.Rect(b.At(0.34f, 0.71f), b.At(0.66f, 0.75f), pal::Robber, 0);
        d.Rect(b.At(0.2f, 0.68f), b.At(0.8f, 0.72f), pal::Black, b.R(0.02f));
        d.Triangle(b.At(0.4f, 0.36f), b.At(0.6f, 0.36f), b.At(0.5f, 0.1f), pal::White);
        // The tie has to follow the white shirt front, on which it lies as a narrower triangle
        // with the same tip.
        d.Triangle(b.At(0.46f, 0.36f), b.At(0.54f, 0.36f), b.At(0.5f, 0.1f), pal::Robber);
      });
      break;
    }
    case 7: {  // Goldfinger Gus: bald, a gold chain and a gold earring
      bust.shirt = pal::BluishGreen;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        // This is drawn after the head, so a whole ring would cross the chin: it would reach up to
        // 0.49, while the head ends at 0.38. The arc of 170 degrees leaves that part out.
        d.Ring(b.At(0.5f, 0.36f), b.R(0.13f), b.R(0.03f), pal::Yellow, 95, 265);
        d.Circle(b.At(0.5f, 0.2f), b.R(0.04f), pal::Yellow);
        d.Ring(b.At(0.31f, 0.5f), b.R(0.03f), b.R(0.012f), pal::Yellow);
      });
      break;
    }
    case 8: {  // The Three Brothers: three masked heads, the eldest in front
      // The side busts are drawn first so that the larger front one overlaps them. Their shoulders
      // run from about 0.02 to 0.46 and from 0.54 to 0.98, the front one's from 0.21 to 0.79.
      for (float x : {0.24f, 0.76f}) {
        Bust side;
        side.x = x;
        side.size = 0.62f;
        side.shirt = Shade(pal::Robber, 0.8f);
        DrawBust(art, side, {}, [](Drawing& d, const Bust& b) { d.Rect(b.At(0.32f, 0.7f), b.At(0.68f, 0.78f), kHair, b.R(0.04f)); });
      }
      bust.size = 0.8f;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) { d.Rect(b.At(0.32f, 0.7f), b.At(0.68f, 0.79f), kHair, b.R(0.04f)); });
      break;
    }
    case 9: {  // Diamond Dee: a black bob, diamond earrings
      bust.shirt = pal::ReddishPurple;
      DrawBust(
          art, bust,
          [](Drawing& d, const Bust& b) {
            // The disc and the straighter block below it together make the bob; the fringe has to
            // wait for the second callback to lie on the forehead.
            d.Circle(b.At(0.5f, 0.62f), b.R(0.22f), pal::Black);
            d.Rect(b.At(0.28f, 0.44f), b.At(0.72f, 0.62f), pal::Black, b.R(0.03f));
          },
          [](Drawing& d, const Bust& b) {
            d.Rect(b.At(0.32f, 0.68f), b.At(0.68f, 0.78f), pal::Black, b.R(0.04f));
            for (float u : {0.3f, 0.7f}) d.Triangle(b.At(u - 0.03f, 0.47f), b.At(u + 0.03f, 0.47f), b.At(u, 0.4f), pal::SkyBlue);
          });
      break;
    }
    case 10: {  // Most Wanted Max: a beard, a bandana, a leather jacket
      bust.shirt = pal::Hex(0x4A3426);
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        d.Circle(b.At(0.5f, 0.48f), b.R(0.14f), kHair);
        d.Rect(b.At(0.32f, 0.44f), b.At(0.68f, 0.54f), kHair, b.R(0.04f));
        // The beard's disc reaches up to 0.62 and covers part of the mask and eyes, so they are
        // drawn again here. The numbers repeat those in DrawBust and must change along with them.
        d.Rect(b.At(0.3f, 0.55f), b.At(0.7f, 0.65f), pal::Black, b.R(0.04f));
        d.Circle(b.At(0.42f, 0.6f), b.R(0.026f), pal::White);
        d.Circle(b.At(0.58f, 0.6f), b.R(0.026f), pal::White);
        d.Rect(b.At(0.31f, 0.68f), b.At(0.69f, 0.77f), pal::Warning, b.R(0.04f));
        d.Triangle(b.At(0.68f, 0.72f), b.At(0.82f, 0.76f), b.At(0.8f, 0.64f), pal::Warning);
        Collar(d, b, pal::Black);
      });
      break;
    }
    case 11: {  // Valet Vic: the valet's red cap and jacket, gold buttons
      bust.shirt = pal::Warning;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        // Cap and jacket share one colour; the yellow band and the black peak, drawn over the cap,
        // give it its shape. The peak covers only the left part of the brow.
        d.Rect(b.At(0.34f, 0.7f), b.At(0.66f, 0.82f), pal::Warning, b.R(0.03f));
        d.Rect(b.At(0.34f, 0.7f), b.At(0.66f, 0.73f), pal::Yellow, 0);
        d.Rect(b.At(0.3f, 0.68f), b.At(0.56f, 0.71f), pal::Black, b.R(0.01f));
        for (float v : {0.08f, 0.18f}) d.Circle(b.At(0.5f, v), b.R(0.022f), pal::Yellow);
        BowTie(d, b, pal::Black);
      });
      break;
    }
    // Level 12 arrives here, and so would any number without a case of its own.
    default: {  // The Mint Master: a top hat and a coin for a badge
      bust.shirt = pal::Black;
      DrawBust(art, bust, {}, [](Drawing& d, const Bust& b) {
        // The tallest hat: at full size it reaches 0.96, still inside the square.
        d.Rect(b.At(0.36f, 0.7f), b.At(0.64f, 0.96f), pal::Black, b.R(0.02f));
        d.Rect(b.At(0.36f, 0.72f), b.At(0.64f, 0.77f), pal::Yellow, 0);
        d.Rect(b.At(0.24f, 0.69f), b.At(0.76f, 0.73f), pal::Black, b.R(0.02f));
        d.Triangle(b.At(0.4f, 0.36f), b.At(0.6f, 0.36f), b.At(0.5f, 0.12f), pal::White);
        BowTie(d, b, pal::Yellow);
        d.Coin(b.At(0.72f, 0.2f), b.R(0.07f));
      });
      break;
    }
  }
  return art.Done();
}

std::string Numbered(const char* prefix, int n) {
  // Two digits with a leading zero, as in robber_01 and robber_12. snprintf cuts off whatever does
  // not fit in 31 characters; the longest name made here has 13.
  char text[32];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n);
  return text;
}

}  // namespace

void AddLevelPreviews(engine::SpriteLibrary& library) {
  // The position in this table is the level: entry 0 is level 1. Another level needs an entry
  // here, a higher bound in the loop and its own case in Robber; a bound beyond the table would
  // read past its end.
  Sprite (*const towns[])() = {Bank,      Jeweller, RingRoad, Harbour, Museum, Casino,
                               GoldDepot, Prison,   OldTown,  BigCity, Hotel,  Mint};
  for (int level = 1; level <= 12; ++level) {
    library.Add(Numbered("preview_bg_", level), towns[level - 1]());
    library.Add(Numbered("robber_", level), Robber(level));
  }
}

}  // namespace pursuit::content
