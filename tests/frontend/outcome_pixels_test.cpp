// The game's own screens drawn into a real GL context: after a lost chase the black cover
// fades in and stays, and the lose panel with its way back is drawn over it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/host/game_host.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/core/continue_ui.h"
#include "game/core/fade.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/vehicles/car.h"
#include "tests/frontend/gl_fixture.h"

namespace frontend {
namespace {

class OutcomePixels : public testing::GlFixture<540, 960> {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine::log::SetStderr(false);
    pursuit::Car::ResetRegistry();
    pursuit::content::RegisterMeshes();
    pursuit::content::RegisterIcons();
    pursuit::GameOptions options;
    options.ads = engine::AdMode::Instant;
    options.startLevel = 2;
    host = std::make_unique<pursuit::GameHost>(options);
    host->pointer().screenSize = kSize;
    pursuit::SLS::Data().TutorDone.SetValue(1);
    pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
    host->Start();
  }
  void TearDown() override {
    host.reset();
    pursuit::Car::ResetRegistry();
    engine::log::SetStderr(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->Frame(1.0f / 40);
  }
  glm::ivec3 At(const std::vector<uint8_t>& px, glm::vec2 p) {  // p from the bottom left
    const size_t i = (static_cast<size_t>(kSize.y - 1 - static_cast<int>(p.y)) * kSize.x + static_cast<size_t>(p.x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  std::unique_ptr<pursuit::GameHost> host;
};

glm::ivec3 Bytes(engine::Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
  const glm::ivec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(OutcomePixels, TheLosePanelsButtonIsDrawnOverTheCoverThatFadesInAfterALoss) {
  Frames(20);
  ASSERT_EQ(host->PlayScene(), "Level2");
  pursuit::MainScript& main = *pursuit::MainScript::Instance();
  // The lose timer ran out and the continue offer was declined.
  main.ContinueUI->Show();
  main.ContinueUI->NoThanks();
  Frames(4 * 40);
  ASSERT_TRUE(main.FadeOnLoad->IsActive);
  ASSERT_EQ(main.FadeOnLoad->CoverAlpha(), 1.0f) << "the cover has faded in and stays";
  ASSERT_TRUE(main.LoseUI->IsActive);

  renderer_->Draw(host->engine(), kSize, Look{});
  const std::vector<uint8_t> px = Renderer::ReadPixels(kSize);
  const engine::Transform* toHub = main.LoseUI->transform().Find("ToHub");
  ASSERT_TRUE(toHub);
  const engine::Rect button = toHub->object().GetComponent<engine::RectTransform>()->ScreenRect();
  // Inside the button's left end, clear of its label and its rounded corners.
  EXPECT_TRUE(Near(At(px, {button.x + 16, button.center().y}), Bytes(pursuit::content::palette::Accent)))
      << "the way back shows";
  const engine::Rect panel = main.LoseUI->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(At(px, {panel.x + 8, panel.center().y}), Bytes(pursuit::content::palette::Panel))) << "on its panel";
  EXPECT_TRUE(Near(At(px, {8, 8}), {0, 0, 0})) << "and the cover over the chase around it";
}

}  // namespace
}  // namespace frontend
