#include "game/core/level_loader.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/publisher.h"
#include "game/record/data.h"
#include "game/core/fade.h"
#include "game/core/main_script.h"
#include "game/tutorial/tutor.h"

namespace pursuit {
namespace {

MainScript* Main() { return MainScript::Instance(); }

void ShowBlack() {
  if (MainScript* m = Main(); m && m->FadeOnLoad) m->FadeOnLoad->ShowBlack();
}

void SetRestartButton(bool shown) {
  if (MainScript* m = Main(); m && m->RestartBtn) m->RestartBtn->SetActive(shown);
}

}  // namespace

void LevelLoader::Start() {
  // A stored level that names no level scene (an old or damaged store) starts over at 1.
  Data& data = SLS::Data();
  if (data.Level.Value() < 1 || data.Level.Value() > levelsCount) {
    engine::log::Warning("stored level " + std::to_string(data.Level.Value()) + " is no level; starting at level 1");
    data.Level.SetValue(1);
  }
  if (startLevel > 0) LoadLevel(startLevel);
  else if (SLS::Data().TutorDone.Value() != 0) LoadHab(false, false);
  else LoadLevel(SLS::Data().Level.Value());
  // The load just requested completes later, so it is reported to this handler too.
  sceneLoaded_ = engine::SceneManager::Current().sceneLoaded.Add(
      [this](engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
}

void LevelLoader::LoadLevel(int scene) {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  // One load at a time: a second tap before the first has loaded would load two scenes.
  if (scenes.HasPendingLoads()) {
    engine::log::Warning("LoadLevel(" + std::to_string(scene) + "): a scene is still loading");
    return;
  }
  // Build index 0, asked for or reloaded with no level loaded, would load the main scene a
  // second time.
  if (scene == 0) {
    engine::log::Warning("LoadLevel(0): the main scene is no level to load");
    return;
  }
  int target = scene < 0 ? currentLevel : scene;
  if (target == 0) {
    engine::log::Warning("LoadLevel(" + std::to_string(scene) + "): no level is loaded to reload");
    return;
  }
  if (target > levelsCount) {
    engine::log::Warning("LoadLevel(" + std::to_string(scene) + "): there is no such level");
    return;
  }
  engine::Time::timeScale = 1;
  if (inHab) {
    scenes.UnloadSceneAsync(HubScene);
    inHab = false;
  }
  SetRestartButton(false);
  if (scene == ManualRestart)
    SendLevelFinished(std::to_string(currentLevel), LevelResult::manual_restart, "", "", "race");
  scene = target;
  ShowBlack();
  if (currentLevel != 0 && scenes.IsLoaded(currentLevel)) scenes.UnloadScene(currentLevel);
  SLS::Data().Level.SetValue(scene);
  StopAllRoutines();
  scenes.LoadScene(scene, engine::LoadSceneMode::Additive);
}

void LevelLoader::LoadHab(bool nextLevel, bool unload_level) {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  // The hub loaded or on its way, or another load pending: a second one would stack scenes.
  if (inHab || scenes.HasPendingLoads()) {
    engine::log::Warning("LoadHab: a scene is still loading or the hub is loaded");
    return;
  }
  engine::log::Info("start hub " + std::to_string(SLS::Data().Level.Value()));
  inHab = true;
  Data& data = SLS::Data();
  const auto change = SLS::Change();  // the next level, wrapped past the last
  if (nextLevel) data.Level.SetValue(data.Level.Value() + 1);
  if (data.Level.Value() > levelsCount) {
    data.Level.SetValue(1);
    engine::log::Info("resetLevel");
  }
  ShowBlack();
  SetRestartButton(false);  // shown while a level is loaded only
  if (currentLevel != 0 && unload_level && scenes.IsLoaded(currentLevel)) scenes.UnloadScene(currentLevel);
  StopAllRoutines();
  scenes.LoadScene(HubScene, engine::LoadSceneMode::Additive);
}

void LevelLoader::LoadNextLevel() {
  int level = SLS::Data().Level.Value();
  LoadLevel(level >= levelsCount ? 1 : level + 1);
}

void LevelLoader::SceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  SceneKind kind = KindOfScene(scene.buildIndex());
  if (kind == SceneKind::Main) return;
  if (kind == SceneKind::Hub) {
    currentLevel = 0;
  } else if (kind == SceneKind::Level) {
    if (MainScript* m = Main(); m && m->Tutor) m->Tutor->TutorCheck();
    SetRestartButton(true);
    currentLevel = scene.buildIndex();
    SLS::Data().Level.SetValue(scene.buildIndex());
    SendLevelStart(std::to_string(scene.buildIndex()), true, "", "race");
    StartRoutine(ReportAdOffers());
    engine::log::Info(std::to_string(scene.buildIndex()) + " Loaded race");
  }
  if (MainScript* m = Main(); m && m->FadeOnLoad) m->FadeOnLoad->StartFadeOut();
  engine::SceneManager::Current().SetActiveScene(scene);
}

engine::Routine LevelLoader::ReportAdOffers() {
  co_await engine::WaitSeconds(2);
  SendAdOffer(AdRewardType::panzer);
  SendAdOffer(AdRewardType::full_energy);
}

}  // namespace pursuit
