/*
 * Gives the tests of the support units one object that answers for the whole shell, and helpers to
 * build a chase around it. The constructor creates that object in the level, and the Connect
 * overloads point a unit's ports at it, so what a unit asks for or reports goes through fields
 * that the test can set and read. A unit must be connected before it uses its ports. The camera
 * and template helpers supply the rest of the scene.
 */
#pragma once
// The chase fixture with what the support units ask of the shell besides: the level's units
// and chase camera, the roadblock window and the aim's hint.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/view/camera.h"
#include "game/actions/block_obj.h"
#include "game/actions/block_part.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/helicopter.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/actions/tank_fire.h"
#include "game/shell/level_units.h"
#include "game/shell/support_units_port.h"
#include "game/util/haptics.h"
#include "game/view/camera_forwarding.h"
#include "tests/game/chase_fixture.h"

namespace pursuit::testing {

class UnitShell : public TestShell, public SupportUnitsPort {
 public:
  LevelUnits units;
  // Null until a test sets it, so BlockWindow() reports no window in tests that build none.
  BlockTimer* blockTimer = nullptr;
  bool sniperText = false;

  CameraForwarding* ChaseCamera() const override { return units.Camera.Get(); }
  LevelUnits* Units() override { return &units; }
  BlockTimer* BlockWindow() const override { return blockTimer; }
  void ShowSniperText(bool shown) override { sniperText = shown; }
};

class UnitsTest : public ChaseTest {
 protected:
  UnitsTest() {
    Haptics::Reset();
    units = &level->CreateObject("UnitShell").AddComponent<UnitShell>();
    // The base fixture gets the same object, so both work on one shell state.
    shell = units;
  }

  // The unit shell in each port of the unit.
  using ChaseTest::Connect;
  // The using-declaration above is needed because a Connect declared in this class would otherwise
  // hide the base class's overloads.
  void Connect(Buttons& b) {
    b.actionBar = units;
    b.energy = units;
    b.tutorial = units;
    b.supportUnits = units;
  }
  void Connect(BlockTimer& t) {
    t.chaseCamera = units;
    t.supportUnits = units;
    t.tutorial = units;
    t.actionBar = units;
  }
  void Connect(BlockObj& o) {
    o.supportUnits = units;
    o.chaseCamera = units;
  }
  void Connect(BlockPart& p) { p.templates = units; }
  void Connect(TankFire& t) { t.chaseCamera = units; }
  void Connect(Helicopter& h) {
    h.chaseCamera = units;
    h.templates = units;
  }
  void Connect(Rocket& r) {
    r.chaseCamera = units;
    r.actionBar = units;
    r.supportUnits = units;
  }
  void Connect(Sniper& s) {
    s.chaseCamera = units;
    s.supportUnits = units;
    s.actionBar = units;
    s.tutorial = units;
    s.templates = units;
  }
  // Time scale, haptics and templates outlive the fixture. A test may end with the scale at 0 or
  // 0.1, and without this the next one would start with it.
  ~UnitsTest() override {
    engine::Time::timeScale = 1;
    Haptics::Reset();
    engine::Templates::Clear();
  }

  // A still chase camera at position looking at target.
  CameraForwarding& Camera(glm::vec3 position, glm::vec3 target) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Camera");
    o.transform().SetPosition(position);
    o.transform().LookAt(target);
    o.AddComponent<engine::Camera>();
    auto& follow = o.AddComponent<CameraForwarding>();
    // Zero speeds keep the camera where it was put, so a point projected through it stays on the
    // same pixel from frame to frame.
    follow.camSpeed = 0;
    follow.rotSpeed = 0;
    units->units.Camera = follow;
    return follow;
  }

  // A named template: an object with the component T, built by build.
  template <class T, class F>
  const engine::Template& Unit(const std::string& name, F build) {
    // Both name and build are captured by value because the lambda outlives this call; whatever
    // build itself refers to must live as long as copies are made.
    return engine::Templates::Add(name, [name, build](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
      engine::SceneObject& o = s.CreateObject(name, parent);
      build(o.AddComponent<T>(), o);
      return o;
    });
  }
  // An effect template whose copies are counted by name.
  const engine::Template& Marker(const std::string& name) {
    return engine::Templates::Add(name, [name](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
      return s.CreateObject(name, parent);
    });
  }

  // Counts the lines equal to the text, not those that merely contain it.
  static int CountLines(const engine::log::MemorySink& logs, const std::string& line) {
    return static_cast<int>(std::count(logs.Lines().begin(), logs.Lines().end(), line));
  }

  UnitShell* units = nullptr;
};

}  // namespace pursuit::testing
