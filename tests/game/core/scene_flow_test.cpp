/*
 * Drives a whole game host frame by frame and checks how it moves between the main scene, the hub
 * and the levels. The stored record decides where a game opens, so tests fill it before the start,
 * then send requests to LevelLoader and wait a bounded number of frames for the scene to appear. A
 * request takes effect in two steps: the old scene, the level counter, the cover and the time
 * scale change during the call, while the new scene arrives in a later frame. Other tests check
 * what hangs on a scene change, such as music, news, button locks and faded widgets. The last test
 * runs two hosts in one process, because they share the record through static access.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "content/scenes.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/core/fade.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/core/news_line.h"
#include "content/levels.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// Loads are not finished when the call returns, so the tests pair each request with In, polled
// over a few frames.
class SceneFlowTest : public testing::GameFixture {
 protected:
  LevelLoader& loader() { return *MainScript::Instance()->LevelLoader; }
  bool In(const std::string& scene) { return host->PlayScene() == scene; }
  // The scene that opens depends on the record: level 1 while the tutorial is not done, the hub
  // afterwards. Whatever the test needs in the record must be set before this call.
  void StartIn(const std::string& scene) {
    Start();
    ASSERT_TRUE(FramesUntil([&] { return In(scene); }, 10)) << "still in '" << host->PlayScene() << "'";
  }
  // Returns null as long as no button of that name is found, which ClickPlay uses to wait for the
  // play button.
  engine::Button* ShownButton(const std::string& name) {
    for (engine::Button* b : host->engine().FindObjectsOfType<engine::Button>())
      if (b->object().name == name) return b;
    return nullptr;
  }
  // Press and release are both queued before the one frame that handles them, at the centre of the
  // button's present place on the screen.
  void Tap(engine::Button& b) {
    glm::vec2 at = b.GetComponent<engine::RectTransform>()->ScreenRect().center();
    host->pointer().Press(at);
    host->pointer().Release(at);
    Frames(1);
  }
  // The start button flies the camera to the level's preview, where the play button is.
  void ClickPlay() {
    engine::Button* start = ShownButton("StartButton");
    ASSERT_NE(start, nullptr);
    Tap(*start);
    // The camera needs time to reach the preview; 200 frames are 5 s at 40 frames a second.
    ASSERT_TRUE(FramesUntil([&] { return ShownButton("PlayButton") != nullptr; }, 200));
    Tap(*ShownButton("PlayButton"));
  }
};

// No button, not even the tank: the tutorial's steps open them one at a time.
TEST_F(SceneFlowTest, FirstRunOpensLevelOneWithNoButtonOffered) {
  StartIn("Level1");
  EXPECT_EQ(record().Level.Value(), 1);
  EXPECT_EQ(loader().currentLevel, 1);
  EXPECT_FALSE(loader().inHab);
  Frames(1);
  EXPECT_EQ(GameScript::Instance()->BtnsActive, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_EQ(engine::Time::targetFrameRate, 40);
  EXPECT_TRUE(logs.Contains("1 Loaded race"));
  EXPECT_TRUE(MainScript::Instance()->RestartBtn->activeSelf());
}

TEST_F(SceneFlowTest, FinishedTutorialOpensTheHubAndPlayLoadsTheLevel) {
  record().TutorDone.SetValue(1);
  record().Level.SetValue(4);
  StartIn("Hab");
  EXPECT_TRUE(loader().inHab);
  // 0 means that no level is loaded. The level to play next stays in the record, here 4.
  EXPECT_EQ(loader().currentLevel, 0);
  EXPECT_TRUE(logs.Contains("start hub 4"));
  EXPECT_FALSE(MainScript::Instance()->RestartBtn->activeSelf());

  ClickPlay();
  // The flag drops with the tap itself, before the level's scene is there.
  EXPECT_FALSE(loader().inHab);
  ASSERT_TRUE(FramesUntil([&] { return In("Level4"); }, 5));
  Frames(1);
  EXPECT_EQ(host->scenes().GetSceneByName("Hab"), nullptr);
  // A level started after the tutorial keeps what it offers.
  EXPECT_EQ(GameScript::Instance()->BtnsActive, content::Level(4).buttons);
}

TEST_F(SceneFlowTest, WinningAdvancesAndWrapsAfterTheLastLevel) {
  record().TutorDone.SetValue(1);
  StartIn("Hab");
  struct Case {
    int level;
    int next;
    bool wraps;
  } cases[] = {{3, 4, false}, {12, 1, true}};
  // Two wins: one in the middle, 3 to 4, and one in the last level, where 12 is followed by 1
  // instead of 13.
  for (const Case& c : cases) {
    record().Level.SetValue(c.level);
    logs.Clear();
    loader().LoadLevel(c.level);
    ASSERT_TRUE(FramesUntil([&] { return In(content::LevelSceneName(c.level)); }, 5));
    // The first argument tells whether the level was won; with false the counter stays as it is.
    loader().LoadHab(true, true);
    // Checked before another frame runs, so the counter has to move during the call and not when
    // the hub arrives.
    EXPECT_EQ(record().Level.Value(), c.next);
    EXPECT_EQ(logs.Contains("resetLevel"), c.wraps);
    EXPECT_EQ(host->scenes().GetSceneByBuildIndex(c.level), nullptr) << "unloaded at once";
    ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 5));
  }
}

TEST_F(SceneFlowTest, ManualRestartReloadsTheSameLevel) {
  record().TutorDone.SetValue(1);
  record().Level.SetValue(5);
  Start();
  Frames(2);
  loader().LoadLevel(5);
  ASSERT_TRUE(FramesUntil([&] { return In("Level5"); }, 5));
  Frames(1);
  // Kept only to compare addresses. The restart unloads the scene that owns this object, so it
  // must not be read through afterwards.
  GameScript* first = GameScript::Instance();

  loader().LoadLevel(LevelLoader::ManualRestart);
  // The old level goes during the call, so two copies of it never stand side by side; the new one
  // comes with the next frame.
  EXPECT_EQ(host->scenes().GetSceneByBuildIndex(5), nullptr);
  Frames(1);
  ASSERT_TRUE(In("Level5"));
  EXPECT_EQ(host->scenes().sceneCount(), 2) << "the main scene and one level 5";
  EXPECT_NE(GameScript::Instance(), first);
  EXPECT_EQ(record().Level.Value(), 5);
  EXPECT_EQ(loader().currentLevel, 5);
}

TEST_F(SceneFlowTest, RefusedLoadsChangeNothingAndSayWhy) {
  struct Case {
    bool inLevel;  // in level 2, else in the hub
    int request;
    const char* says;
  } cases[] = {
      {false, -1, "LoadLevel(-1): no level is loaded to reload"},
      {false, LevelLoader::ManualRestart, "LoadLevel(-2): no level is loaded to reload"},
      {true, 0, "LoadLevel(0): the main scene is no level to load"},
      {false, 0, "LoadLevel(0): the main scene is no level to load"},
      {true, 13, "LoadLevel(13): there is no such level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // The old game is torn down before the next is built, so that the two never overlap and each
    // case starts from its own record.
    host.reset();
    host = std::make_unique<GameHost>(Options());
    record().TutorDone.SetValue(1);
    record().Level.SetValue(2);
    StartIn("Hab");
    const char* scene = "Hab";
    if (c.inLevel) {
      scene = "Level2";
      loader().LoadLevel(2);
      ASSERT_TRUE(FramesUntil([&] { return In(scene); }, 5));
    }
    logs.Clear();
    loader().LoadLevel(c.request);
    // Gives a load that was wrongly accepted the time to show itself.
    Frames(2);
    EXPECT_TRUE(In(scene));
    EXPECT_EQ(host->scenes().sceneCount(), 2);
    // Scene 0 holds MainScript, so loading it again would leave two of them.
    EXPECT_EQ(host->engine().FindObjectsOfType<MainScript>().size(), 1u);
    EXPECT_TRUE(logs.Contains(c.says));
    // This message belongs to the two reload requests made in the hub. The requests for 0 and 13
    // are refused for other reasons and must not log it.
    EXPECT_EQ(logs.Contains("no level is loaded"), !c.inLevel && c.request < 0);
    EXPECT_EQ(record().Level.Value(), 2);
  }
}

TEST_F(SceneFlowTest, AStoredLevelThatIsNoLevelStartsOverAtOne) {
  // Covers both neighbours of the valid range 1 to 12, values far outside it, and the two ends of
  // int, where stepping the number up or down would overflow.
  for (int stored : {0, -3, 13, 99, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(stored);
    host.reset();
    host = std::make_unique<GameHost>(GameOptions{});
    record().Level.SetValue(stored);
    StartIn("Level1");
    EXPECT_EQ(record().Level.Value(), 1);
    loader().LoadLevel(13);  // the hub's build index is no level either
    Frames(2);
    EXPECT_TRUE(In("Level1"));
    EXPECT_EQ(host->scenes().sceneCount(), 2);
  }
}

TEST_F(SceneFlowTest, RequestsWhileALoadIsPendingAreIgnored) {
  record().TutorDone.SetValue(1);
  record().Level.SetValue(3);
  StartIn("Hab");
  engine::Time::timeScale = 0;  // a frozen chase is unfrozen by the load
  // This first request is the only one that counts until its scene has loaded.
  loader().LoadLevel(3);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  loader().LoadLevel(3);
  // Had this been accepted, the counter would already stand at 4 and the hub trip below would take
  // it to 5.
  loader().LoadHab(true, true);
  Frames(1);
  EXPECT_EQ(host->scenes().sceneCount(), 2);
  EXPECT_TRUE(MainScript::Instance()->RestartBtn->activeSelf());

  // Two taps on the way to the hub, one frame apart: one hub, one step of the counter.
  loader().LoadHab(true, true);
  EXPECT_FALSE(MainScript::Instance()->RestartBtn->activeSelf());
  EXPECT_TRUE(MainScript::Instance()->FadeOnLoad->IsActive);
  EXPECT_EQ(MainScript::Instance()->FadeOnLoad->CoverAlpha(), 1.0f);
  Frames(1);
  // A second win for the same level. The final value of 4, one step up from 3, shows that only the
  // first request moved the counter.
  loader().LoadHab(true, true);
  loader().LoadLevel(LevelLoader::ManualRestart);
  Frames(2);
  EXPECT_TRUE(In("Hab"));
  EXPECT_EQ(host->scenes().sceneCount(), 2);
  EXPECT_EQ(record().Level.Value(), 4);
}

TEST_F(SceneFlowTest, LeavingALevelForTheHubKeepsTheLevelCounter) {
  StartIn("Level1");
  // Leaving without a win: the first argument is false, so level 1 remains the next one to play.
  loader().LoadHab(false, true);
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 5));
  EXPECT_EQ(loader().currentLevel, 0);
  EXPECT_EQ(record().Level.Value(), 1);
  EXPECT_EQ(host->scenes().sceneCount(), 2);
}

TEST_F(SceneFlowTest, QualityFollowsTheAndroidSdkLevel) {
  struct Case {
    std::optional<int> sdk;
    // Levels 29 and 30 get the lowest quality, while 31 and a platform without an SDK level stay
    // at 2.
    int quality;
  } cases[] = {{std::nullopt, 2}, {30, 0}, {29, 0}, {31, 2}};
  for (const Case& c : cases) {
    host.reset();
    // Set while no game exists, so that the new host finds the value from its first moment.
    engine::PlatformInfo::OverrideAndroidSdkLevel(c.sdk);
    host = std::make_unique<GameHost>(GameOptions{});
    // Starting from 2 makes a result of 0 the work of the game's start and not a leftover of the
    // case before.
    engine::Time::qualityLevel = 2;
    Start();
    Frames(1);
    EXPECT_EQ(engine::Time::qualityLevel, c.quality) << (c.sdk ? *c.sdk : -1);
  }
}

TEST_F(SceneFlowTest, LockLabelsShowForButtonsTheLevelDoesNotOffer) {
  StartIn("Level1");
  MainScript& m = *MainScript::Instance();
  engine::SceneObject& holder = host->engine().CreateObject("Locks");
  // The labels are replaced by plain texts made here, so the outcome depends only on
  // CheckBtnLevelText and not on how the scene set its own labels.
  for (auto& label : m.btnsThirdChild) {
    label = holder.scene().CreateObject("Lock", &holder.transform()).AddComponent<engine::Text>();
    label->object().SetActive(true);
  }
  // Starts hidden, unlike the others. Button 3 is not offered below, so a call that treated it
  // like button 1 would show this label.
  m.btnsThirdChild[3]->object().SetActive(false);
  GameScript& g = *GameScript::Instance();
  g.BtnsActive = {true, false, true, false};
  g.CheckBtnLevelText();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(m.btnsThirdChild[i]->object().activeSelf()) << "no lock while the tutorial opens the buttons";
  record().TutorDone.SetValue(1);
  // The same flags now give another result: only button 1 is both closed and subject to a lock, so
  // only its label appears.
  g.CheckBtnLevelText();
  EXPECT_FALSE(m.btnsThirdChild[0]->object().activeSelf());
  EXPECT_TRUE(m.btnsThirdChild[1]->object().activeSelf());
  EXPECT_FALSE(m.btnsThirdChild[2]->object().activeSelf());
  EXPECT_FALSE(m.btnsThirdChild[3]->object().activeSelf()) << "button 3's lock is never touched";
}

TEST_F(SceneFlowTest, HideUIonWINSetsTheAlphaOfEveryWidgetAndKeepsColours) {
  StartIn("Level1");
  Frames(1);
  MainScript& m = *MainScript::Instance();
  GameScript& g = *GameScript::Instance();
  g.HideUIonWIN(0);
  for (auto& w : m.offUIonWIN)
    for (engine::Graphic* gr : w->GetComponentsInChildren<engine::Graphic>(true)) {
      // The search includes inactive objects, but the alpha is only checked on those that are
      // shown.
      if (!gr->object().activeInHierarchy()) continue;
      EXPECT_EQ(gr->color.a, 0.0f) << gr->object().name;
    }
  // Taken after the fade to 0. The alphas differ by then, so the comparison below sets both to 0
  // and looks at red, green and blue alone.
  engine::Color before = m.RestartBtn->GetComponent<engine::Graphic>()->color;
  g.HideUIonWIN(1);
  engine::Color after = m.RestartBtn->GetComponent<engine::Graphic>()->color;
  EXPECT_EQ(after.a, 1.0f);
  EXPECT_EQ((engine::Color{after.r, after.g, after.b, 0}), (engine::Color{before.r, before.g, before.b, 0}));
}

TEST_F(SceneFlowTest, TheWidgetsFadedOnAWinLookAtEveryLevelStartAsBuilt) {
  Start();
  Frames(1);  // the main scene is built; no level has started yet
  MainScript& m = *MainScript::Instance();
  // Names are kept beside the colours so that a mismatch tells which widget differs.
  auto colours = [&] {
    std::vector<std::pair<std::string, engine::Color>> out;
    for (auto& w : m.offUIonWIN)
      for (engine::Graphic* g : w->GetComponentsInChildren<engine::Graphic>(true))
        out.emplace_back(g->object().name, g->color);
    return out;
  };
  // Taken before any level starts, since a level start is what has to bring these colours back.
  const auto built = colours();
  ASSERT_GE(built.size(), 3u) << "the news strip, its label and the restart button";
  ASSERT_TRUE(FramesUntil([&] { return In("Level1"); }, 5));
  Frames(1);
  EXPECT_EQ(colours(), built) << "level 1";
  // Leaves the widgets transparent as a win does, so level 2 can match only if its start restores
  // them.
  GameScript::Instance()->HideUIonWIN(0);
  loader().LoadLevel(2);
  ASSERT_TRUE(FramesUntil([&] { return In("Level2"); }, 5));
  Frames(1);
  EXPECT_EQ(colours(), built) << "level 2, after a win faded them";
}

TEST_F(SceneFlowTest, TheBlackCoverHidesTheLoadAndFadesOut) {
  // Past the tutorial, whose first stop takes over from the cover.
  record().TutorDone.SetValue(1);
  StartIn("Hab");
  Fade& fade = *MainScript::Instance()->FadeOnLoad;
  loader().LoadLevel(1);
  EXPECT_TRUE(fade.IsActive);
  EXPECT_EQ(fade.CoverAlpha(), 1.0f);
  ASSERT_TRUE(FramesUntil([&] { return In("Level1"); }, 5));  // level loaded: the fade out starts
  int frames = 0;
  // The limit keeps a cover that never ends from hanging the test.
  while (fade.IsActive && frames < 1000) {
    Frames(1);
    ++frames;
  }
  // The scene's cover: a 0.1 s hold, then 0.4 s of steps, one per frame.
  EXPECT_NEAR(frames, 4 + 16, 3);
  EXPECT_FALSE(fade.object().activeSelf());
}

TEST_F(SceneFlowTest, MusicFollowsTheHubAndTheLevels) {
  record().TutorDone.SetValue(1);
  StartIn("Hab");
  Frames(1);
  MusicManager& music = *MusicManager::Instance();
  // Playing alone is not enough: the clip must also come from the list for the current place.
  auto playingFrom = [&](const auto& list) {
    const auto& clip = music.AudioSource->clip;
    return music.AudioSource->isPlaying() && std::find(list.begin(), list.end(), clip) != list.end();
  };
  EXPECT_EQ(music.MusicMode(), MusicMode::Hub);
  EXPECT_TRUE(playingFrom(music.hub));

  loader().LoadLevel(2);
  ASSERT_TRUE(FramesUntil([&] { return In("Level2"); }, 5));
  EXPECT_EQ(music.MusicMode(), MusicMode::Level);
  EXPECT_TRUE(playingFrom(music.level));
  auto track = music.AudioSource->clip;
  double position = music.AudioSource->time();

  // From one level to the next the track goes on.
  loader().LoadLevel(3);
  ASSERT_TRUE(FramesUntil([&] { return In("Level3"); }, 5));
  EXPECT_EQ(music.AudioSource->clip, track);
  // The same clip at a later position means that the track was neither changed nor started again.
  EXPECT_GT(music.AudioSource->time(), position);

  // The setting acts at once, as no frame runs before the check.
  record().MusicEnabled.SetValue(false);
  EXPECT_FALSE(music.AudioSource->isPlaying());
}

TEST_F(SceneFlowTest, TheTickerGetsTheLevelsNewsAtLevelStart) {
  StartIn("Level1");
  NewsLine& news = *MainScript::Instance()->NewsLine;
  EXPECT_TRUE(news.object().activeSelf());
  EXPECT_EQ(news.text->text, content::Level(1).news);
  // The strip starts half its own width plus 1080 to the right of its anchor. One 600 wide would
  // start at 300 + 1080 = 1380.
  EXPECT_NEAR(news.rect->anchoredPosition.x, news.rect->rect().width / 2 + 1080, 0.01f);
}

}  // namespace
}  // namespace pursuit

namespace pursuit {
namespace {

// The catalogue aliases the record's chosen actions; a second game in the same process drops
// that record, and the first game's quit must neither touch the freed array nor crash.
TEST(TwoGames, AGameQuittingAfterAnotherTookTheRecordLeavesItAlone) {
  // There is no fixture here, so the test sets up its own log sink and silences stderr itself.
  engine::log::MemorySink logs;
  engine::log::SetStderr(false);
  GameOptions options;
  options.ads = engine::AdMode::Instant;
  // Held by pointer so that the test decides when each game ends; the first must go while the
  // second is still running.
  auto first = std::make_unique<GameHost>(options);
  first->Start();
  for (int i = 0; i < 10; ++i) first->Frame(1.0f / 40);
  // Built while the first game is alive, which is what takes the record away from it.
  auto second = std::make_unique<GameHost>(options);
  second->Start();
  for (int i = 0; i < 10; ++i) second->Frame(1.0f / 40);
  first.reset();
  // Further frames after the first game's end let the second one use the shared record and stumble
  // if it was damaged.
  for (int i = 0; i < 10; ++i) second->Frame(1.0f / 40);
  EXPECT_EQ(SLS::Data().ActiveActions.Values().size(), 4u);
  second.reset();
  // The switch holds for the whole process, so it is turned back on for the tests that follow.
  engine::log::SetStderr(true);
}

}  // namespace
}  // namespace pursuit
