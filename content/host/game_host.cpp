#include "content/host/game_host.h"

#include "game/dev/buttons_helper.h"

#include "content/host/game_queries.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/picking/collider_picking.h"
#include "game/core/level_loader.h"
#include "game/record/data.h"

namespace pursuit {

GameHost::GameHost(GameOptions options) : options_(std::move(options)) {
  if (!options_.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) engine::log::Error("cannot create the data directory " + options_.dataDir.string() + ": " + ec.message());
    store_ = engine::KeyValueStore::Open(options_.dataDir / "store.db");
  }
  if (!store_) store_ = engine::KeyValueStore::OpenInMemory();
  engine::KeyValueStore::SetCurrent(store_.get());
  SLS::Reset();
  engine::Random::Seed(options_.seed);

  // Each system hooks into its own FrameStep, so the order below decides nothing about
  // the frame; it only has to give every system what it is built on.
  engine_ = std::make_unique<engine::Engine>();
  audio_ = std::make_unique<engine::AudioSystem>(*engine_);
  audio_->SetDeviceDriven(options_.deviceAudio);
  scenes_ = std::make_unique<engine::SceneManager>(*engine_);
  pointer_ = std::make_unique<engine::Pointer>(*engine_);
  ui_ = std::make_unique<engine::UiEvents>(*engine_, *pointer_);
  physics_ = std::make_unique<engine::PhysicsWorld>(*engine_);
  engine::HandleColliderPresses(*ui_);
  publisher_ = std::make_unique<engine::LocalPublisher>(*engine_, store_.get(),
                                                        engine::LocalPublisher::Options{options_.ads, options_.adSeconds});
  publisherOverlay_ = std::make_unique<engine::PublisherOverlay>(*engine_, *publisher_);
}

GameHost::~GameHost() {
  Quit();
  publisherOverlay_.reset();
  publisher_.reset();
  physics_.reset();  // before the UI it hooked into; the scene's bodies just leave it
  ui_.reset();
  pointer_.reset();
  scenes_.reset();
  engine_.reset();
  SLS::Reset();
  if (engine::KeyValueStore::Current() == store_.get()) engine::KeyValueStore::SetCurrent(nullptr);
}

void GameHost::Start() {
  content::RegisterScenes(*scenes_);
  onLoaded_ = scenes_->sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode) {
    // A load is a quiet moment: fold the write-ahead log into the file.
    store_->Checkpoint();
    if (scene.buildIndex() == content::MainSceneIndex && options_.startLevel > 0)
      if (auto* loader = engine_->FindObjectOfType<LevelLoader>()) loader->startLevel = options_.startLevel;
    if (scene.buildIndex() == content::MainSceneIndex && options_.dev)
      if (auto* panel = engine_->FindObjectOfType<ButtonsHelper>(true)) panel->Show();
  });
  // A level that cannot be built (a broken level file) sends the player back to the hub.
  scenes_->sceneLoadFailed.AddPersistent([this](const std::string& name, const std::string&) {
    if (KindOfScene(scenes_->BuildIndexOf(name)) != SceneKind::Level) return;
    engine::log::Warning("back to the hub: " + name + " could not be built");
    if (auto* loader = engine_->FindObjectOfType<LevelLoader>()) loader->LoadHab(false, false);
  });
  scenes_->LoadScene(content::MainSceneIndex, engine::LoadSceneMode::Single);
}

void GameHost::Frame(float unscaledDelta) { engine_->Frame(unscaledDelta); }

void GameHost::Quit() {
  if (quit_) return;
  quit_ = true;
  engine_->Quit();
  store_->Checkpoint();
}

std::string GameHost::PlayScene() const { return GameQueries(*engine_).Play().name; }

}  // namespace pursuit
