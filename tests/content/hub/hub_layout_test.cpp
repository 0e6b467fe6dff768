// The hub's panels at the top of the screen leave the money counter in sight on screens of
// every shape.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "game/economy/money.h"
#include "game/hub/pay_money_text.h"
#include "game/hub/rob_hub.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect ScreenRectOf(const engine::SceneObject& o) {
  const auto* r = o.GetComponent<engine::RectTransform>();
  return r ? r->ScreenRect() : engine::Rect{};
}

class HubLayout : public testing::GameFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(HubLayout, TheStageBarAndThePrisonLabelLeaveTheMoneyCounterClear) {
  host->pointer().screenSize = GetParam();
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 40));
  Frames(2);
  engine::Engine& e = host->engine();
  Money* money = e.FindObjectOfType<Money>();
  RobHub* hub = e.FindObjectOfType<RobHub>();
  PayMoneyText* pay = e.FindObjectOfType<PayMoneyText>();
  ASSERT_TRUE(money && hub && hub->barPanel && pay);
  const engine::Rect counter = ScreenRectOf(money->object());
  ASSERT_GT(counter.width, 0);
  EXPECT_FALSE(Overlap(counter, ScreenRectOf(*hub->barPanel))) << "stage bar";
  EXPECT_FALSE(Overlap(counter, ScreenRectOf(pay->object()))) << "prison label";
  EXPECT_FALSE(Overlap(ScreenRectOf(*hub->barPanel), ScreenRectOf(pay->object()))) << "stage bar and prison label";
}

INSTANTIATE_TEST_SUITE_P(Screens, HubLayout,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{360, 640}, glm::ivec2{1280, 800}),
                         [](const auto& p) { return std::to_string(p.param.x) + "x" + std::to_string(p.param.y); });

}  // namespace
}  // namespace pursuit
