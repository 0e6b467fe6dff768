// The hub's camera flight and level preview, its people and prisoners, and the banner.
#include "engine/core/engine.h"
#include "engine/paths/bezier_path.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hub/camera_mover.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/enemy_info.h"
#include "game/hub/human_hub.h"
#include "game/hub/prison_manager.h"
#include "game/hub/prisoner.h"
#include "game/hub/set_weapon.h"
#include "game/hub/start_game.h"
#include "game/hub/upgrade_card.h"
#include "tests/game/hub/hub_fixture.h"

namespace pursuit {
namespace {

using testing::HubTest;

class PresentationTest : public HubTest {
 protected:
  CameraMover& mover() { return *hub().CameraMover; }
  void PressStart() {
    // Presses whichever start buttons the search finds, so the tests need not know where the
    // button sits.
    for (StartGame* s : host->engine().FindObjectsOfType<StartGame>()) s->StartGameButton();
  }
};

TEST_F(PresentationTest, TheStartButtonFliesTheCameraToThePreviewAndTheSetUpPanel) {
  InHub(3, [](Data& d) { d.BoostersValue.Set(0, 30); });
  PressStart();
  EXPECT_TRUE(hub().ShowUpdute);
  EXPECT_TRUE(hub().ShowSetUp);
  EXPECT_TRUE(logs.Contains("showcity"));
  // The panel must still be closed while the camera is on its way; arriving is what opens it.
  EXPECT_FALSE(hub().SetWeapon->IsActive);
  ASSERT_TRUE(FramesUntil([&] { return hub().SetWeapon->IsActive; }, 200));
  Frames(1);  // the preview starts
  const glm::vec3 hide = mover().CamPositions[static_cast<size_t>(CameraPosition::HidePos)]->transform().position();
  // The camera counts as arrived within ArriveDistance, so its position is not compared exactly.
  EXPECT_LE(glm::distance(mover().transform().position(), hide), CameraMover::ArriveDistance);
  EXPECT_FALSE(hub().HubCanvas->object().activeSelf());
  EXPECT_TRUE(mover().Image->activeSelf());
  // Level 3's preview: its pictures, and its money with the 30 % bonus.
  const LevelEnemyUI& level3 = main().EnemyUI[2];
  EXPECT_EQ(mover().bg->sprite, level3.Bg);
  EXPECT_EQ(mover().enemy->sprite, level3.Enemy);
  EnemyInfo& info = *mover().Image->GetComponent<EnemyInfo>();
  EXPECT_EQ(info.text->text, level3.name);
  EXPECT_EQ(info.rewardMoney->text, std::to_string(EnemyInfo::Reward(level3.Money, 30)));
  int stars = 0;
  for (auto& s : info.starsObject) stars += s->activeSelf();
  EXPECT_EQ(stars, level3.Stars);
}

TEST_F(PresentationTest, ACameraAlreadyNearTheVantagePointOpensThePreviewAtOnce) {
  InHub();
  const glm::vec3 hide = mover().CamPositions[static_cast<size_t>(CameraPosition::HidePos)]->transform().position();
  // Three units away is already near enough to count as arrived, so no flight is needed.
  const glm::vec3 near = hide + glm::vec3(3, 0, 0);
  mover().transform().SetPosition(near);
  PressStart();
  EXPECT_TRUE(hub().SetWeapon->IsActive) << "in the same frame";
  // An exact comparison works because the camera is not supposed to move at all.
  EXPECT_EQ(mover().transform().position(), near) << "not snapped";
}

TEST_F(PresentationTest, ThePreviewRewardCarriesTheMoneyBonus) {
  struct Case {
    int money, bonus, shown;
  };
  // The bonus is a percentage on top of the money: 150 at 30 % gives 150 + 45 = 195.
  for (const Case& c : {Case{100, 0, 100}, Case{100, 10, 110}, Case{150, 30, 195}})
    EXPECT_EQ(EnemyInfo::Reward(c.money, c.bonus), c.shown) << c.money << " at " << c.bonus << " %";
}

TEST_F(PresentationTest, TheBannerIsAskedForThreeSecondsIntoAHubVisit) {
  InHub();
  ASSERT_TRUE(FramesUntil([&] { return logs.Contains("publisher: banner advertisement shown"); }, 200));
  // Two frames to enter the hub, then the wait: 3 s of game time from its start.
  EXPECT_NEAR(engine::Time::time, 3.0 + 3 * kFrame, 2 * kFrame);
  // More than long enough for another 3 s wait, so a repeated request would be counted.
  Frames(400);
  EXPECT_EQ(logs.Count("publisher: banner advertisement shown"), 1u);
}

TEST_F(PresentationTest, ThePrisonHoldsAsManyPrisonersAsTheLevel) {
  InHub(3);
  int shown = 0;
  // The search includes inactive prisoners, and the sum then counts those that are switched on.
  for (Prisoner* p : host->engine().FindObjectsOfType<Prisoner>(true)) shown += p->object().activeSelf();
  EXPECT_EQ(shown, 3);
}

// A prison and a walker on their own, without the game around them.
class SmallHubTest : public ::testing::Test {
 protected:
  SmallHubTest() {
    engine::log::SetStderr(false);
    store = engine::KeyValueStore::OpenInMemory();
    // The store has to be current before the record is reset, so that the record works on this
    // empty in-memory store.
    engine::KeyValueStore::SetCurrent(store.get());
    SLS::Reset();
    scene = &engine.CreateScene("Hab", 13);
  }
  ~SmallHubTest() override {
    // The record is reset while the store is still current. The store pointer is then cleared
    // before the member that owns the store is destroyed, so it never points to a dead object.
    SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::log::SetStderr(true);
  }
  std::unique_ptr<engine::KeyValueStore> store;
  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

TEST_F(SmallHubTest, ALevelBeyondThePrisonersShowsAnEmptyPrison) {
  struct Case {
    int level, shown;
  };
  // The prison built here holds five. Level 5 fills it, but level 6 shows none; the number is not
  // capped at five.
  for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{6, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.level);
    // Set before the prison is built, because the manager works from the level when it starts.
    SLS::Data().Level.SetValue(c.level);
    std::vector<Prisoner*> prisoners;
    {
      engine::Engine::BuildScope build(engine);
      engine::SceneObject& prison = scene->CreateObject("Prison");
      auto& manager = prison.AddComponent<PrisonManager>();
      for (int i = 0; i < 5; ++i) {
        Prisoner& p = scene->CreateObject("prisoner", &prison.transform()).AddComponent<Prisoner>();
        p.move = false;
        manager.prisoners.emplace_back(p);
        prisoners.push_back(&p);
      }
    }
    engine.Frame(0.025f);
    int shown = 0;
    for (Prisoner* p : prisoners) shown += p->object().activeSelf();
    EXPECT_EQ(shown, c.shown);
    // With three of five shown, the first must be among them; with none shown, it must be off as
    // well.
    EXPECT_EQ(prisoners.front()->object().activeSelf(), c.shown > 0) << "the first ones first";
  }
}

TEST_F(SmallHubTest, AWalkerStartingAtTheEndTurnsBackAtOnce) {
  HumanHub* person = nullptr;
  {
    engine::Engine::BuildScope build(engine);
    engine::SceneObject& path = scene->CreateObject("Path");
    // A straight path from x = 0 to x = 10, so a share t of the way lies at x = 10t.
    auto& bezier = path.AddComponent<engine::BezierPath>(std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}}, false);
    engine::SceneObject& o = scene->CreateObject("person");
    person = &o.AddComponent<HumanHub>();
    person->path = bezier;
    person->move = false;
    person->speed = 0.1f;
  }
  engine.Frame(0.025f);
  // The checks below come before any frame, so the routine has to place and turn the walker in its
  // first step. The argument 1.0 is the far end of the path.
  person->StartRoutine(person->MoveAndRot(1.0f));
  EXPECT_NEAR(person->transform().position().x, 10, 1e-3) << "at the path's end";
  EXPECT_NEAR(person->transform().forward().x, -1, 1e-3) << "looking back along it";
  float last = person->transform().position().x;
  // 40 frames of 0.025 s are one second, in which a speed of 0.1 covers a tenth of the path, from
  // 10 to about 9.
  for (int i = 0; i < 40; ++i) engine.Frame(0.025f);
  EXPECT_LT(person->transform().position().x, last);
  EXPECT_NEAR(person->transform().position().x, 10 - 0.1f * 1.0f * 10, 0.2f) << "a tenth of the path a second";
}

TEST_F(SmallHubTest, AnUpgradeCardShowsItsValuesAndItsIconShrinksBackIntoPlace) {
  ShootButton* card = nullptr;
  engine::Image* icon = nullptr;
  engine::SceneObject* bg = nullptr;
  engine::Text* newText = nullptr;
  {
    engine::Engine::BuildScope build(engine);
    engine::SceneObject& o = scene->CreateObject("ShootButton");
    card = &o.AddComponent<ShootButton>();
    card->ShootIcons = {"shoot_0", "shoot_1"};
    engine::SceneObject& i = scene->CreateObject("Icon", &o.transform());
    // A position away from the origin, so the last check can tell that the icon came back to its
    // own place.
    i.transform().SetPosition({1, 2, 0});
    icon = &i.AddComponent<engine::Image>();
    card->icon = icon;
    bg = &scene->CreateObject("Bg", &o.transform());
    card->bg = *bg;
    // The three labels are set through their addresses, because each needs a Text object of its
    // own.
    for (auto* t : {&card->levelText, &card->busterText, &card->updateText})
      *t = &scene->CreateObject("Label", &o.transform()).AddComponent<engine::Text>();
    newText = &scene->CreateObject("New", &o.transform()).AddComponent<engine::Text>();
    card->newText = newText;
  }
  engine.Frame(0.025f);
  // The 2 is shown as level 3, the 1 picks "shoot_1" from ShootIcons, 15 becomes "+15 DMG" and 400
  // is the price text.
  card->UpduteButton(2, 1, 15, 400, true);
  EXPECT_EQ(icon->sprite, "shoot_1");
  EXPECT_EQ(card->levelText->text, "3");
  EXPECT_EQ(card->busterText->text, "+15 DMG");
  EXPECT_EQ(card->updateText->text, "400");
  // The icon is at three times its size straight after the call, before any frame has run.
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(3.0f));
  EXPECT_TRUE(bg->activeSelf());
  EXPECT_TRUE(newText->object().activeSelf());
  // 80 × 0.025 s = 2 s, after which the background goes. The 20 frames that follow give the icon
  // another 0.5 s to shrink from 3 to 1.
  for (int i = 0; i < 80; ++i) engine.Frame(0.025f);  // the 2 s entrance
  EXPECT_FALSE(bg->activeSelf());
  for (int i = 0; i < 20; ++i) engine.Frame(0.025f);
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(newText->object().activeSelf());
  // Compared with a small tolerance, since the icon moves back in floating-point steps.
  EXPECT_NEAR(glm::distance(icon->transform().position(), glm::vec3(1, 2, 0)), 0, 1e-3);
}

}  // namespace
}  // namespace pursuit
