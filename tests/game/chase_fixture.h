/*
 * Gives chase tests a small world to run in. The ChaseTest constructor resets the process-wide
 * state, opens an in-memory store and makes a level scene holding one TestShell; Vehicle then
 * builds a car, points its ports at that shell and lets it wake. From there a car's port calls
 * land in the shell's public fields: a test sets some of them beforehand to steer the answers and
 * reads others afterwards as tallies. Frames and Seconds advance the engine in fixed steps, and
 * the destructor detaches the shared state again.
 */
#pragma once
// A level scene with a physics world and a flat ground, a test shell that stands in for the
// main scene's registry in the ports the chase's units are handed and records what they ask
// of it, and plain vehicles: boxes on a kinematic body that move only when a test moves them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/templates.h"
#include "engine/view/animator.h"
#include "engine/view/particle_effect.h"
#include "game/actions/player_actions_collection.h"
#include "game/record/data.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/chase_end_port.h"
#include "game/shell/energy_port.h"
#include "game/shell/lose_timer_port.h"
#include "game/shell/tutorial_port.h"
#include "game/shell/unit_templates_port.h"
#include "game/util/game_layers.h"
#include "game/vehicles/bullet.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit::testing {

// One object implements all seven ports, so a single pointer can be assigned to whichever port a
// unit declares. As a component it belongs to its scene object, and the units hold it as a plain
// pointer, so that object must outlive their use of it.
class TestShell : public engine::Component,
                  public TutorialPort,
                  public LoseTimerPort,
                  public ActionBarPort,
                  public EnergyPort,
                  public ChaseEndPort,
                  public ChaseCameraPort,
                  public UnitTemplatesPort {
 public:
  bool tutor = false;
  int tutorSteps = 0;
  bool loseGoing = false;
  int loseStarts = 0, loseStops = 0;
  int cops = 0;
  std::array<bool, 4> btnActive{true, true, true, true};
  // -1 means the button was never set, which keeps "never touched" apart from "shown inactive"
  // (0).
  std::array<int, 4> shownActive{-1, -1, -1, -1};  // the last look each button was given
  bool unlimited = false;
  float energy = 0;
  float spent = 0;
  bool loseShown = false;
  bool lost = false;
  int winShown = 0;
  int barIdle = 0;  // times the bar was shown idle for a caught robber
  float fov = 0;
  // These pointers are borrowed and start null, and the getters hand them out as they are. A test
  // that needs a drop, a bullet or a particle must set the template and keep it alive while units
  // run.
  const engine::Transform* view = nullptr;
  const engine::Template* money = nullptr;
  const engine::Template* bullet = nullptr;
  const engine::Template* shootParticle = nullptr;
  const engine::Template* miniParticle = nullptr;
  PlayerActionsCollection* catalogue = nullptr;
  std::function<void(int)> countCops;  // where the police counter goes besides cops

  bool TutorPresent() const override { return tutor; }
  void TutorNextStep() override { ++tutorSteps; }
  bool TutorTimerLoseShowing() const override { return false; }
  void TutorTimerLoseHide() override {}
  void HideTutorPrompt(bool, bool) override {}
  bool LoseTimerGoing() const override { return loseGoing; }
  // The flag and the tally are separate, so a repeated start shows up: two starts in a row leave
  // loseGoing true but loseStarts at 2.
  void StartLoseTimer() override { loseGoing = true, ++loseStarts; }
  void StopLoseTimer() override { loseGoing = false, ++loseStops; }
  void CountCops(int delta) override {
    cops += delta;
    // Calling an empty std::function throws, so the hook is tested first; cops has already changed
    // when it runs.
    if (countCops) countCops(delta);
  }
  // The index is not checked, so i must be 0 to 3.
  bool BtnIsActive(int i) const override { return btnActive[i]; }
  // A fake change alters the look but not whether the button works: BtnSetActive(0, false, true)
  // leaves shownActive[0] at 0 and btnActive[0] as it was.
  void BtnSetActive(int i, bool active, bool fake) override {
    shownActive[i] = active;
    if (!fake) btnActive[i] = active;
  }
  // The level offers every button.
  void RestoreButtons(int i) override {
    // -1 restores all four buttons, 2 restores just button 2, and an index outside 0 to 3 matches
    // nothing.
    for (int b = 0; b < 4; ++b)
      if (i == -1 || i == b) BtnSetActive(b, true, false);
  }
  void DisableButtons() override {
    for (int b = 0; b < 4; ++b) BtnSetActive(b, false, false);
  }
  PlayerActionsCollection* Catalogue() const override { return catalogue; }
  bool EnergyUnlimited() const override { return unlimited; }
  float CurrentEnergy() const override { return energy; }
  // A cost arrives as a negative delta: with energy at 300, UpdateEnergy(-100) leaves energy 200
  // and raises spent by 100. A gain lowers spent again, so spent is a net figure, and neither
  // value is clamped at zero.
  void UpdateEnergy(float delta) override { spent -= delta, energy += delta; }
  bool LoseShown() const override { return loseShown; }
  void CloseAimOverlay() override {}
  void ShowBarIdle() override { ++barIdle; }
  void HideUIonWIN(int) override {}
  void ShowWin() override { ++winShown; }
  CameraForwarding* ChaseCamera() const override { return nullptr; }
  const engine::Transform* ViewTransform() const override { return view; }
  void SetTargetFOV(float f) override { fov = f; }
  bool ChaseLost() const override { return lost; }
  const engine::Template* MoneyDropTemplate() const override { return money; }
  const engine::Template* BulletTemplate() const override { return bullet; }
  const engine::Template* ShootParticleTemplate() const override { return shootParticle; }
  const engine::Template* MiniShootParticleTemplate() const override { return miniParticle; }
};

class ChaseTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  // The members are initialized before this body runs, so the engine and the physics world already
  // exist when the layers and collision rules are reset. The level and its shell come last, on top
  // of the fresh state.
  ChaseTest() {
    engine::log::SetStderr(false);
    engine::Layers::Reset();
    engine::Physics::ResetLayerCollisions();
    store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    SLS::Reset();
    Car::ResetRegistry();
    level = &engine.CreateScene("Level2", 2);
    engine::SceneObject& s = level->CreateObject("Shell");
    shell = &s.AddComponent<TestShell>();
  }
  // This body runs before the members are destroyed, so the registry and the record are reset
  // while the store is still open, and the current-store pointer is cleared before the store it
  // points to goes away.
  ~ChaseTest() override {
    Car::ResetRegistry();
    SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::Layers::Reset();
    engine::log::SetStderr(true);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient that lands just under a
  // whole number does not lose one. Seconds(1) runs 50 frames; Seconds(0.105f) gives 5.25 and runs
  // 5.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // A large flat ground with its top at y = 0.
  engine::SceneObject& Ground(float size = 400) {
    engine::SceneObject& g = level->CreateObject("Ground");
    g.SetLayer(GameLayers::Ground);
    // The box is 1 high and centred here, so its top is at -0.5 + 0.5 = 0.
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<engine::BoxCollider>().size = {size, 1, size};
    return g;
  }

  // A car body on "Car" at position, facing +z, with the component T; build fills it in
  // before it wakes.
  template <class T, class F>
  T& Vehicle(glm::vec3 position, F&& build) {
    // The scope lasts until the function returns, so the collider, the body, the ports and
    // whatever build adds are in place before the car wakes.
    engine::Engine::BuildScope scope(engine);
    // The name depends on the exact type: RobberCar gives "Robber", and a T other than that, even
    // one derived from it, gives "Cop". Count looks objects up by these names.
    engine::SceneObject& o = level->CreateObject(std::is_same_v<T, RobberCar> ? "Robber" : "Cop");
    o.SetLayer(GameLayers::Car);
    o.transform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.4f};
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    T& car = o.AddComponent<T>();
    // The overload is chosen by T at compile time, so a car type without a closer overload gets
    // just the ports of Car.
    Connect(car);
    build(car, o);
    return car;
  }
  // The test shell in each port of the unit.
  void Connect(Car& car) {
    car.chaseCamera = shell;
    car.templates = shell;
  }
  void Connect(RobberCar& car) {
    // The cast selects the Car overload; without it this function would call itself without end.
    Connect(static_cast<Car&>(car));
    car.tutorial = shell;
    car.loseTimer = shell;
    car.chaseEnd = shell;
  }
  void Connect(PoliceCar& car) {
    Connect(static_cast<Car&>(car));
    car.loseTimer = shell;
    car.actionBar = shell;
    car.tutorial = shell;
  }
  // Vehicle does not build bullets or actions, so a test that makes one connects it itself.
  void Connect(Bullet& bullet) { bullet.templates = shell; }
  void Connect(PlayerAction& action) { action.energy = shell; }

  RobberCar& Robber(glm::vec3 position = {0, 1, 0}) {
    return Vehicle<RobberCar>(position, [](RobberCar&, engine::SceneObject&) {});
  }
  PoliceCar& Cop(glm::vec3 position) {
    return Vehicle<PoliceCar>(position, [](PoliceCar&, engine::SceneObject&) {});
  }
  // A driver figure inside the car, and both gun hands with their muzzles.
  static void AddFigure(Car& car, engine::SceneObject& o) {
    engine::SceneObject& figure = o.scene().CreateObject("Driver", &o.transform());
    figure.transform().SetLocalPosition({-0.4f, 0.2f, 0});
    car.anim = &figure.AddComponent<engine::Animator>();
  }
  static void AddHands(Car& car, engine::SceneObject& o) {
    for (int side = 0; side < 2; ++side) {
      engine::SceneObject& hand = o.scene().CreateObject(side ? "RightHand" : "LeftHand", &o.transform());
      hand.transform().SetLocalPosition({side ? 1.0f : -1.0f, 1, 0});
      // The muzzle hangs under the hand, so in the car's space it sits at (-1, 1, 0.5) on the left
      // and (1, 1, 0.5) on the right, and it follows the hand when that turns.
      o.scene().CreateObject("Muzzle", &hand.transform()).transform().SetLocalPosition({0, 0, 0.5f});
      (side ? car.rightHand : car.leftHand) = hand;
    }
  }
  static engine::ParticleEffect& AddDeathEffect(Car& car, engine::SceneObject& o) {
    engine::SceneObject& fx = o.scene().CreateObject("Death", &o.transform());
    auto& effect = fx.AddComponent<engine::ParticleEffect>();
    // Without this the effect could start as the object wakes, and a test could not tell that from
    // the car starting it on death.
    effect.playOnAwake = false;
    car.OnDeathParticle.push_back(&effect);
    return effect;
  }
  // Objects of the level named name, not destroyed.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& root : level->roots()) n += CountIn(*root, name);
    return n;
  }

  // The declaration order matters: members are destroyed in reverse, so the physics world goes
  // before the engine it refers to, and the store outlives both.
  std::unique_ptr<engine::KeyValueStore> store;
  engine::Engine engine;
  engine::PhysicsWorld world{engine};
  engine::Scene* level = nullptr;
  TestShell* shell = nullptr;

 private:
  static int CountIn(const engine::SceneObject& o, const std::string& name) {
    // A destroyed object hides its whole subtree from the count, whatever state its children
    // report. Inactive objects still count.
    if (o.destroyed()) return 0;
    int n = o.name == name ? 1 : 0;
    for (const auto& c : o.children()) n += CountIn(*c, name);
    return n;
  }
};

}  // namespace pursuit::testing
