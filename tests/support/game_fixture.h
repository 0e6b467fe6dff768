#pragma once
// A whole game (main scene, hub, levels) on an in-memory store, stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/host/game_host.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/local_publisher.h"
#include "engine/platform/platform_info.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/core/scene_kind.h"
#include "game/record/data.h"
#include "game/vehicles/car.h"

namespace pursuit::testing {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 40;

  void SetUp() override {
    engine::Layers::Reset();
    engine::PlatformInfo::ClearOverride();
    engine::log::SetStderr(false);
    Car::ResetRegistry();
    host = std::make_unique<GameHost>(Options());
  }
  void TearDown() override {
    host.reset();
    Car::ResetRegistry();
    engine::PlatformInfo::ClearOverride();
    engine::log::SetStderr(true);
  }

  // Advertisements pay at the next frame without a panel.
  static GameOptions Options() {
    GameOptions options;
    options.ads = engine::AdMode::Instant;
    return options;
  }
  // A new run, on a new in-memory store, whose publisher fills advertisements this way.
  void WithAds(engine::AdMode mode) {
    GameOptions options = Options();
    options.ads = mode;
    host.reset();
    Car::ResetRegistry();
    engine::Time::Reset();
    host = std::make_unique<GameHost>(options);
  }
  Data& record() { return SLS::Data(); }
  std::vector<engine::StoredReport> reports() { return engine::ReadReports(host->store()); }
  void Start() { host->Start(); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) host->Frame(dt);
  }
  // Runs frames until the condition holds; false if it never does within maxFrames.
  template <class F>
  bool FramesUntil(F condition, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      host->Frame(kFrame);
    }
    return condition();
  }

  // From a fresh start through the hub into the level, as the hub's PLAY goes there (the
  // record's level set to it first); false if either scene is not up within maxFrames.
  bool ThroughTheHubInto(int level, int maxFrames = 10) {
    record().Level.SetValue(level);
    Start();
    if (!FramesUntil([&] { return host->PlayScene() == "Hab"; }, maxFrames)) return false;
    MainScript::Instance()->LevelLoader->LoadLevel(level);
    return FramesUntil([&] { return host->PlayScene() == LevelSceneName(level); }, maxFrames);
  }

  engine::log::MemorySink logs;
  std::unique_ptr<GameHost> host;
};

}  // namespace pursuit::testing
