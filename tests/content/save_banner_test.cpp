#include "content/save_banner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "content/host/game_queries.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit::content {
namespace {

class SaveBannerTest : public testing::GameFixture {};

// A write fails before the game is built: the game plays on from memory, and the banner says
// so over every scene, the way the window updates it each frame; the first load, which
// unloads every scene, only has it built again.
TEST_F(SaveBannerTest, AStoreThatStoppedSavingShowsTheBannerOverEveryScene) {
  record().TutorDone.SetValue(1);
  SaveBanner banner;
  banner.Update(host->engine(), host->store().Saving());
  EXPECT_EQ(banner.Shown(), nullptr) << "none while the store saves";

  ASSERT_EQ(sqlite3_exec(host->store().Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
  logs.Clear();
  record().Money.SetValue(record().Money.Value() + 50);
  const int money = record().Money.Value();
  ASSERT_FALSE(host->store().Saving());
  banner.Update(host->engine(), host->store().Saving());
  ASSERT_NE(banner.Shown(), nullptr);
  const auto* text = banner.Shown()->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, SaveBanner::Message);
  EXPECT_GT(banner.Shown()->GetComponent<engine::Canvas>()->sortingOrder, 100) << "over the game's canvases";

  Start();
  auto frameUntil = [&](auto condition) {
    return FramesUntil([&] {
      banner.Update(host->engine(), host->store().Saving());
      EXPECT_NE(banner.Shown(), nullptr);
      return condition();
    }, 20);
  };
  ASSERT_TRUE(frameUntil([&] { return GameQueries(*host).Play().kind == SceneKind::Hub; }));
  MainScript::Instance()->LevelLoader->LoadLevel(3);
  ASSERT_TRUE(frameUntil([&] { return GameQueries(*host).Play().level == 3; }));
  EXPECT_EQ(record().Money.Value(), money) << "the game plays on from memory";
  EXPECT_EQ(std::count_if(logs.Lines().begin(), logs.Lines().end(),
                          [](const std::string& l) { return l.find("will not be saved") != std::string::npos; }),
            1) << "said once";
}

}  // namespace
}  // namespace pursuit::content
