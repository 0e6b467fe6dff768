// The helicopter: its states by distance, its bursts, its fly-off and second call, its climb
// over obstacles, and the rotor's sound.
#include <functional>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_manager.h"
#include "game/actions/helicopter.h"
#include "game/record/data.h"
#include "game/util/game_layers.h"
#include "tests/game/actions/units_fixture.h"

namespace pursuit {
namespace {

using testing::UnitsTest;

// Each test starts with a robber at (0, 1, 0) and a helicopter already bound to him, with its
// model switched off. Tests then place the helicopter by distance or bring it in with CallOn.
class HelicopterTest : public UnitsTest {
 protected:
  void SetUp() override {
    robber = &Robber({0, 1, 0});
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Helicopter");
    heli = &o.AddComponent<Helicopter>();
    Connect(*heli);
    engine::SceneObject& model = level->CreateObject("Model", &o.transform());
    heli->model = model;
    heli->bulletOut = level->CreateObject("Muzzle", &model.transform());
    heli->offsetX = 0;
    heli->car = robber;
    // The model starts hidden, so a test that finds it active after CallOn knows the call showed
    // it.
    model.SetActive(false);
  }
  // At distance d from the robber along x, at its height.
  void PlaceAt(float d) { heli->transform().SetPosition(robber->transform().position() + glm::vec3(d, 0, 0)); }
  // A sound manager whose every effect is a looping clip; it plays under an audio system.
  SoundManager& Sounds() {
    engine::SceneObject& so = level->CreateObject("SoundManager");
    SoundManager& sounds = so.AddComponent<SoundManager>();
    // There is one source for each sound number, so Clips can be indexed by any SoundCollection
    // value.
    for (int i = 0; i < SoundCollectionCount; ++i) {
      auto& source = level->CreateObject("effect", &so.transform()).AddComponent<engine::AudioSource>();
      source.clip = std::make_shared<const engine::AudioClip>("effect", 1, std::vector<float>(24000, 0.1f));
      // A looping clip does not run out by itself, so when a test finds it no longer playing,
      // something must have stopped it.
      source.loop = true;
      sounds.Clips[i] = source;
    }
    return sounds;
  }

  RobberCar* robber = nullptr;
  Helicopter* heli = nullptr;
};

TEST_F(HelicopterTest, TheStateFollowsTheDistance) {
  struct Case {
    HelicopterState from;
    float d;
    HelicopterState to;
  };
  // Fire begins strictly between 8 and 15: at exactly 8 or 15 a following helicopter goes on
  // following. Closer than 8 gives end, even from goaway or hide, while those two states ignore
  // the greater distances tried here, so a departing helicopter is not drawn back to fire at 10 or
  // 20.
  const Case cases[] = {
      {HelicopterState::Follow, 10, HelicopterState::fire},   {HelicopterState::fire, 20, HelicopterState::Follow},
      {HelicopterState::end, 12, HelicopterState::fire},      {HelicopterState::fire, 5, HelicopterState::end},
      {HelicopterState::goaway, 5, HelicopterState::end},     {HelicopterState::hide, 7.9f, HelicopterState::end},
      {HelicopterState::hide, 10, HelicopterState::hide},     {HelicopterState::goaway, 20, HelicopterState::goaway},
      {HelicopterState::Follow, 8, HelicopterState::Follow},  {HelicopterState::Follow, 15, HelicopterState::Follow},
  };
  Frames(1);
  // One helicopter serves all the cases, so each sets both the state and the position afresh and
  // depends on nothing the case before left behind.
  for (const Case& c : cases) {
    heli->SetState(c.from);
    PlaceAt(c.d);
    // The height is matched to where it already stands, so the placement leaves no difference in
    // height to make up.
    heli->height = heli->transform().position().y;
    heli->Update();
    EXPECT_EQ(heli->State(), c.to) << Name(c.from) << " at " << c.d;
  }
}

TEST_F(HelicopterTest, ABurstHurtsByDistance) {
  heli->damagePerDist = 0.5f;
  heli->DamageOut = 2;
  // With these settings the values fit 2 * (10 - 0.5 * (d - 1)), held between 1 and 20. At 5 that
  // is 2 * 8 = 16; at 0.5 it would be 20.5 and is held at 20; at 25 it would be -4 and is held at
  // 1.
  const std::pair<float, float> table[] = {{0.5f, 20}, {1, 20}, {5, 16}, {25, 1}};
  for (auto [d, factor] : table) EXPECT_FLOAT_EQ(heli->BurstDamage(d), factor) << d;
  PlaceAt(5);
  heli->GiveDamage();
  // The burst at distance 5 takes the 16 from the table off a health of 100.
  EXPECT_FLOAT_EQ(robber->Health, 84);
}

TEST_F(HelicopterTest, AtFireRangeItTurnsSidewaysAndFiresEveryShootTimer) {
  units->bullet = &Marker("Bullet");
  heli->damagePerDist = 1;
  heli->offsetX = 10;
  Frames(1);
  heli->CallOn();
  PlaceAt(10);
  heli->height = heli->transform().position().y;
  Seconds(2.4f);  // the first burst comes 0.5 s + shootTimer after it entered the scene
  EXPECT_EQ(heli->State(), HelicopterState::fire);
  EXPECT_EQ(Count("Bullet"), 0);
  // No bullet at 2.4 s and one at 2.6 s pins the first burst between the two.
  Seconds(0.2f);
  EXPECT_EQ(Count("Bullet"), 1);
  EXPECT_LT(robber->Health, 100);
  glm::quat turned = heli->model->transform().localRotation();
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(turned, engine::Euler(0, 45, 0))), 1, 1e-4f);
}

TEST_F(HelicopterTest, AtACaughtRobberItFiresNoMoreAndItsBurstFallsSilent) {
  engine::AudioSystem audio{engine};
  engine::AudioSource& burst = *Sounds().Clips[static_cast<int>(SoundCollection::BURST_SHOOT_LOOP)];
  units->bullet = &Marker("Bullet");
  // A long life keeps it from flying off during the nearly nine seconds this test runs, which
  // would silence it for another reason.
  heli->lifeTime = 60;
  heli->offsetX = 10;
  Frames(1);
  heli->CallOn();
  PlaceAt(10);
  heli->height = heli->transform().position().y;
  Seconds(2.6f);
  ASSERT_EQ(heli->State(), HelicopterState::fire);
  // The burst must be seen firing and sounding first, or the silence checked below would prove
  // nothing.
  ASSERT_EQ(Count("Bullet"), 1);
  ASSERT_TRUE(burst.isPlaying());
  robber->OnWin();
  Frames(1);
  EXPECT_FALSE(burst.isPlaying());
  // Out of range and back: at fire range again, still silent.
  PlaceAt(20);
  Frames(1);
  PlaceAt(10);
  // Six seconds is well over the 2.6 s that sufficed for the first burst, so a helicopter still
  // willing to fire would have done so.
  Seconds(6);
  EXPECT_EQ(heli->State(), HelicopterState::fire);
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(Count("Bullet"), 1);
}

TEST_F(HelicopterTest, SettingTheSameStateWritesNothing) {
  // The sink is made before the first change, so it holds that change's line; the total of one
  // shows that the repeat logged nothing under any other wording either.
  engine::log::MemorySink logs;
  heli->SetState(HelicopterState::fire);
  heli->SetState(HelicopterState::fire);
  EXPECT_EQ(CountLines(logs, "HelicopterState fire"), 1);
  EXPECT_EQ(logs.Lines().size(), 1u);
}

TEST_F(HelicopterTest, AfterItsLifeTimeItFliesOffAndHidesAndASecondCallDoesNotPutThatOff) {
  heli->lifeTime = 2;
  heli->offsetX = 10;
  heli->startPos = {20, 5, 0};
  Frames(1);
  heli->CallOn();
  EXPECT_TRUE(heli->model->activeSelf());
  Seconds(1);
  heli->CallOn();
  // The start offset is taken from the robber: (0, 1, 0) + (20, 5, 0) = (20, 6, 0).
  EXPECT_NEAR(glm::distance(heli->transform().position(), glm::vec3(20, 6, 0)), 0, 1e-4f) << "back at the start offset";
  // This makes 2.05 s since the first call but only 1.05 s since the second. Had the second call
  // restarted the two-second life, it would not be leaving yet.
  Seconds(1.05f);
  EXPECT_EQ(heli->State(), HelicopterState::goaway) << "two seconds after the first call";
  Seconds(10);
  EXPECT_EQ(heli->State(), HelicopterState::hide);
  EXPECT_FALSE(heli->model->activeSelf());
  glm::vec3 p = heli->transform().position();
  // It hides only once well away from the robber, having left towards negative x and z although it
  // was called in at positive x.
  EXPECT_GT(glm::distance(p, robber->transform().position()), 30);
  EXPECT_LT(p.x, 0);
  EXPECT_LT(p.z, 0);
}

// The ground is seen by its layer's number, whatever names the engine holds: before the game
// names its layers, once it has, and after the names are reset, in one process.
TEST_F(HelicopterTest, ItClimbsHalfAUnitAFrameOverAnObstacleAndSinksBackWhenClear) {
  heli->SetState(HelicopterState::hide);
  PlaceAt(20);
  const auto nameNothing = [] {};
  const auto nameAsTheGameDoes = [] {
    for (const GameLayers::Named& l : GameLayers::Names) engine::Layers::SetName(l.layer, l.name);
  };
  const auto resetNames = [] { engine::Layers::Reset(); };
  const std::pair<const char*, std::function<void()>> phases[] = {
      {"no layer named yet", nameNothing}, {"layers named", nameAsTheGameDoes}, {"names reset", resetNames}};
  for (const auto& [phase, name] : phases) {
    name();
    engine::SceneObject& wall = level->CreateObject("Wall");
    wall.SetLayer(GameLayers::Ground);
    // The wall stands 20 units ahead along z, level with the helicopter and apart from it, so the
    // climb answers something seen ahead and not a contact.
    wall.transform().SetPosition(heli->transform().position() + glm::vec3(0, 0, 20));
    wall.AddComponent<engine::BoxCollider>().size = {10, 10, 1};
    // Four frames at half a unit each give the offset of 2.
    Frames(4);
    EXPECT_FLOAT_EQ(heli->offsetHeight, 2) << phase;
    engine.Destroy(wall);
    Frames(1);
    // At the climb's rate, sinking from 2 takes four frames; the frames to spare would show an
    // offset that ran on below zero. Ending at 0 also gives the next phase the same start.
    Frames(6);
    EXPECT_FLOAT_EQ(heli->offsetHeight, 0) << phase << ": never below nought";
  }
}

TEST_F(HelicopterTest, TheRotorFallsSilentWhenItHidesAndWhenItsLevelGoes) {
  engine::AudioSystem audio{engine};
  engine::AudioSource& rotor = *Sounds().Clips[static_cast<int>(SoundCollection::HELICOPTER)];
  heli->lifeTime = 0.5f;
  heli->startPos = {40, 0, 0};
  Frames(1);
  heli->CallOn();
  EXPECT_TRUE(rotor.isPlaying());
  // Time for the half second of life and for the flight out of range, after which it hides.
  Seconds(12);
  ASSERT_EQ(heli->State(), HelicopterState::hide);
  EXPECT_FALSE(rotor.isPlaying());
  heli->CallOn();
  EXPECT_TRUE(rotor.isPlaying());
  // The second call has the rotor sounding again, so this destroys the helicopter in mid-flight,
  // without its passing through hide.
  engine.Destroy(heli->object());
  Frames(1);
  EXPECT_FALSE(rotor.isPlaying());
}

// Sound off while it flies silences the rotor at once; on again while it is still out brings
// the rotor back; once it has hidden, switching sound on brings back nothing.
TEST_F(HelicopterTest, SoundOffSilencesTheRotorAndSoundOnWhileItFliesBringsItBack) {
  engine::AudioSystem audio{engine};
  SoundManager& sounds = Sounds();
  // This test switches the record's sound setting, and it initialises the manager before doing so.
  sounds.Init();
  engine::AudioSource& rotor = *sounds.Clips[static_cast<int>(SoundCollection::HELICOPTER)];
  Data& record = SLS::Data();
  heli->lifeTime = 0.5f;
  heli->startPos = {40, 0, 0};
  Frames(1);
  heli->CallOn();
  ASSERT_TRUE(rotor.isPlaying());
  record.SoundEnabled.SetValue(false);
  // No frame runs between the switch and this check, so the rotor has to stop within SetValue
  // itself.
  EXPECT_FALSE(rotor.isPlaying());
  Frames(2);
  // If it had already hidden, switching the sound on would rightly bring nothing back, so the
  // check after this one needs it still out.
  ASSERT_NE(heli->State(), HelicopterState::hide);
  record.SoundEnabled.SetValue(true);
  EXPECT_TRUE(rotor.isPlaying());

  // Now the sound goes off in flight and stays off while it hides, so hiding has to cancel the
  // rotor's return even though nothing is playing at that moment.
  record.SoundEnabled.SetValue(false);
  Seconds(12);
  ASSERT_EQ(heli->State(), HelicopterState::hide);
  record.SoundEnabled.SetValue(true);
  // Counting the voices of the whole audio system catches any effect that came back, not just the
  // rotor.
  EXPECT_EQ(audio.playingVoices(), 0);
}

}  // namespace
}  // namespace pursuit
