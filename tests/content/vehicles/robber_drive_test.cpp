// The robber's car on the real towns: it drives every level's route on the roads, and a
// faster chaser keeps up with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/levels.h"
#include "content/scenes.h"
#include "content/town/robber_route.h"
#include "content/town/town_builder.h"
#include "content/vehicles/car_template.h"
#include "content/vehicles/robber.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "game/util/game_layers.h"

namespace pursuit::content {
namespace {

// Builds one level's town and robber in a bare engine, then steps time by hand in fixed 0.02 s
// frames and measures between them. The route test samples the car once per simulated second for
// road contact, waypoint order and speed, while the chase test puts a second car behind the robber
// and records the widest gap. Both rely on Town, which has everything built before the first frame
// runs.
constexpr float kStep = 0.02f;

// Height is left out, so slopes and ride height add nothing to a distance.
float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One level's town and robber, without the rest of the level's game.
class Town {
 public:
  explicit Town(int level) {
    engine::log::SetStderr(false);
    RegisterLayers();
    scene = &engine.CreateScene(LevelSceneName(level), level);
    engine::Engine::BuildScope build(engine);
    const LevelData& data = Level(level);
    BuildTown(*scene, data.town, data.fileName);
    // The route comes before the robber because BuildRobber takes it as input.
    route = &BuildRobberRoute(*scene, data.robber);
    robber = &BuildRobber(*scene, *route);
  }
  ~Town() {
    // Layers and the log's stderr switch are shared by the whole process, so they are put back for
    // the next test.
    engine::Layers::Reset();
    engine::log::SetStderr(true);
  }
  void Seconds(float s) {
    // Rounds to the nearest whole step: 1 s is 50 frames, and 0.25 s is 12.5 steps, which becomes
    // 13 frames or 0.26 s.
    for (int i = 0; i < static_cast<int>(s / kStep + 0.5f); ++i) engine.Frame(kStep);
  }
  glm::vec3 position() const { return robber->transform().position(); }
  engine::AIDriver& driver() const { return *robber->GetComponent<engine::AIDriver>(); }
  engine::CarController& car() const { return *robber->GetComponent<engine::CarController>(); }

  // Declared before the world that is constructed from it, and so destroyed after it.
  engine::Engine engine;
  engine::PhysicsWorld world{engine};
  engine::Scene* scene = nullptr;
  RobberRoute* route = nullptr;
  engine::SceneObject* robber = nullptr;
};

// The road right under p, and how high p is above it.
bool RoadBelow(glm::vec3 p, float& height) {
  engine::RaycastHit hit;
  // The ray starts 2 m above p and is 6 m long, so it finds road down to 4 m below p; on a miss
  // height is left as it was.
  if (!engine::Physics::Raycast(p + glm::vec3(0, 2, 0), {0, -1, 0}, hit, 6, GameLayers::Mask(GameLayers::Road)))
    return false;
  height = p.y - hit.point.y;
  return true;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheRobberDrivesTheWholeRouteOnTheRoad) {
  Town town(GetParam());
  const RobberRoute& route = *town.route;
  ASSERT_GE(route.waypoints.size(), 2u);
  float length = Flat(route.startPosition, route.waypoints[static_cast<size_t>(route.firstWaypoint)]);
  for (size_t i = 1; i < route.waypoints.size(); ++i) length += Flat(route.waypoints[i - 1], route.waypoints[i]);
  if (route.loop) length += Flat(route.waypoints.back(), route.waypoints.front());

  // Reached waypoints, in order, from the first one driven to, all the way round.
  const int count = static_cast<int>(route.waypoints.size());
  // An open route with 10 waypoints and a first one of 1 needs 9 arrivals: 8 index changes from 1
  // to 9, then the finish counted below.
  const int wanted = route.loop ? count : count - route.firstWaypoint;
  int reached = 0, last = town.driver().waypoint();
  float top = 0, travelled = 0;
  glm::vec3 before = town.position();
  // Allows for an average of 6 m/s plus 30 s, so a stuck car ends the loop: 900 m gives 180 s.
  const int limit = static_cast<int>(length / 6) + 30;
  int s = 0;
  for (; s < limit && reached < wanted; ++s) {
    town.Seconds(1);
    const glm::vec3 p = town.position();
    float height = 0;
    ASSERT_TRUE(RoadBelow(p, height)) << "off the road after " << s + 1 << " s at " << p.x << ", " << p.z;
    ASSERT_NEAR(height, 0.15f, 0.3f) << "after " << s + 1 << " s at " << p.x << ", " << p.z;
    top = std::max(top, town.car().speed());
    travelled += Flat(before, p);
    before = p;
    const int now = town.driver().waypoint();
    if (now != last) {
      // The modulo lets a loop go from its last waypoint back to 0.
      ASSERT_EQ(now, (last + 1) % count) << "skipped a waypoint after " << s + 1 << " s";
      ++reached;
      last = now;
    }
    if (town.driver().state() == engine::AIDriver::State::Finished) {
      ++reached;
      break;
    }
  }
  EXPECT_GE(reached, wanted) << "route of " << length << " m, " << s << " s";
  EXPECT_NEAR(top, 15, 1.5f);
  EXPECT_GT(travelled / static_cast<float>(s), 8) << "average speed";
}

// Range leaves out its end, so this runs levels 1 to 12.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 13),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

TEST(Chase, AFasterChaserStaysWithTheRobberInLevel1) {
  Town town(1);
  engine::SceneObject& cop = BuildCar(*town.scene, nullptr, {0.1f, 0.2f, 0.8f, 1});
  cop.name = "Cop";
  // Local -z turned by the start rotation: 15 m straight behind the robber.
  const glm::vec3 back = town.route->startRotation * glm::vec3(0, 0, -15);
  cop.transform().SetPositionAndRotation(town.route->startPosition + back + glm::vec3(0, 0.2f, 0),
                                         town.route->startRotation);
  // The robber starts at its cruising speed, and so does a chaser the game spawns.
  cop.GetComponent<engine::Rigidbody>()->SetVelocity(cop.transform().forward() * 15.0f);
  auto& driver = *cop.GetComponent<engine::AIDriver>();
  driver.targetSpeed = 20;
  driver.Chase(*town.robber);
  float farthest = 0;
  for (int s = 0; s < 60 * 4; ++s) {
    town.Seconds(0.25f);
    farthest = std::max(farthest, Flat(cop.transform().position(), town.position()));
  }
  EXPECT_LT(farthest, 30);
}

}  // namespace
}  // namespace pursuit::content
