// Every screen a new player meets, as the tour finds them (the win bot from an empty record up
// to the hub after the last level, the lose bot's continue and lose panels, the developer
// panel), at window shapes from 16:9 landscape to 9:21 portrait:
// - what is pressed or read lies inside the window (the ticker's scroll and the parked tutorial
//   hand excepted: they are outside by design);
// - while the banner shows, all of it lies above the banner;
// - everything pressed is at least a touch target, 144 reference units each way;
// - the item screen hides the win panel it follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/tour.h"
#include "engine/core/engine.h"
#include "engine/platform_ui/publisher_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "game/core/main_script.h"
#include "game/core/news_line.h"
#include "game/core/win_ui.h"
#include "game/hub/new_item_canvas.h"
#include "tests/support/game_fixture.h"

namespace pursuit::app {
namespace {

constexpr float kTouchTarget = 144;

struct Widget {
  const engine::SceneObject* object;
  engine::Rect rect;  // screen pixels
  float scale;        // of its canvas
  int order;          // of its canvas
  bool pressed;
};

bool Shown(const engine::Graphic* g) { return g && g->enabled() && g->color.a > 0.01f; }

// Where a widget is shown, pressed or read: its own rect.
std::vector<Widget> Widgets(const engine::Engine& engine) {
  std::vector<Widget> out;
  for (engine::RectTransform* r : engine.FindObjectsOfType<engine::RectTransform>()) {
    const engine::SceneObject& o = r->object();
    if (!o.activeInHierarchy() || o.destroyed()) continue;
    const engine::Canvas* canvas = r->canvas();
    if (!canvas || &canvas->object() == &o) continue;
    bool pressed = false;
    for (const auto& c : o.components()) pressed = pressed || (c->enabled() && c->WantsPointerEvents());
    const auto* text = o.GetComponent<engine::Text>();
    const bool read = Shown(text) && !text->text.empty();
    if (!pressed && !read) continue;
    out.push_back({&o, r->ScreenRect(), canvas->scaleFactor(), canvas->sortingOrder, pressed});
  }
  return out;
}

// Outside the window by design: the ticker scrolls in from beyond the right edge; the aim's
// fire control covers all the screen round the reticle.
bool Exempt(const Widget& w) {
  if (const MainScript* m = MainScript::Instance(); m && m->NewsLine && m->NewsLine->text &&
                                                    &m->NewsLine->text->object() == w.object)
    return true;
  return w.object->name == "Fire";
}

bool OnTheBanner(const Widget& w) { return w.order == engine::PublisherOverlay::BannerSortingOrder; }

std::string Describe(const Widget& w) {
  std::ostringstream s;
  s << w.object->name;
  for (const engine::SceneObject* p = w.object->parent(); p && !p->GetComponent<engine::Canvas>(); p = p->parent())
    s << " < " << p->name;
  s << " at " << w.rect.x << "," << w.rect.y << " " << w.rect.width << "x" << w.rect.height;
  return s.str();
}

class EveryScreen : public testing::GameFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    dir = std::filesystem::temp_directory_path() / "pursuit-screens-never-written";
  }
  // A host like the window's: a banner drawn, advertisements that run a little while.
  void NewHost(int level, bool dev = false) {
    GameOptions options = Options();
    options.ads = engine::AdMode::Ready;
    options.adSeconds = 0.2;
    options.startLevel = level;
    options.dev = dev;
    host.reset();
    Car::ResetRegistry();
    host = std::make_unique<GameHost>(options);
    host->pointer().screenSize = GetParam();
  }
  // Plays like a tour run and checks each screen the tour would take a picture of.
  void Walk(AutoplayMode mode, double seconds, const std::string& prefix = "") {
    Start();
    Tour tour(dir, prefix);
    Autoplay bot(mode);
    for (long long i = 0; i < static_cast<long long>(seconds * 40) && !tour.Finished(); ++i) {
      if (!tour.BeforeFrame(*host)) bot.BeforeFrame(*host);
      host->Frame(kFrame);
      if (auto file = tour.AfterFrame(*host)) Check(file->stem().string());
    }
  }

  void Check(const std::string& screen) {
    seen.insert(screen);
    const glm::vec2 size = GetParam();
    const engine::Insets covered = engine::SafeArea::Current(host->engine());
    for (const Widget& w : Widgets(host->engine())) {
      if (Exempt(w)) continue;
      const engine::Rect& r = w.rect;
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f && r.y + r.height <= size.y + 0.5f)
          << screen << ": off the window: " << Describe(w);
      if (!OnTheBanner(w)) {
        EXPECT_GE(r.y, covered.bottom - 0.5f) << screen << ": under the banner: " << Describe(w);
      }
      if (w.pressed) {
        EXPECT_TRUE(r.width / w.scale >= kTouchTarget - 0.5f && r.height / w.scale >= kTouchTarget - 0.5f)
            << screen << ": smaller than a touch target: " << Describe(w) << " (" << r.width / w.scale << " x "
            << r.height / w.scale << " units)";
      }
    }
    if (screen.starts_with("item_")) CheckWinHiddenUnderTheItemScreen(screen);
  }

  void CheckWinHiddenUnderTheItemScreen(const std::string& screen) {
    const MainScript& m = *MainScript::Instance();
    if (!m.WinUI || !m.WinUI->object().activeInHierarchy()) return;  // a hub opening
    const auto* screenCanvas = dynamic_cast<const NewItemCanvas*>(m.NewItemCanvas.Get());
    ASSERT_TRUE(screenCanvas && screenCanvas->panel);
    const auto* panelObject = screenCanvas->panel->transform().Find("Safe");
    ASSERT_TRUE(panelObject);
    const engine::Transform* panel = panelObject->Find("Panel");
    ASSERT_TRUE(panel);
    const engine::Image* image = panel->object().GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->color.a, 1.0f) << screen << ": the item screen's panel hides what lies under it";
    const engine::Rect over = panel->object().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect under = m.WinUI->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(under.x > over.x && under.y > over.y && under.x + under.width < over.x + over.width &&
                under.y + under.height < over.y + over.height)
        << screen << ": the win panel reaches out from under the item screen";
    EXPECT_GT(screenCanvas->GetComponent<engine::Canvas>()->sortingOrder,
              m.WinUI->object().GetComponentInParent<engine::Canvas>()->sortingOrder);
  }

  std::filesystem::path dir;
  std::set<std::string> seen;
};

TEST_P(EveryScreen, FitsTheWindowAboveTheBannerWithTouchTargets) {
  NewHost(0);
  Walk(AutoplayMode::Win, 2400);
  for (const char* screen : {"tutorial_1", "level02", "win", "win_triple", "item_screen", "item_opened", "hub_stage_2",
                             "settings", "about", "new_stage", "level_preview", "advertisement", "hub_late"})
    EXPECT_TRUE(seen.contains(screen)) << "never reached " << screen;
  // The continue offer and the lose panel, then the developer panel over a level.
  NewHost(2);
  Walk(AutoplayMode::Lose, 240);
  EXPECT_TRUE(seen.contains("continue") && seen.contains("lose"));
  NewHost(2, true);
  SLS::Data().TutorDone.SetValue(1);
  Walk(AutoplayMode::Win, 8, "dev_");
  EXPECT_TRUE(seen.contains("dev_level02"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryScreen,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1070, 700}, glm::ivec2{1280, 800},
                                           glm::ivec2{540, 960}, glm::ivec2{360, 800}),
                         [](const auto& p) { return std::to_string(p.param.x) + "x" + std::to_string(p.param.y); });

}  // namespace
}  // namespace pursuit::app
