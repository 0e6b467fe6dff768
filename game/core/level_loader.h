#pragma once
// Loads the hub or one level additively into the main scene and unloads the previous one.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_kind.h"

namespace pursuit {

class LevelLoader : public engine::Component {
 public:
  int levelsCount = LevelsCount;  // level n is the scene with build index n, 1..levelsCount
  bool inHab = false;    // from the hub's request until a level is requested
  int currentLevel = 0;  // build index of the loaded level; 0 for the hub or nothing
  // Development start (--level N): enter this level at start-up instead of the usual choice.
  int startLevel = 0;

  static constexpr int ManualRestart = -2;
  static constexpr const char* HubScene = HubSceneName;

  void Start() override;

  // A level number, -2 for a manual restart, any other negative number to reload.
  void LoadLevel(int scene);
  void LoadHab(bool nextLevel, bool unload_level);
  void LoadNextLevel();
  void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  // Started when a level has loaded; a load of another scene drops it.
  engine::Routine ReportAdOffers();

 private:
  engine::Subscription sceneLoaded_;
};

}  // namespace pursuit
