#include "content/meshes/meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/palette.h"
#include "engine/view/mesh_library.h"

namespace pursuit::content {
namespace {

using engine::Color;
using engine::Mesh;
using glm::vec3;

constexpr int kMaxFloors = 14;
constexpr float kFloorHeight = 3.2f;

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Primitives span the unit cube around the origin, as the builders scale them.
Mesh Box() {
  Mesh m;
  m.AddBox(vec3(-0.5f), vec3(0.5f), palette::White);
  return m;
}

Mesh Plane() {
  Mesh m;
  m.AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, palette::White);
  return m;
}

Mesh Cylinder() {
  Mesh m;
  m.AddCylinder({0, 0, 0}, 0.5f, -0.5f, 0.5f, 10, palette::White);
  return m;
}

// The lower body of a car over the unit cube (the builder scales it to 1.9 × 0.9 × 4.4):
// painted parts are white so the renderer's colour shows; trim keeps its own colour.
Mesh CarBody() {
  Mesh m;
  m.AddBox({-0.5f, -0.3f, -0.5f}, {0.5f, 0.5f, 0.5f}, palette::White);
  m.AddBox({-0.47f, -0.5f, -0.47f}, {0.47f, -0.3f, 0.47f}, Shade(palette::Black, 1.5f));  // sills
  for (float z : {0.5f, -0.5f}) {
    float s = z > 0 ? 1.0f : -1.0f;
    m.AddBox({-0.49f, -0.42f, z - 0.03f * s}, {0.49f, -0.12f, z + 0.025f * s}, Shade(palette::Black, 1.6f));  // bumper
    Color lamp = z > 0 ? palette::Headlight : palette::Taillight;
    for (float x : {-0.36f, 0.36f})
      m.AddBox({x - 0.1f, 0.12f, std::min(z, z + 0.012f * s)}, {x + 0.1f, 0.34f, std::max(z, z + 0.012f * s)}, lamp);
  }
  return m;
}

// The glasshouse: a sloped screen in front, a shorter one behind.
Mesh CarCabin() {
  Mesh m;
  const Color c = palette::White;
  vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, b2{0.5f, -0.5f, 0.5f}, b3{-0.5f, -0.5f, 0.5f};
  vec3 t0{-0.43f, 0.5f, -0.36f}, t1{0.43f, 0.5f, -0.36f}, t2{0.43f, 0.5f, 0.22f}, t3{-0.43f, 0.5f, 0.22f};
  m.AddQuad(t0, t3, t2, t1, Shade(c, 1.25f));  // roof, lighter
  m.AddQuad(b3, b2, t2, t3, c);                // windscreen
  m.AddQuad(b1, b0, t0, t1, c);                // rear screen
  m.AddQuad(b2, b1, t1, t2, c);                // right
  m.AddQuad(b0, b3, t3, t0, c);                // left
  return m;
}

// Vermillion by the renderer's colour, with a black racing stripe and a rear wing.
Mesh RobberBody() {
  Mesh m = CarBody();
  m.AddBox({-0.13f, 0.5f, -0.5f}, {0.13f, 0.515f, 0.5f}, palette::Black);
  for (float x : {-0.505f, 0.5f}) m.AddBox({x, 0.04f, -0.5f}, {x + 0.005f, 0.16f, 0.5f}, palette::Black);
  for (float x : {-0.32f, 0.32f}) m.AddBox({x - 0.03f, 0.5f, -0.47f}, {x + 0.03f, 0.78f, -0.42f}, palette::Black);
  m.AddBox({-0.5f, 0.78f, -0.5f}, {0.5f, 0.86f, -0.38f}, palette::Black);
  return m;
}

// White with blue doors and bonnet, a light bar on the roof (the cabin's top is at 1.08 in
// these units) and a band of the variant's colour along the sides. Drawn in white.
Mesh PoliceBody(Color band) {
  Mesh m;
  m.AddBox({-0.5f, -0.3f, -0.5f}, {0.5f, 0.5f, 0.5f}, palette::PoliceWhite);
  m.AddBox({-0.47f, -0.5f, -0.47f}, {0.47f, -0.3f, 0.47f}, palette::Black);
  m.AddBox({-0.5f, 0.5f, 0.18f}, {0.5f, 0.51f, 0.5f}, palette::PoliceBlue);  // bonnet
  for (float x : {-0.506f, 0.5f}) {
    m.AddBox({x, -0.22f, -0.22f}, {x + 0.006f, 0.42f, 0.2f}, palette::PoliceBlue);  // doors
    m.AddBox({x - 0.001f, 0.0f, -0.5f}, {x + 0.007f, 0.1f, 0.5f}, band);
  }
  for (float z : {0.5f, -0.5f}) {
    float s = z > 0 ? 1.0f : -1.0f;
    m.AddBox({-0.49f, -0.42f, std::min(z - 0.03f * s, z + 0.025f * s)}, {0.49f, -0.12f, std::max(z - 0.03f * s, z + 0.025f * s)},
             Shade(palette::Black, 1.6f));
  }
  const float bar0 = 1.08f, bar1 = 1.25f, zc = -0.07f;
  m.AddBox({-0.3f, bar0, zc - 0.04f}, {0.0f, bar1, zc + 0.04f}, palette::PoliceBlue);
  m.AddBox({0.0f, bar0, zc - 0.04f}, {0.3f, bar1, zc + 0.04f}, palette::Orange);
  return m;
}

// A block of the given floors with a lighter band of windows on every floor and a darker
// roof with a little stair house; walls take the renderer's pastel.
Mesh Building(int floors) {
  Mesh m;
  const float f = 1.0f / static_cast<float>(floors);
  m.AddBox(vec3(-0.5f), vec3(0.5f), palette::White);
  // A darker roof: the box's first face is its top.
  for (size_t i = 0; i < 4; ++i) m.colors[i] = Shade(palette::White, 0.72f);
  const Color window = {0.62f, 0.74f, 0.86f, 1};
  const float e = 0.004f;
  for (int i = 0; i < floors; ++i) {
    float y0 = -0.5f + (static_cast<float>(i) + 0.35f) * f, y1 = -0.5f + (static_cast<float>(i) + 0.8f) * f;
    m.AddQuad({-0.42f, y0, 0.5f + e}, {0.42f, y0, 0.5f + e}, {0.42f, y1, 0.5f + e}, {-0.42f, y1, 0.5f + e}, window);
    m.AddQuad({0.42f, y0, -0.5f - e}, {-0.42f, y0, -0.5f - e}, {-0.42f, y1, -0.5f - e}, {0.42f, y1, -0.5f - e}, window);
    m.AddQuad({0.5f + e, y0, 0.42f}, {0.5f + e, y0, -0.42f}, {0.5f + e, y1, -0.42f}, {0.5f + e, y1, 0.42f}, window);
    m.AddQuad({-0.5f - e, y0, -0.42f}, {-0.5f - e, y0, 0.42f}, {-0.5f - e, y1, 0.42f}, {-0.5f - e, y1, -0.42f}, window);
  }
  m.AddBox({-0.18f, 0.5f, -0.12f}, {0.08f, 0.5f + 0.7f * f, 0.16f}, Shade(palette::White, 0.6f));
  m.fadesToEdges = true;
  return m;
}

// A whole car, body and glasshouse, over the unit cube its builder scales to the car's
// size (1.45 m tall, the origin 0.85 m up): the lower body to u = 0.2, the cabin above.
// Painted parts are white (they take the renderer's colour); glass and trim keep theirs.
struct CarStyle {
  float cabinFront = 0.22f, cabinBack = -0.36f;  // along z, at the roof
  float cabinTop = 0.5f;
  float screenRake = 0.14f;  // how far the windscreen's foot lies ahead of the roof
  bool squareBack = false;   // a van's or hatch's rear drops straight
};

Mesh WholeCar(const CarStyle& st, Color paint, Color bonnet) {
  Mesh m;
  const float sill = -0.38f, belt = 0.2f;
  m.AddBox({-0.47f, -0.5f, -0.47f}, {0.47f, sill, 0.47f}, Shade(palette::Black, 1.5f));
  m.AddBox({-0.5f, sill, -0.5f}, {0.5f, belt, 0.5f}, paint);
  m.AddBox({-0.5f, belt, st.cabinFront + st.screenRake}, {0.5f, belt + 0.01f, 0.5f}, bonnet);
  // Glasshouse: a frustum from the belt line to the roof, the roof painted.
  const float rf = st.cabinFront, rb = st.cabinBack, top = st.cabinTop, w0 = 0.46f, w1 = 0.4f;
  const float ff = rf + st.screenRake, fb = st.squareBack ? rb : rb - 0.1f;
  glm::vec3 b0{-w0, belt, fb}, b1{w0, belt, fb}, b2{w0, belt, ff}, b3{-w0, belt, ff};
  glm::vec3 t0{-w1, top, rb}, t1{w1, top, rb}, t2{w1, top, rf}, t3{-w1, top, rf};
  m.AddQuad(t0, t3, t2, t1, paint);
  m.AddQuad(b3, b2, t2, t3, palette::Glass);
  m.AddQuad(b1, b0, t0, t1, palette::Glass);
  m.AddQuad(b2, b1, t1, t2, palette::Glass);
  m.AddQuad(b0, b3, t3, t0, palette::Glass);
  for (float z : {0.5f, -0.5f}) {
    float s = z > 0 ? 1.0f : -1.0f;
    m.AddBox({-0.49f, -0.36f, std::min(z - 0.03f * s, z + 0.02f * s)}, {0.49f, -0.2f, std::max(z - 0.03f * s, z + 0.02f * s)},
             Shade(palette::Black, 1.6f));
    Color lamp = z > 0 ? palette::Headlight : palette::Taillight;
    for (float x : {-0.36f, 0.36f})
      m.AddBox({x - 0.1f, -0.05f, std::min(z, z + 0.012f * s)}, {x + 0.1f, 0.1f, std::max(z, z + 0.012f * s)}, lamp);
  }
  return m;
}

// Low and long-bonneted, with a black roof stripe and a rear wing.
Mesh RobberCar() {
  CarStyle st;
  st.cabinFront = 0.1f;
  st.cabinBack = -0.3f;
  st.cabinTop = 0.42f;
  st.screenRake = 0.2f;
  Mesh m = WholeCar(st, palette::White, palette::White);
  m.AddBox({-0.12f, 0.42f, -0.3f}, {0.12f, 0.425f, 0.1f}, palette::Black);
  m.AddBox({-0.12f, 0.2f, 0.3f}, {0.12f, 0.215f, 0.5f}, palette::Black);
  for (float x : {-0.32f, 0.32f}) m.AddBox({x - 0.03f, 0.2f, -0.48f}, {x + 0.03f, 0.36f, -0.43f}, palette::Black);
  m.AddBox({-0.5f, 0.36f, -0.5f}, {0.5f, 0.4f, -0.4f}, palette::Black);
  return m;
}

// The four police cars by shape: saloon, hatch, van and heavy; white with a blue bonnet and
// blue doors (their band is a part of its own).
Mesh PoliceCar(int variant) {
  CarStyle st;
  if (variant == 1) st.cabinBack = -0.46f, st.squareBack = true;
  if (variant == 2) st.cabinFront = 0.28f, st.cabinBack = -0.5f, st.screenRake = 0.06f, st.squareBack = true;
  if (variant == 3) st.cabinFront = 0.16f, st.cabinBack = -0.3f, st.screenRake = 0.1f;
  Mesh m = WholeCar(st, palette::White, palette::PoliceBlue);
  for (float x : {-0.506f, 0.5f}) m.AddBox({x, -0.3f, -0.2f}, {x + 0.006f, 0.15f, 0.18f}, palette::PoliceBlue);
  if (variant == 3) {  // a push bar in front
    m.AddBox({-0.42f, -0.42f, 0.5f}, {0.42f, -0.1f, 0.54f}, Shade(palette::Black, 2.0f));
  }
  return m;
}

// Alternating halves; drawn in white both read as their own colours.
Mesh LightBar() {
  Mesh m;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.0f, 0.5f, 0.5f}, palette::PoliceBlue);
  m.AddBox({0.0f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, palette::Orange);
  return m;
}

// Tracks and the hull, which takes the renderer's olive; the turret is a part of its own.
Mesh Tank() {
  Mesh m;
  const Color track = Shade(palette::Black, 1.4f);
  m.AddBox({-0.5f, -0.5f, -0.5f}, {-0.32f, 0.05f, 0.5f}, track);
  m.AddBox({0.32f, -0.5f, -0.5f}, {0.5f, 0.05f, 0.5f}, track);
  m.AddBox({-0.46f, -0.25f, -0.48f}, {0.46f, 0.3f, 0.44f}, palette::White);
  m.AddQuad({-0.46f, 0.3f, 0.44f}, {0.46f, 0.3f, 0.44f}, {0.46f, -0.1f, 0.5f}, {-0.46f, -0.1f, 0.5f}, palette::White);
  return m;
}

// A low turret with sloped sides over the unit cube, in the renderer's colour.
Mesh TankTurret() {
  Mesh m;
  glm::vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, b2{0.5f, -0.5f, 0.5f}, b3{-0.5f, -0.5f, 0.5f};
  glm::vec3 t0{-0.38f, 0.5f, -0.45f}, t1{0.38f, 0.5f, -0.45f}, t2{0.38f, 0.5f, 0.3f}, t3{-0.38f, 0.5f, 0.3f};
  m.AddQuad(t0, t3, t2, t1, palette::White);
  m.AddQuad(b3, b2, t2, t3, palette::White);
  m.AddQuad(b1, b0, t0, t1, palette::White);
  m.AddQuad(b2, b1, t1, t2, palette::White);
  m.AddQuad(b0, b3, t3, t0, palette::White);
  return m;
}

Mesh Bullet() {
  Mesh m;
  m.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), palette::MuzzleFlash);
  return m;
}

// A tyre over the unit cylinder (axis y) with a light hub on each side; drawn in white.
Mesh Wheel() {
  Mesh m;
  m.AddCylinder({0, 0, 0}, 0.5f, -0.5f, 0.5f, 12, palette::Tyre);
  const Color hub = {0.7f, 0.72f, 0.74f, 1};
  m.AddCylinder({0, 0, 0}, 0.26f, 0.5f, 0.53f, 8, hub);
  m.AddCylinder({0, 0, 0}, 0.26f, -0.53f, -0.5f, 8, hub);
  return m;
}

// 1.75 m tall, feet at the origin, facing +z. White shirts take the renderer's colour; a
// passer-by's mesh has its shirt painted, so face and trousers keep theirs.
Mesh Person(Color shirt = palette::White) {
  Mesh m;
  const Color trousers = palette::Trousers, skin = palette::Skin;
  m.AddBox({-0.17f, 0.0f, -0.1f}, {-0.03f, 0.85f, 0.1f}, trousers);
  m.AddBox({0.03f, 0.0f, -0.1f}, {0.17f, 0.85f, 0.1f}, trousers);
  m.AddBox({-0.22f, 0.85f, -0.13f}, {0.22f, 1.45f, 0.13f}, shirt);
  m.AddBox({-0.31f, 0.9f, -0.07f}, {-0.22f, 1.42f, 0.07f}, shirt);
  m.AddBox({0.22f, 0.9f, -0.07f}, {0.31f, 1.42f, 0.07f}, shirt);
  m.AddBox({-0.12f, 1.5f, -0.12f}, {0.12f, 1.75f, 0.12f}, skin);
  return m;
}

// The same figure in parts for posed people: "person_torso" and "person_head" sit on the
// figure's origin at the feet; a leg hangs from its hip and an arm from its shoulder, so the
// window can swing them about their own origins (children "LegL" at (±0.1, 0.85, 0),
// "ArmL" at (±0.27, 1.42, 0)).
Mesh PersonTorso() {
  Mesh m;
  m.AddBox({-0.22f, 0.85f, -0.13f}, {0.22f, 1.45f, 0.13f}, palette::White);
  return m;
}
Mesh PersonHead() {
  Mesh m;
  m.AddBox({-0.12f, 1.5f, -0.12f}, {0.12f, 1.75f, 0.12f}, {0.93f, 0.76f, 0.62f, 1});
  return m;
}
Mesh PersonLeg() {
  Mesh m;
  m.AddBox({-0.07f, -0.85f, -0.1f}, {0.07f, 0.0f, 0.1f}, {0.25f, 0.28f, 0.36f, 1});
  return m;
}
Mesh PersonArm() {
  Mesh m;
  m.AddBox({-0.045f, -0.52f, -0.07f}, {0.045f, 0.0f, 0.07f}, palette::White);
  return m;
}

// A round tree: a trunk and a stack of two blocks of leaves, 5 m tall, feet at the origin.
Mesh Tree() {
  Mesh m;
  m.AddCylinder({0, 0, 0}, 0.18f, 0, 1.8f, 6, {0.45f, 0.32f, 0.2f, 1});
  m.AddCylinder({0, 0, 0}, 1.3f, 1.6f, 3.6f, 7, Shade(palette::Grass, 0.75f));
  m.AddCylinder({0, 0, 0}, 0.8f, 3.6f, 5.0f, 7, Shade(palette::Grass, 0.85f));
  return m;
}


// Street props, each in the unit cube like the primitives (the builders scale them).
Mesh Crate() {
  Mesh m;
  const Color wood = palette::Wood;
  m.AddBox(vec3(-0.5f), vec3(0.5f), wood);
  for (float y : {-0.5f, 0.42f}) m.AddBox({-0.51f, y, -0.51f}, {0.51f, y + 0.08f, 0.51f}, Shade(wood, 0.7f));
  return m;
}

Mesh TrashBag() {
  Mesh m;
  const Color bag = palette::BinBag;
  m.AddCylinder({0, 0, 0}, 0.5f, -0.5f, 0.3f, 7, bag);
  m.AddCylinder({0, 0, 0}, 0.18f, 0.3f, 0.5f, 5, palette::Yellow);  // the tie
  return m;
}

Mesh FencePiece() {
  Mesh m;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, palette::White);
  m.AddBox({-0.51f, 0.1f, -0.51f}, {0.51f, 0.25f, 0.51f}, palette::Orange);
  return m;
}

// A plain civilian car in the renderer's colour: body and cabin in one mesh.
Mesh TrafficCar(Color paint) {
  Mesh m;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.1f, 0.5f}, paint);
  m.AddBox({-0.42f, 0.1f, -0.3f}, {0.42f, 0.5f, 0.22f}, Shade(paint, 0.55f));
  for (float x : {-0.5f, 0.42f})
    for (float z : {-0.38f, 0.26f}) m.AddBox({x, -0.55f, z}, {x + 0.08f, -0.2f, z + 0.14f}, palette::Black);
  return m;
}

// The support units, each over the unit cube its builder scales.

// Rotated so the prism along y runs along z instead.
Mesh AlongZ(const Mesh& m) { Mesh out; out.Append(m, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(1, 0, 0))); return out; }

// 9 m from nose to tail: a cabin with a wide canopy, a slim boom with a fin, two skids.
// Painted in its own colours (its renderer stays white).
Mesh Helicopter() {
  Mesh m;
  const Color body = palette::Helicopter, glass = palette::Canopy, dark = Shade(palette::Black, 1.6f);
  m.AddBox({-0.5f, -0.3f, -0.08f}, {0.5f, 0.36f, 0.34f}, body);
  // The canopy wraps the front and the top of the cabin, so it reads from above.
  m.AddBox({-0.44f, -0.18f, 0.34f}, {0.44f, 0.3f, 0.5f}, glass);
  m.AddBox({-0.38f, 0.36f, 0.12f}, {0.38f, 0.37f, 0.36f}, glass);
  m.AddBox({-0.13f, 0.0f, -0.5f}, {0.13f, 0.2f, -0.08f}, body);
  m.AddBox({-0.03f, 0.2f, -0.5f}, {0.03f, 0.5f, -0.4f}, body);
  m.AddBox({-0.25f, 0.1f, -0.48f}, {0.25f, 0.14f, -0.42f}, body);
  m.AddBox({-0.1f, 0.36f, 0.0f}, {0.1f, 0.46f, 0.2f}, dark);  // the rotor's mast
  for (float x : {-0.44f, 0.36f}) {
    m.AddBox({x, -0.5f, -0.12f}, {x + 0.08f, -0.44f, 0.4f}, dark);
    for (float z : {0.0f, 0.24f}) m.AddBox({x + 0.02f, -0.44f, z}, {x + 0.06f, -0.3f, z + 0.03f}, dark);
  }
  return m;
}

// Two crossed blades flat in x-z and a hub; drawn in the renderer's grey.
Mesh HelicopterRotor() {
  Mesh m;
  m.AddBox({-0.5f, -0.5f, -0.025f}, {0.5f, 0.5f, 0.025f}, palette::White);
  m.AddBox({-0.025f, -0.5f, -0.5f}, {0.025f, 0.5f, 0.5f}, palette::White);
  m.AddCylinder({0, 0, 0}, 0.05f, -0.5f, 0.5f, 6, Shade(palette::White, 0.6f));
  return m;
}

// Along z: a white body, an orange nose and band, four dark fins at the tail.
Mesh Rocket() {
  Mesh m, prism;
  prism.AddCylinder({0, 0, 0}, 0.42f, -0.5f, 0.3f, 8, palette::White);
  prism.AddCylinder({0, 0, 0}, 0.3f, 0.3f, 0.42f, 8, palette::Orange);
  prism.AddCylinder({0, 0, 0}, 0.14f, 0.42f, 0.5f, 8, palette::Orange);
  prism.AddCylinder({0, 0, 0}, 0.43f, -0.1f, -0.02f, 8, palette::Orange);
  m = AlongZ(prism);
  const Color fin = Shade(palette::Black, 2.0f);
  m.AddBox({-0.5f, -0.04f, -0.5f}, {0.5f, 0.04f, -0.28f}, fin);
  m.AddBox({-0.04f, -0.5f, -0.5f}, {0.04f, 0.5f, -0.28f}, fin);
  return m;
}

// The tank's shell along z: a round body narrowing to its nose, in the renderer's colour.
Mesh Shell() {
  Mesh prism;
  prism.AddCylinder({0, 0, 0}, 0.5f, -0.5f, 0.2f, 8, palette::White);
  prism.AddCylinder({0, 0, 0}, 0.36f, 0.2f, 0.38f, 8, palette::White);
  prism.AddCylinder({0, 0, 0}, 0.18f, 0.38f, 0.5f, 8, palette::White);
  return AlongZ(prism);
}

// A road barrier across its local z: an orange board with white stripes on two dark feet.
Mesh Barrier() {
  Mesh m;
  const Color foot = palette::Spikes;
  for (float z : {-0.42f, 0.42f}) {
    m.AddBox({-0.5f, -0.5f, z - 0.04f}, {0.5f, -0.42f, z + 0.04f}, foot);
    m.AddBox({-0.12f, -0.42f, z - 0.03f}, {0.12f, 0.1f, z + 0.03f}, foot);
  }
  // Five panels across, orange at both ends.
  for (int i = 0; i < 5; ++i) {
    float z0 = -0.5f + 0.2f * static_cast<float>(i);
    m.AddBox({-0.25f, 0.05f, z0}, {0.25f, 0.5f, z0 + 0.2f}, i % 2 ? palette::White : palette::BarrierOrange);
  }
  m.AddBox({-0.2f, -0.28f, -0.46f}, {0.2f, -0.14f, 0.46f}, palette::BarrierOrange);
  return m;
}

// A spike strip along z: a dark base edged in yellow, so it shows on the asphalt it matches in
// value, under two rows of yellow-tipped spikes.
Mesh Spikes() {
  Mesh m;
  const Color base = palette::Spikes;
  m.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, -0.1f, 0.5f}, base);
  for (float x : {-0.5f, 0.38f}) m.AddBox({x, -0.5f, -0.5f}, {x + 0.12f, -0.05f, 0.5f}, palette::Yellow);
  for (int i = 0; i < 6; ++i) {
    float z = -0.42f + 0.168f * static_cast<float>(i);
    for (float x : {-0.2f, 0.2f}) {
      m.AddBox({x - 0.12f, -0.1f, z - 0.03f}, {x + 0.12f, 0.2f, z + 0.03f}, base);
      m.AddBox({x - 0.09f, 0.2f, z - 0.035f}, {x + 0.09f, 0.5f, z + 0.035f}, palette::Yellow);
    }
  }
  return m;
}

// A black disc with a yellow hazard ring, so it shows on dark asphalt, and an orange lamp.
Mesh Mine() {
  Mesh m;
  m.AddCylinder({0, 0, 0}, 0.5f, -0.5f, 0.1f, 10, palette::Mine);
  m.AddCylinder({0, 0, 0}, 0.505f, -0.25f, -0.05f, 10, palette::Yellow);
  m.AddCylinder({0, 0, 0}, 0.32f, 0.1f, 0.3f, 8, Shade(palette::Spikes, 1.2f));
  m.AddCylinder({0, 0, 0}, 0.12f, 0.3f, 0.5f, 6, palette::Orange);
  return m;
}

// The hub: a stage's building, the prison and the coins of a collection.
Mesh Prison() {
  Mesh m;
  const Color wall{0.55f, 0.56f, 0.58f, 1};
  m.AddBox(vec3(-0.5f), vec3(0.5f), wall);
  for (int i = 0; i < 7; ++i) {
    float x = -0.42f + 0.14f * static_cast<float>(i);
    m.AddBox({x, -0.1f, 0.5f}, {x + 0.03f, 0.35f, 0.52f}, palette::Black);  // bars
  }
  return m;
}

// A green coin facing -z, where the camera it turns to sees it: a darker rim, a "$" in relief.
Mesh CoinMesh() {
  Mesh prism;
  prism.AddCylinder({0, 0, 0}, 0.5f, -0.06f, 0.06f, 14, Shade(palette::Good, 0.7f));
  prism.AddCylinder({0, 0, 0}, 0.42f, -0.08f, 0.08f, 14, palette::Good);
  Mesh m = AlongZ(prism);
  // From the camera's side x runs to the right and y up; the S's strokes, then the bar through it.
  const float z0 = -0.11f, z1 = -0.07f, w = 0.065f;
  for (float y : {0.2f, 0.0f, -0.2f}) m.AddBox({-0.15f, y - w / 2, z0}, {0.15f, y + w / 2, z1}, palette::CoinMark);
  m.AddBox({-0.15f, 0.0f, z0}, {-0.15f + w, 0.2f, z1}, palette::CoinMark);
  m.AddBox({0.15f - w, -0.2f, z0}, {0.15f, 0.0f, z1}, palette::CoinMark);
  m.AddBox({-w / 3, -0.3f, z0}, {w / 3, 0.3f, z1}, palette::CoinMark);
  return m;
}

}  // namespace

int BuildingFloors(float height) {
  return std::clamp(static_cast<int>(std::lround(height / kFloorHeight)), 1, kMaxFloors);
}

void RegisterMeshes() {
  engine::MeshLibrary& lib = engine::MeshLibrary::Shared();
  if (lib.Contains("car_body")) return;
  lib.Add("box", Box());
  lib.Add("plane", Plane());
  lib.Add("cylinder", Cylinder());
  lib.Add("car_body", CarBody());
  lib.Add("car_cabin", CarCabin());
  lib.Add("robber_body", RobberBody());
  lib.Add("wheel", Wheel());
  lib.Add("robber_car", RobberCar());
  for (int i = 0; i < 4; ++i) lib.Add("police_car_" + std::to_string(i), PoliceCar(i));
  lib.Add("light_bar", LightBar());
  lib.Add("tank", Tank());
  lib.Add("tank_turret", TankTurret());
  lib.Add("bullet", Bullet());
  lib.Add("helicopter", Helicopter());
  lib.Add("helicopter_rotor", HelicopterRotor());
  lib.Add("rocket", Rocket());
  lib.Add("shell", Shell());
  lib.Add("barrier", Barrier());
  lib.Add("spikes", Spikes());
  lib.Add("mine", Mine());
  // The four police variants differ by their band; "police_body" is the first.
  const Color bands[] = {palette::SkyBlue, palette::BluishGreen, palette::ReddishPurple, palette::Yellow};
  lib.Add("police_body", PoliceBody(bands[0]));
  for (int i = 0; i < 4; ++i) lib.Add("police_body_" + std::to_string(i + 1), PoliceBody(bands[i]));
  lib.Add("person", Person());
  for (size_t i = 0; i < palette::Clothes.size(); ++i) lib.Add("walker_" + std::to_string(i + 1), Person(palette::Clothes[i]));
  lib.Add("person_torso", PersonTorso());
  lib.Add("person_head", PersonHead());
  lib.Add("person_leg", PersonLeg());
  lib.Add("person_arm", PersonArm());
  lib.Add("tree", Tree());
  for (int floors = 1; floors <= kMaxFloors; ++floors) lib.Add("building_" + std::to_string(floors), Building(floors));
  lib.Add("person_part", Box());
  lib.Add("crate", Crate());
  lib.Add("trash_bag", TrashBag());
  lib.Add("fence_piece", FencePiece());
  for (size_t i = 0; i < palette::TrafficPaints.size(); ++i)
    lib.Add("traffic_car_" + std::to_string(i + 1), TrafficCar(palette::TrafficPaints[i]));
  lib.Add("prison", Prison());
  lib.Add("coin", CoinMesh());
}

}  // namespace pursuit::content
