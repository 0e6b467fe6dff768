#pragma once
// Everything one run of the game needs, wired together: the engine, scenes, input, UI
// dispatch and the saved progress. The app, the benchmarks and whole-game tests use it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_publisher.h"
#include "engine/platform_ui/publisher_overlay.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_events.h"

namespace pursuit {

struct GameOptions {
  std::filesystem::path dataDir;  // empty: an in-memory store (tests)
  int startLevel = 0;             // development start straight in this level
  uint64_t seed = 1;
  engine::AdMode ads = engine::AdMode::Ready;  // how the local publisher fills requests
  double adSeconds = 3;                        // real seconds an advertisement runs
  // false (headless): no sound is ever synthesized, the audio clock follows the frames.
  // true: an audio device will pull AudioSystem::Mix; clips are made on a worker thread.
  bool deviceAudio = false;
  bool dev = false;  // the developer panel is shown from the start
};

class GameHost {
 public:
  explicit GameHost(GameOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Registers the scenes and requests the main scene; it is built in the first frame.
  void Start();
  void Frame(float unscaledDelta);
  // OnApplicationQuit everywhere, then the store is checkpointed. Idempotent.
  void Quit();

  engine::Engine& engine() { return *engine_; }
  engine::AudioSystem& audio() { return *audio_; }
  engine::PhysicsWorld& physics() { return *physics_; }
  engine::SceneManager& scenes() { return *scenes_; }
  engine::Pointer& pointer() { return *pointer_; }
  engine::UiEvents& ui() { return *ui_; }
  engine::KeyValueStore& store() { return *store_; }
  engine::LocalPublisher& publisher() { return *publisher_; }
  engine::PublisherOverlay& publisherOverlay() { return *publisherOverlay_; }

  // The loaded level or hub scene, "" while only the main scene is loaded.
  std::string PlayScene() const;

 private:
  GameOptions options_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<engine::Pointer> pointer_;
  std::unique_ptr<engine::UiEvents> ui_;
  std::unique_ptr<engine::LocalPublisher> publisher_;
  std::unique_ptr<engine::PublisherOverlay> publisherOverlay_;
  engine::Subscription onLoaded_;
  bool quit_ = false;
};

}  // namespace pursuit
