#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/engine/navigation/road_geometry.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 40.f;

float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A main scene that stays active, a level scene with the surface, and one agent in it.
class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() {
    log::SetStderr(false);
    engine.CreateScene("Main", 0);
    level = &engine.CreateScene("Level1", 1);
    surface = &level->CreateObject("Roads").AddComponent<NavMeshSurface>();
    Build(test::LRoad());
    car = &level->CreateObject("Car");
    car->transform().SetPosition({5, 0.5f, 5});
    agent = &car->AddComponent<NavAgent>();
  }
  ~NavAgentTest() override { log::SetStderr(true); }

  void Build(const test::Roads& r) { ASSERT_TRUE(surface->Build(r.vertices, r.indices)) << surface->errorMessage(); }
  void MoveTo(glm::vec3 p) {
    car->transform().SetPosition(p);
    engine.Frame(kFrame);
  }

  Engine engine;
  Scene* level = nullptr;
  NavMeshSurface* surface = nullptr;
  SceneObject* car = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, FindsTheSurfaceOfALevelLoadedBesideTheActiveScene) {
  EXPECT_EQ(engine.activeScene()->name(), "Main");
  EXPECT_EQ(NavMeshSurface::Current(), surface);
  EXPECT_EQ(NavMeshSurface::ForScene(*level), surface);
  EXPECT_EQ(NavMeshSurface::ForScene(*engine.activeScene()), nullptr);

  EXPECT_TRUE(agent->SetDestination({95, 0, 95}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_FALSE(agent->isPathPartial());
  const auto& path = agent->path();
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.front(), car->transform().position());
  EXPECT_LT(Flat(path.back(), {95, 0, 95}), 0.5f);
  EXPECT_EQ(agent->steeringTarget(), path[1]);
  float sum = 0;
  for (size_t i = 1; i < path.size(); ++i) sum += glm::distance(path[i - 1], path[i]);
  EXPECT_FLOAT_EQ(agent->remainingDistance(), sum);
}

TEST_F(NavAgentTest, ReplansOnlyWhenTheDestinationMovesBeyondTheThreshold) {
  agent->SetDestination({95, 0, 95});
  EXPECT_EQ(agent->planCount(), 1);
  agent->SetDestination({95, 0, 94});  // 1 m: the planned path still serves
  EXPECT_EQ(agent->planCount(), 1);
  EXPECT_EQ(agent->destination(), glm::vec3(95, 0, 94));
  engine.Frame(kFrame);  // the agent's Update has looked at its path this frame
  agent->SetDestination({95, 0, 60});
  EXPECT_EQ(agent->planCount(), 2);
  EXPECT_LT(Flat(agent->path().back(), {95, 0, 60}), 0.5f);
}

TEST_F(NavAgentTest, DropsCornersAsItAdvancesAndArrives) {
  agent->SetDestination({95, 0, 95});
  const std::vector<glm::vec3> planned = agent->path();
  const size_t corners = planned.size() - 1;

  // Drive along the planned legs, 2 m per frame, and watch the corners go.
  size_t lastCount = corners;
  for (size_t leg = 1; leg < planned.size(); ++leg) {
    const glm::vec3 a = planned[leg - 1], b = planned[leg];
    const int steps = static_cast<int>(std::ceil(Flat(a, b) / 2));
    for (int k = 1; k <= steps; ++k) {
      glm::vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
      MoveTo({p.x, 0.5f, p.z});
      const auto& path = agent->path();
      EXPECT_EQ(path.front(), car->transform().position());
      EXPECT_LE(path.size() - 1, lastCount);  // corners only ever go
      lastCount = path.size() - 1;
      if (path.size() > 1) {
        EXPECT_EQ(path.back(), planned.back());
      }
    }
    // Standing on a corner, it is behind: what comes next is a later corner of the plan.
    if (leg + 1 < planned.size() && agent->path().size() > 1) {
      const auto next = std::find(planned.begin(), planned.end(), agent->path()[1]);
      EXPECT_GT(next - planned.begin(), static_cast<std::ptrdiff_t>(leg));
    }
  }
  EXPECT_EQ(agent->planCount(), 1);
  EXPECT_TRUE(agent->arrived());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->path().size(), 1u);
  EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavAgentTest, ACornerPassedWideIsDroppedToo) {
  agent->SetDestination({95, 0, 95});
  ASSERT_GE(agent->path().size(), 3u);
  const glm::vec3 bend = agent->path()[1];
  // Beyond the bend's corner along the first leg, but 3.5 m to its side, up the second road.
  MoveTo({bend.x + 2, 0.5f, bend.z + 3.5f});
  EXPECT_EQ(agent->planCount(), 1);
  EXPECT_NE(agent->path()[1], bend);
}

TEST_F(NavAgentTest, ReplansWhenPushedOffItsPath) {
  agent->SetDestination({95, 0, 95});
  MoveTo({30, 0.5f, 5});
  EXPECT_EQ(agent->planCount(), 1);
  // Thrown up the second road, to its far side from the remaining leg.
  MoveTo({98.5f, 0.5f, 40});
  EXPECT_EQ(agent->planCount(), 2);
  const auto& path = agent->path();
  ASSERT_EQ(path.size(), 2u);  // straight up the road now
  EXPECT_LT(Flat(path.back(), {95, 0, 95}), 0.5f);
}

TEST_F(NavAgentTest, FlagsPartialPathsAndRetriesAfterFailureWithoutStorming) {
  agent->SetDestination({50, 0, 40});  // inside the L, off the road
  EXPECT_TRUE(agent->hasPath());
  EXPECT_TRUE(agent->isPathPartial());
  // The same unreachable destination, asked for every frame, is planned once.
  for (int i = 0; i < 10; ++i) {
    agent->SetDestination({50, 0, 40});
    engine.Frame(kFrame);
  }
  EXPECT_EQ(agent->planCount(), 1);

  // Off the mesh altogether: no path, and attempts are spaced by the retry interval.
  MoveTo({-50, 0.5f, -50});
  EXPECT_FALSE(agent->SetDestination({95, 0, 95}));
  EXPECT_FALSE(agent->hasPath());
  const int attempts = agent->planCount();
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);  // one second
  EXPECT_LE(agent->planCount() - attempts, 3);
  MoveTo({5, 0.5f, 5});  // back on the road: the next retry finds the way
  for (int i = 0; i < 40 && !agent->hasPath(); ++i) engine.Frame(kFrame);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->isPathPartial());
}

TEST_F(NavAgentTest, ARebuiltOrDestroyedMeshIsNoticed) {
  agent->SetDestination({95, 0, 60});
  ASSERT_TRUE(agent->hasPath());
  ASSERT_FALSE(agent->isPathPartial());
  const int plans = agent->planCount();

  test::Roads straight;
  straight.Add({0, 0, 100, 10});
  Build(straight);  // the second road is gone: the destination is now off the mesh
  EXPECT_TRUE(agent->isPathPartial());
  EXPECT_EQ(agent->planCount(), plans + 1);

  engine.Destroy(surface->object());
  engine.Frame(kFrame);
  EXPECT_EQ(NavMeshSurface::Current(), nullptr);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->path().size(), 1u);
}

TEST_F(NavAgentTest, AFailedBuildLeavesNoMeshAndSaysWhy) {
  log::MemorySink logs;
  test::Roads narrow;
  narrow.Add({0, 0, 100, 2});
  EXPECT_FALSE(surface->Build(narrow.vertices, narrow.indices));
  EXPECT_FALSE(surface->hasMesh());
  EXPECT_EQ(surface->error(), NavBuildError::NoWalkableArea);
  EXPECT_TRUE(logs.Contains("navigation mesh of 'Level1' not built (NoWalkableArea)"));
  EXPECT_FALSE(agent->SetDestination({95, 0, 95}));
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace
}  // namespace engine
