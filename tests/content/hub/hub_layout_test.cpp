// The hub's panels leave the money counter and the start button in sight on screens of every
// shape, upright or landscape.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"
#include "game/economy/money.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/pay_money_text.h"
#include "game/hub/rob_hub.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// The comparisons are strict, so rectangles that share just an edge do not overlap: one from 0 to
// 100 and another starting at 100 give 100 < 100, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect ScreenRectOf(const engine::SceneObject& o) {
  const auto* r = o.GetComponent<engine::RectTransform>();
  // An object without a RectTransform gives a default rectangle. That could pass an overlap check
  // by being empty, which is why the counter's width and the banner's height are asserted first.
  return r ? r->ScreenRect() : engine::Rect{};
}

// The parameter is the screen size in pixels, width then height.
class HubLayout : public testing::GameFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(HubLayout, PanelsLeaveTheMoneyCounterAndTheStartButtonInSight) {
  // The stand-in publisher draws its banner only when advertisements are not instant.
  GameOptions options = Options();
  // The option is read when a host is made, so the fixture's host is replaced. The screen size is
  // set on the new one before Start, ahead of the hub's first layout.
  options.ads = engine::AdMode::Ready;
  host = std::make_unique<GameHost>(options);
  host->pointer().screenSize = GetParam();
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 40));
  // Waits out the banner's delay. The cast drops a part frame, and two more frames cover that and
  // let the banner be laid out.
  Frames(static_cast<int>(HubGame::BannerDelay / kFrame) + 2);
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

  // The start button: on the screen, and clear of the advertisement banner along the bottom.
  HubCanvas* canvas = e.FindObjectOfType<HubCanvas>();
  ASSERT_TRUE(canvas && canvas->startButton);
  const engine::Rect start = ScreenRectOf(*canvas->startButton);
  const glm::vec2 screen = GetParam();
  EXPECT_GE(start.x, 0);
  EXPECT_GE(start.y, 0);
  EXPECT_LE(start.x + start.width, screen.x);
  EXPECT_LE(start.y + start.height, screen.y);
  engine::Rect banner{};
  // The banner is looked up by the names "Banner" and "Strip", and just while active. If either
  // name changes, the rectangle stays empty and the height check below fails instead of the
  // overlap check passing for nothing.
  for (engine::Canvas* c : e.FindObjectsOfType<engine::Canvas>())
    if (c->object().name == "Banner" && c->object().activeInHierarchy())
      for (engine::RectTransform* r : c->object().GetComponentsInChildren<engine::RectTransform>())
        if (r->object().name == "Strip") banner = r->ScreenRect();
  ASSERT_GT(banner.height, 0) << "the hub shows the banner";
  EXPECT_FALSE(Overlap(start, banner));
}

// Where the hub's camera shows a stage's part: its middle, on the screen, under none of the
// hub's panels, buttons and labels, and behind no house of the town (they have colliders).
bool SeenFromTheHubsCamera(const engine::Engine& e, const engine::SceneObject& part, glm::vec2 screen) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const auto* mesh = part.GetComponent<engine::MeshRenderer>();
  const glm::vec3 scale = part.transform().lossyScale();
  // A building stands round its position; a tree, 5 m tall at scale 1, on it.
  const glm::vec3 middle = part.transform().position() + glm::vec3(0, mesh && mesh->mesh == "tree" ? 2.5f * scale.y : 0, 0);
  const glm::vec3 p = camera->WorldToScreenPoint(middle);
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return false;
  const glm::vec3 eye = camera->transform().position();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(eye, glm::normalize(middle - eye), hit, glm::distance(eye, middle))) return false;
  for (const engine::Image* image : e.FindObjectsOfType<engine::Image>()) {
    const auto* rect = image->object().GetComponent<engine::RectTransform>();
    if (!rect || image->color.a < 0.5f || image->sprite.empty() || !image->enabled()) continue;
    const engine::Rect r = rect->ScreenRect();
    if (r.width >= screen.x && r.height >= screen.y) continue;  // a full-screen layer, shown over the town only in flight
    if (r.Contains({p.x, p.y})) return false;
  }
  return true;
}

// Each stage of the town adds something the player sees from the hub, with the banner shown:
// a new building or tree, or a building grown taller.
TEST_P(HubLayout, EachStageAddsSomethingTheHubsCameraShows) {
  GameOptions options = Options();
  options.ads = engine::AdMode::Ready;
  host = std::make_unique<GameHost>(options);
  host->pointer().screenSize = GetParam();
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 40));
  Frames(static_cast<int>(HubGame::BannerDelay / kFrame) + 2);
  RobHub* hub = host->engine().FindObjectOfType<RobHub>();
  ASSERT_TRUE(hub);
  ASSERT_GE(hub->stages.size(), 5u);
  auto same = [](const engine::SceneObject& a, const engine::SceneObject& b) {
    return glm::distance(a.transform().position(), b.transform().position()) < 0.01f &&
           glm::distance(a.transform().lossyScale(), b.transform().lossyScale()) < 0.01f;
  };
  for (size_t k = 0; k < hub->stages.size(); ++k) {
    record().Stage.SetValue(static_cast<int>(k) + 1);
    hub->UpdateStage(true);
    Frames(1);
    int seen = 0;
    for (const auto& part : hub->stages[k].Builds) {
      ASSERT_TRUE(part && part->activeInHierarchy());
      bool before = false;
      if (k > 0)
        for (const auto& old : hub->stages[k - 1].Builds) before = before || same(*old, *part);
      if (!before && SeenFromTheHubsCamera(host->engine(), *part, GetParam())) ++seen;
    }
    EXPECT_GE(seen, 1) << "stage " << k + 1 << " adds nothing the hub shows";
  }
}

// Names each run after its screen, such as 540x960.
INSTANTIATE_TEST_SUITE_P(Screens, HubLayout,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{360, 640}, glm::ivec2{1280, 800}),
                         [](const auto& p) { return std::to_string(p.param.x) + "x" + std::to_string(p.param.y); });

}  // namespace
}  // namespace pursuit
