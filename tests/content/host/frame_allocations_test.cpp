// A steady frame allocates nothing: every allocation in this binary is counted.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "content/host/game_host.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/vehicle/car_controller.h"
#include "game/record/data.h"
#include "tests/support/counting_new.h"

namespace pursuit {
namespace {

using testing::allocations;
using testing::counting;

constexpr float kFrame = 1.0f / 40;

// Allocations over frames of a level that has been running for a while, the robber driving.
long AllocationsOverSteadyFrames(int level, int frames) {
  engine::Layers::Reset();
  engine::log::SetStderr(false);
  GameOptions options;
  options.startLevel = level;
  GameHost host(options);
  SLS::Data().TutorDone.SetValue(1);  // the tutorial would stop the chase for its prompts
  host.Start();
  const std::string scene = "Level" + std::to_string(level);
  for (int i = 0; i < 400 && host.PlayScene() != scene; ++i) host.Frame(kFrame);
  EXPECT_EQ(host.PlayScene(), scene);
  auto* car = host.engine().FindObjectOfType<engine::CarController>();
  if (!car) {
    ADD_FAILURE() << "no car in " << scene;
    return -1;
  }
  for (int i = 0; i < 80; ++i) host.Frame(kFrame);
  const glm::vec3 from = car->transform().position();
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) host.Frame(kFrame);
  counting = false;
  EXPECT_GT(glm::distance(car->transform().position(), from), 10.0f) << "the robber did not drive";
  engine::log::SetStderr(true);
  return allocations.load();
}

TEST(FrameAllocations, SteadyFramesOfALevelAllocateNothing) {
  for (int level : {1, 12}) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(AllocationsOverSteadyFrames(level, 100), 0);
  }
}

}  // namespace
}  // namespace pursuit
