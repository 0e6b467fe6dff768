/*
 * Turns a town's street plan into objects under one root. An entry with a count above zero is
 * scattered: seeded draws pick places along sidewalks or roads, and the results go to the same
 * builders that serve entries placed singly. Those builders put together kinematic pieces, paths
 * and the game component that runs them. Draws are taken in a fixed order, so adding or removing
 * one shifts whatever the same generator places later.
 */
#include "content/street/street_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "content/palette.h"
#include "engine/paths/bezier_path.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/animator.h"
#include "engine/view/mesh_renderer.h"
#include "game/street/boom_object.h"
#include "game/street/human.h"
#include "game/street/test_pass_creator.h"
#include "game/street/trash.h"
#include "game/util/game_layers.h"

namespace pursuit::content {
namespace {

using town::Strip;

constexpr float kWalkSpeed = 1.3f;  // metres per second, a stroll
// Scattered loops keep 6 m from both ends of a road, so one of 40 m still leaves 28 m to drive
// each way.
constexpr float kMinTrafficStreet = 40;

// The street's meshes carry their own paint; their renderers stay white so as not to dim it.
constexpr engine::Color kOwnPaint = palette::White;

// A layout point is (x, z), so its y becomes the world's z.
glm::vec3 On(glm::vec2 p, float y) { return {p.x, y, p.y}; }

engine::MeshRenderer& Look(engine::SceneObject& o, const std::string& mesh, engine::Color color) {
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return r;
}

// The layer is copied from the parent at this moment: set a parent's layer before giving it
// children.
engine::SceneObject& Child(engine::SceneObject& parent, const char* name, glm::vec3 local) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.SetLayer(parent.layer());
  o.transform().SetLocalPosition(local);
  return o;
}

// A loose body: a box that physics owns once the street life lets it go.
engine::SceneObject& Piece(engine::SceneObject& parent, const char* name, glm::vec3 local, glm::vec3 size, float mass,
                           const std::string& mesh, engine::Color color, bool showMesh = true) {
  engine::SceneObject& o = Child(parent, name, local);
  o.AddComponent<engine::BoxCollider>().size = size;
  auto& rb = o.AddComponent<engine::Rigidbody>();
  rb.mass = mass;
  // Kinematic for now, so gravity does not pull it down while it waits.
  rb.SetKinematic(true);
  Look(o, mesh, color).SetEnabled(showMesh);
  return o;
}

// Reaches direct children with a rigidbody only. A walker's head hangs under its body, so it keeps
// the layer it was created with, as does the figure itself.
void SetLayerOfPieces(engine::SceneObject& o, int layer) {
  for (const auto& child : o.children())
    if (child->GetComponent<engine::Rigidbody>()) child->SetLayer(layer);
}

engine::BezierPath& PathUnder(engine::SceneObject& owner, std::vector<glm::vec3> anchors, bool closed) {
  // Built at the world origin under its owner, so its anchors are world points once detached.
  engine::SceneObject& o = owner.scene().CreateObject("Path", &owner.transform());
  o.transform().SetPosition(glm::vec3(0.0f));
  // glm takes w first, so this is no rotation at all.
  o.transform().SetRotation(glm::quat(1, 0, 0, 0));
  return o.AddComponent<engine::BezierPath>(std::move(anchors), closed);
}

// The line is open: the last point is not joined to the first, and fewer than two points give 0.
float PolylineLength(const std::vector<glm::vec2>& points) {
  float l = 0;
  for (size_t i = 1; i < points.size(); ++i) l += glm::length(points[i] - points[i - 1]);
  return l;
}

// path needs at least one point, as the figure is placed on the first.
void Walker(engine::SceneObject& street, const std::vector<glm::vec2>& path, float metresPerSecond, bool move, int look) {
  engine::SceneObject& o = Child(street, "Human", On(path.front(), town::kSidewalkTop));
  // look wraps round the palette while mesh names count from 1, so look 0 wears walker_1. A longer
  // palette needs more walker meshes.
  const size_t shirt = static_cast<size_t>(look) % palette::Clothes.size();
  const engine::Color clothes = palette::Clothes[shirt];
  Look(o, "walker_" + std::to_string(shirt + 1), kOwnPaint);
  o.AddComponent<engine::Animator>();
  // The figure's parts, drawn only once it has collapsed into them.
  // A hand's breadth above the pavement: a body part touching it would cost a contact test
  // every step while the figure walks.
  Piece(o, "Legs", {0, 0.55f, 0}, {0.4f, 0.8f, 0.3f}, 25, "person_part", palette::Trousers, false);
  engine::SceneObject& body = Piece(o, "Body", {0, 1.35f, 0}, {0.5f, 0.9f, 0.3f}, 35, "person_part", clothes, false);
  // The head rides on the body: two bodies a figure are cheaper to walk than three.
  Look(Child(body, "Head", {0, 0.6f, 0}), "person_part", palette::Skin).SetEnabled(false);
  std::vector<glm::vec3> anchors;
  for (glm::vec2 p : path) anchors.push_back(On(p, town::kSidewalkTop));
  // Comes after both pieces are made, since it moves only the children that exist by now.
  SetLayerOfPieces(o, GameLayers::StreetIdle);
  auto& human = o.AddComponent<Human>();
  human.looseLayer = GameLayers::Street;
  human.path = PathUnder(o, std::move(anchors), false);
  human.move = move;
  // Speed is given in path lengths per second: 1.3 m/s on a 13 m path is 0.1. The floor of 1 m
  // avoids a division by zero when the path has no length.
  human.speed = metresPerSecond / std::max(1.0f, PolylineLength(path));
}

void TrafficCar(engine::SceneObject& street, const std::vector<glm::vec2>& loop, float speed, float start, int variant) {
  engine::SceneObject& o = Child(street, "Traffic", On(loop.front(), 0));
  auto& box = o.AddComponent<engine::BoxCollider>();
  // With a height of 1.3 the box spans 0.15 to 1.45 m, clear of the road.
  box.center = {0, 0.8f, 0};
  box.size = {1.8f, 1.3f, 4.2f};
  auto& rb = o.AddComponent<engine::Rigidbody>();
  rb.mass = 900;
  rb.SetKinematic(true);
  const size_t v = static_cast<size_t>(variant) % palette::TrafficPaints.size();
  // The scale goes on this child and not on the car, or the wheels would be stretched with it.
  engine::SceneObject& body = Child(o, "Body", {0, 0.85f, 0});
  body.transform().SetLocalScale({1.8f, 1.3f, 4.2f});
  Look(body, "traffic_car_" + std::to_string(v + 1), kOwnPaint);
  std::vector<engine::Ref<engine::SceneObject>> wheels;
  for (glm::vec3 at : {glm::vec3(-0.85f, 0.35f, 1.4f), {0.85f, 0.35f, 1.4f}, {-0.85f, 0.35f, -1.4f}, {0.85f, 0.35f, -1.4f}}) {
    engine::SceneObject& wheel = Child(o, "Wheel", at);
    // The tyre is squashed and laid on its side within an unscaled wheel, so the wheel can be
    // turned without regard to either.
    engine::SceneObject& tyre = Child(wheel, "Tyre", glm::vec3(0.0f));
    tyre.transform().SetLocalScale({0.7f, 0.25f, 0.7f});
    tyre.transform().SetLocalRotation(engine::Euler(0, 0, 90));
    Look(tyre, "cylinder", engine::Color{0.1f, 0.1f, 0.1f, 1});
    wheels.emplace_back(&wheel);
  }
  std::vector<glm::vec3> anchors;
  for (glm::vec2 p : loop) anchors.push_back(On(p, 0));
  auto& car = o.AddComponent<TestPassCreator>();
  // Closed, unlike a walker's path, so the car comes round to its first point again.
  car.path = PathUnder(o, std::move(anchors), true);
  car.speed = speed;
  car.distance = start;
  car.wheels = std::move(wheels);
}

// Off the road a pile or a fence stands on the pavement's height.
float BaseAt(const town::TownLayout& town, glm::vec2 at) { return town.roads.OnRoad(at) ? 0 : town::kSidewalkTop; }

void Pile(engine::SceneObject& street, const town::TownLayout& town, town::PropKind kind, glm::vec2 at, std::mt19937& rng) {
  engine::SceneObject& o = Child(street, kind == town::PropKind::Trash ? "Trash" : "Crates", On(at, BaseAt(town, at)));
  std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
  const bool bags = kind == town::PropKind::Trash;
  const int n = bags ? 4 : 3;
  // Bags of 0.6 m centred at 0.42 and crates of 0.8 m centred at 0.52 both start 0.12 above the
  // base. The last crate is centred at 1.37, so its underside at 0.97 clears the others' tops at
  // 0.92.
  for (int i = 0; i < n; ++i) {
    // Clear of the ground beneath, for the same reason as the walkers' parts.
    glm::vec3 local{jitter(rng) * 0.9f, bags ? 0.42f : 0.52f + (i == n - 1 ? 0.85f : 0), jitter(rng) * 1.4f};
    if (bags)
      Piece(o, "Bag", local, {0.6f, 0.6f, 0.6f}, 6, "trash_bag", kOwnPaint);
    else
      Piece(o, "Crate", local, {0.8f, 0.8f, 0.8f}, 15, "crate", kOwnPaint);
  }
  SetLayerOfPieces(o, GameLayers::StreetIdle);
  o.AddComponent<Trash>().looseLayer = GameLayers::Street;
}

void Fence(engine::SceneObject& street, const town::TownLayout& town, glm::vec2 at, float yaw, int pieces) {
  engine::SceneObject& o = Child(street, "Fence", On(at, BaseAt(town, at)));
  // The pieces are laid along local x, which is heading 90: a yaw of 90 leaves the fence unturned,
  // and a yaw of 0 makes it run along z.
  o.transform().SetRotation(engine::Euler(0, yaw - 90, 0));  // its pieces run along its heading
  for (int i = 0; i < pieces; ++i) {
    // Centres the row on the object: three pieces stand at -2, 0 and 2. Each is 1.9 long, which
    // leaves gaps of 0.1.
    float x = (static_cast<float>(i) - static_cast<float>(pieces - 1) / 2) * 2.0f;
    Piece(o, "FencePiece", {x, 0.62f, 0}, {1.9f, 1.0f, 0.15f}, 8, "fence_piece", engine::Color{0.92f, 0.92f, 0.88f, 1});
  }
  // Fence pieces stay on the street layer they inherited; they are not moved to the idle one as a
  // pile's are.
  auto& boom = o.AddComponent<BoomObject>();
  // The chase cars drive on "Car"; they break fences as the player's car would.
  boom.breakLayers = GameLayers::Mask(GameLayers::Player, GameLayers::Car);
}

// A sidewalk chosen by its length, so that long streets get more.
const Strip& PickSidewalk(const town::TownLayout& town, std::mt19937& rng) {
  // The town must have at least one sidewalk. With lengths of 10 and 30, a pick of 12 leaves 2
  // after the first and falls below zero at the second, which thus gets three draws in four.
  float total = 0;
  for (const Strip& s : town.sidewalks) total += std::max(0.0f, s.length());
  float pick = std::uniform_real_distribution<float>(0, total)(rng);
  for (const Strip& s : town.sidewalks) {
    pick -= std::max(0.0f, s.length());
    if (pick <= 0) return s;
  }
  // Reached when rounding leaves a trace of pick above zero after the last subtraction.
  return town.sidewalks.back();
}

// The lateral place on a sidewalk next to its road, and the one away from it.
std::pair<float, float> KerbAndWall(const town::TownLayout& town, const Strip& s) {
  const float mid = (s.t0 + s.t1) / 2;
  // Looks half a metre beyond the l0 side, halfway along. If no road is there, the l1 side is
  // taken as the kerb without a test. With the road below a sidewalk from 4 to 7, the kerb place
  // is 5.2 and the wall place 6.5.
  const bool roadBelow = town.roads.OnRoad(s.At(mid, s.l0 - 0.5f));
  // A pile keeps a step back from the kerb: a car cutting a corner takes it, one keeping to
  // its lane does not.
  return roadBelow ? std::pair{s.l0 + 1.2f, s.l1 - 0.5f} : std::pair{s.l1 - 1.2f, s.l0 + 0.5f};
}

void ScatterWalkers(engine::SceneObject& street, const town::TownLayout& town, const town::WalkerPlan& plan) {
  std::mt19937 rng(plan.seed);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < plan.count; ++i) {
    const Strip& s = PickSidewalk(town, rng);
    // A walk is 12 to 30 m, cut to what fits with 1 m free at both ends.
    const float length = std::min(s.length() - 2, 12 + 18 * unit(rng));
    // A sidewalk under 5 m leaves too little to walk, and the walker is dropped, so the plan's
    // count is an upper limit.
    if (length < 3) continue;
    // A 20 m walk on a 42 m sidewalk has 20 m of slack, so it starts 1 to 21 m past t0.
    const float from = s.t0 + 1 + (s.length() - 2 - length) * unit(rng);
    // Stays within the middle half of the width, off both edges.
    const float l = (s.l0 + s.l1) / 2 + (unit(rng) - 0.5f) * 0.5f * s.width();
    Walker(street, {s.At(from, l), s.At(from + length, l)}, kWalkSpeed * (0.8f + 0.4f * unit(rng)), true, i);
  }
}

// Cars cruising a street: up its right lane, round, and back down the other.
void ScatterTraffic(engine::SceneObject& street, const town::TownLayout& town, const town::TrafficPlan& plan, int& variant) {
  std::vector<int> streets;
  const auto& segments = town.roads.segments();
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i].length() >= kMinTrafficStreet) streets.push_back(static_cast<int>(i));
  if (streets.empty()) return;
  std::mt19937 rng(plan.seed);
  std::shuffle(streets.begin(), streets.end(), rng);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < plan.count; ++i) {
    // The shuffled streets are dealt out in turn, so none gets a second car from this plan before
    // all have one.
    const town::RoadSegment& r = segments[static_cast<size_t>(streets[static_cast<size_t>(i) % streets.size()])];
    const Strip lane = r.Surface();
    // Positive is left of the road's direction, so the loop goes out at -side and returns at
    // +side, on the right both ways.
    const float side = r.width / 4, end = 6;
    std::vector<glm::vec2> loop = {lane.At(end, -side), lane.At(r.length() - end, -side), lane.At(r.length() - end, side),
                                   lane.At(end, side)};
    const float speed = 6 + 5 * unit(rng);
    // Covers the two long sides only: 56 m on a 40 m road. The crossings are left out, so start
    // falls short of the whole loop.
    const float start = 2 * (r.length() - 2 * end) * unit(rng);
    TrafficCar(street, loop, speed, start, variant++);
  }
}

// Places are drawn from the plan's own generator and the jitter within piles from the shared one,
// so a pile's draws do not move the props after it.
void ScatterProps(engine::SceneObject& street, const town::TownLayout& town, const town::PropPlan& plan, std::mt19937& piles) {
  std::mt19937 rng(plan.seed);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < plan.count; ++i) {
    const Strip& s = PickSidewalk(town, rng);
    // Props keep 3 m from both ends. One that finds no room is skipped, and its turn in the cycle
    // of kinds is used up.
    if (s.length() < 6) continue;
    const float t = s.t0 + 3 + (s.length() - 6) * unit(rng);
    auto [kerb, wall] = KerbAndWall(town, s);
    const int kind = i % 3;
    if (kind == 2) {
      const glm::vec2 d = s.dir;
      // x comes first because headings start at +z: a direction of (1, 0) gives 90.
      Fence(street, town, s.At(t, wall), std::atan2(d.x, d.y) * 180 / 3.14159265f, 3);
    } else {
      Pile(street, town, kind == 0 ? town::PropKind::Trash : town::PropKind::Crates, s.At(t, kerb), piles);
    }
  }
}

}  // namespace

StreetCounts CountStreet(const town::TownLayout& town) {
  StreetCounts c;
  // A count of zero marks an entry placed singly, which adds one.
  for (const auto& w : town.street.walkers) c.walkers += w.count > 0 ? w.count : 1;
  for (const auto& t : town.street.traffic) c.traffic += t.count > 0 ? t.count : 1;
  for (const auto& p : town.street.props) {
    if (p.count > 0) {
      // Must keep step with the cycle in ScatterProps, where every third prop is a fence: 7 props
      // give 2 fences and 5 piles.
      c.fences += p.count / 3;
      c.piles += p.count - p.count / 3;
    } else {
      (p.kind == town::PropKind::Fence ? c.fences : c.piles) += 1;
    }
  }
  return c;
}

engine::SceneObject& BuildStreet(engine::Scene& scene, const town::TownLayout& town) {
  engine::SceneObject& street = scene.CreateObject("Street");
  street.SetLayer(GameLayers::Street);
  // Shared by all piles, placed or scattered, so an added pile changes the jitter of the later
  // ones.
  std::mt19937 piles(0x5eed);
  // variant runs on through placed and scattered cars alike. look numbers only the walkers placed
  // singly, as each scattered group counts its own from zero.
  int variant = 0, look = 0;
  for (const auto& w : town.street.walkers) {
    if (w.count > 0)
      ScatterWalkers(street, town, w);
    else
      Walker(street, w.path, w.speed > 0 ? w.speed : kWalkSpeed, w.move, look++);
  }
  for (const auto& t : town.street.traffic) {
    if (t.count > 0)
      ScatterTraffic(street, town, t, variant);
    else
      TrafficCar(street, t.loop, t.speed, t.start, variant++);
  }
  for (const auto& p : town.street.props) {
    if (p.count > 0)
      ScatterProps(street, town, p, piles);
    else if (p.kind == town::PropKind::Fence)
      Fence(street, town, p.at, p.yaw, p.pieces);
    else
      Pile(street, town, p.kind, p.at, piles);
  }
  return street;
}

}  // namespace pursuit::content
