// One physics step of a busy chase: 1 robber, 4 police cars and 10 traffic cars as dynamic
// car-sized boxes on a static ground, and 30 walkers as kinematic capsules moved each step.
// Also what a ray cast and a sphere overlap cost in a town of static props, and the same
// queries and the physics step in the game's level towns, the rays against Bullet's own.
#include <benchmark/benchmark.h>

#include "bench/walker.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "game/record/data.h"
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr float kStep = 0.02f;

// Drives its body round a circle at chase speed, as the vehicle package would.
class Circler : public engine::Component {
 public:
  glm::vec3 centre{0.0f};
  float radius = 20, speed = 15, angle = 0;
  void FixedUpdate() override {
    angle += speed / radius * kStep;
    auto* rb = GetComponent<engine::Rigidbody>();
    glm::vec3 v(-std::sin(angle) * speed, rb->velocity().y, std::cos(angle) * speed);
    rb->SetVelocity(v);
  }
};

using bench::Walker;

struct Chase {
  engine::Engine engine;
  engine::PhysicsWorld world{engine};

  explicit Chase(int props) {
    engine::SceneObject& ground = engine.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
    for (int i = 0; i < 15; ++i) {
      engine::SceneObject& car = engine.CreateObject("car");
      float ring = 25.0f * static_cast<float>(i % 5) + 15;
      float at = static_cast<float>(i) * 0.9f;
      car.transform().SetPosition({std::cos(at) * ring, 0.76f, std::sin(at) * ring});
      car.AddComponent<engine::BoxCollider>().size = {2, 1.5f, 4.5f};
      auto& rb = car.AddComponent<engine::Rigidbody>();
      rb.mass = 1500;
      auto& drive = car.AddComponent<Circler>();
      drive.radius = ring;
      drive.angle = at;
    }
    for (int i = 0; i < 30; ++i) {
      engine::SceneObject& walker = engine.CreateObject("walker");
      glm::vec3 start(-60.0f + 4.0f * static_cast<float>(i), 0.9f, 60);
      walker.transform().SetPosition(start);
      auto& capsule = walker.AddComponent<engine::CapsuleCollider>();
      capsule.radius = 0.3f;
      capsule.height = 1.8f;
      walker.AddComponent<engine::Rigidbody>().SetKinematic(true);
      walker.AddComponent<Walker>().start = start;
    }
    for (int i = 0; i < props; ++i) {
      engine::SceneObject& house = engine.CreateObject("house");
      house.transform().SetPosition({-190.0f + 12.0f * static_cast<float>(i % 32), 4, -150.0f + 12.0f * static_cast<float>(i / 32)});
      house.AddComponent<engine::BoxCollider>().size = {8, 8, 8};
    }
    for (int i = 0; i < 50; ++i) engine.Frame(kStep);  // settle: Start runs, cars land
  }
};

void BM_ChaseStep(benchmark::State& state) {
  engine::log::SetStderr(false);
  Chase chase(static_cast<int>(state.range(0)));
  for (auto _ : state) chase.engine.Frame(kStep);  // one fixed step per frame
  state.counters["objects"] = chase.world.objectCount();
  engine::log::SetStderr(true);
}
BENCHMARK(BM_ChaseStep)->ArgName("props")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RayDownToGround(benchmark::State& state) {
  Chase chase(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    x = x > 100 ? -100 : x + 0.7f;
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast({x, 10, -20}, {0, -1, 0}, hit, 20));
  }
}
BENCHMARK(BM_RayDownToGround)->ArgName("props")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SpawnPointOverlap(benchmark::State& state) {
  Chase chase(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::Physics::CheckSphere({15, 1, 0}, 1.65f, engine::Physics::AllLayers));
}
BENCHMARK(BM_SpawnPointOverlap)->ArgName("props")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// A level scene loaded into a headless engine and run until it is steady. Level 0 is an
// empty world with nothing but a ground under the same ray; a negative level is that
// level's roads as one triangle mesh on such a ground, which Bullet measures rays against
// (the towns' roads are boxes now; this is what a mesh of that size costs).
struct LevelWorld {
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::PhysicsWorld> world;
  std::unique_ptr<engine::SceneManager> scenes;
  glm::vec3 above{0.0f};  // over a road
  glm::vec3 along{1, 0, 0};  // the road's way there
  // Around the world's step.
  engine::Subscription stepStarts, stepEnds;
  std::chrono::steady_clock::time_point stepStart;
  double stepSeconds = 0;

  explicit LevelWorld(int level) {
    engine::log::SetStderr(false);
    engine::KeyValueStore::SetCurrent(store.get());
    pursuit::SLS::Reset();
    engine = std::make_unique<engine::Engine>();
    stepStarts = engine->OnStep(engine::FrameStep::PhysicsStep, [this] { stepStart = std::chrono::steady_clock::now(); });
    world = std::make_unique<engine::PhysicsWorld>(*engine);
    stepEnds = engine->OnStep(engine::FrameStep::PhysicsStep, [this] {
      stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
    });
    scenes = std::make_unique<engine::SceneManager>(*engine);
    if (level <= 0) {
      engine::SceneObject& ground = engine->CreateObject("ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<engine::BoxCollider>().size = {4000, 1, 4000};
    }
    if (level < 0) {
      std::vector<glm::vec3> vertices;
      std::vector<uint32_t> indices;
      pursuit::content::Level(-level).town.roads.Triangles(vertices, indices);
      engine->CreateObject("roads").AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    } else if (level > 0) {
      pursuit::content::RegisterScenes(*scenes);
      scenes->LoadScene(level, engine::LoadSceneMode::Single);
    }
    if (level != 0) {
      // Halfway round the robber's route: a road with nobody on it.
      const auto& route = pursuit::content::Level(std::abs(level)).robber.route;
      const glm::vec2 p = route[route.size() / 2];
      above = {p.x, 0, p.y};
      const glm::vec2 next = route[(route.size() / 2 + 1) % route.size()];
      if (next != p) along = glm::normalize(glm::vec3(next.x - p.x, 0, next.y - p.y));
    }
    for (int i = 0; i < 40; ++i) engine->Frame(1.0f / 40);
    above.y = 10;
  }
  ~LevelWorld() {
    scenes.reset();
    world.reset();
    engine.reset();
    pursuit::SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::Layers::Reset();
    engine::log::SetStderr(true);
  }
};

// Argument: the level, 0 for the empty world.
void BM_LevelRayDown(benchmark::State& state) {
  LevelWorld w(static_cast<int>(state.range(0)));
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 1 ? -1 : dx + 0.01f;
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast(w.above + glm::vec3(dx, 0, 0), {0, -1, 0}, hit, 20));
  }
  state.counters["objects"] = w.world->objectCount();
}
BENCHMARK(BM_LevelRayDown)->ArgName("level")->Arg(0)->Arg(-12)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

// The engine's ray cast against Bullet's own rayTest on the same level-12 town, for the rays
// the game casts most. Arguments: the ray (0 a wheel's, 0.8 m down onto the road; 1 a
// camera's, from 25 m up and 30 m back down the street to the road; 2 a shot's across the
// street at 1 m, unlimited, into the houses; 3 10 m down, all layers), and who casts it (0
// the engine; 1 Bullet's rayTest in a plain Bullet world holding the same solid objects,
// each compound of the engine's given Bullet's tree over its children, as Bullet's rays want).
void BM_RaycastAgainstBullet(benchmark::State& state) {
  const int ray = static_cast<int>(state.range(0)), caster = static_cast<int>(state.range(1));
  LevelWorld w(12);
  const glm::vec3 road(w.above.x, 0, w.above.z);
  struct Ray {
    glm::vec3 from, dir;
    float length;
    uint32_t mask;
  };
  const uint32_t ground = engine::Layers::Mask({"Road", "Ground"});
  const glm::vec3 eye = road - w.along * 30.0f + glm::vec3(0, 25, 0);
  const glm::vec3 across(-w.along.z, 0, w.along.x);
  const Ray rays[] = {{road + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 0.8f, ground},
                      {eye, glm::normalize(road - eye), 60, engine::Physics::DefaultRaycastLayers},
                      {road + glm::vec3(0, 1, 0), across, engine::Physics::Infinity, engine::Physics::DefaultRaycastLayers},
                      {road + glm::vec3(0, 10, 0), {0, -1, 0}, 20, engine::Physics::AllLayers}};
  const Ray& r = rays[ray];
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld plain(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btCollisionObject>> copies;
  std::vector<std::unique_ptr<btCompoundShape>> trees;
  btCollisionWorld& own = w.world->bulletWorld();
  if (caster == 1)
    for (int i = 0; i < own.getNumCollisionObjects(); ++i) {
      const btCollisionObject* o = own.getCollisionObjectArray()[i];
      if (!o->hasContactResponse()) continue;  // rays pass triggers
      auto copy = std::make_unique<btCollisionObject>();
      btCollisionShape* shape = const_cast<btCollisionShape*>(o->getCollisionShape());
      if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* parts = static_cast<const btCompoundShape*>(shape);
        auto tree = std::make_unique<btCompoundShape>(true, parts->getNumChildShapes());
        for (int k = 0; k < parts->getNumChildShapes(); ++k)
          tree->addChildShape(parts->getChildTransform(k), const_cast<btCollisionShape*>(parts->getChildShape(k)));
        shape = tree.get();
        trees.push_back(std::move(tree));
      }
      copy->setCollisionShape(shape);
      copy->setWorldTransform(o->getWorldTransform());
      plain.addCollisionObject(copy.get(), o->getBroadphaseHandle()->m_collisionFilterGroup,
                               o->getBroadphaseHandle()->m_collisionFilterMask);
      copies.push_back(std::move(copy));
    }
  const glm::vec3 to = r.from + r.dir * std::min(r.length, 100000.0f);
  float dx = 0, hits = 0;
  for (auto _ : state) {
    dx = dx > 1 ? -1 : dx + 0.01f;
    const glm::vec3 from = r.from + glm::vec3(dx, 0, 0);
    if (caster == 0) {
      engine::RaycastHit hit;
      hits += engine::Physics::Raycast(from, r.dir, hit, r.length, r.mask) ? 1.0f : 0.0f;
    } else {
      btCollisionWorld::ClosestRayResultCallback cb(engine::ToBt(from), engine::ToBt(to + glm::vec3(dx, 0, 0)));
      cb.m_collisionFilterGroup = -1;
      cb.m_collisionFilterMask = static_cast<int>(r.mask);
      plain.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
      hits += cb.hasHit() ? 1.0f : 0.0f;
    }
  }
  state.counters["hit"] = hits / static_cast<float>(state.iterations());
  state.counters["objects"] = caster == 1 ? plain.getNumCollisionObjects() : own.getNumCollisionObjects();
}
BENCHMARK(BM_RaycastAgainstBullet)
    ->ArgNames({"ray", "caster"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_LevelSphereCheck(benchmark::State& state) {
  LevelWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::Physics::CheckSphere(w.above - glm::vec3(0, 8, 0), 1.65f, engine::Physics::AllLayers));
}
BENCHMARK(BM_LevelSphereCheck)->ArgName("level")->Arg(0)->Arg(-12)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

// The physics step of a steady frame: the robber drives, the step is timed alone. Frames
// of one fixed step each.
void BM_LevelPhysicsStep(benchmark::State& state) {
  LevelWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.stepSeconds = 0;
    w.engine->Frame(kStep);
    state.SetIterationTime(w.stepSeconds);
  }
  state.counters["objects"] = w.world->objectCount();
}
BENCHMARK(BM_LevelPhysicsStep)->ArgName("level")->Arg(1)->Arg(12)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole steady headless frame, all systems of the level scene.
void BM_LevelFrame(benchmark::State& state) {
  LevelWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.engine->Frame(1.0f / 40);
}
BENCHMARK(BM_LevelFrame)->ArgName("level")->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
