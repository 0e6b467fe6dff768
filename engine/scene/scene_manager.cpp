/*
 * Keeps a table of scene builders and turns requests into scenes of the engine. LoadScene and
 * UnloadSceneAsync only queue; FinishLoads, hooked to the SceneLoads step, carries out the queued
 * unloads and then the loads, in the order they were asked for. Load runs the builder and raises
 * sceneLoaded or sceneLoadFailed. UnloadScene acts at once and raises sceneUnloaded.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {
// The manager constructed last, until it is destroyed.
SceneManager* current = nullptr;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  onLoadPhase_ = engine_.OnStep(FrameStep::SceneLoads, [this] { FinishLoads(); });
  current = this;
}

SceneManager::~SceneManager() {
  // A newer manager may have taken the pointer over; destroying the older one must not clear it.
  if (current == this) current = nullptr;
}

SceneManager& SceneManager::Current() {
  if (!current) {
    log::Error("fatal: no scene manager");
    std::abort();
  }
  return *current;
}

SceneManager* SceneManager::CurrentOrNull() { return current; }

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  // Registering an index again replaces its entry, so indexes stay unique. Names are not checked:
  // if two entries share one, Find by name returns the one registered earlier.
  std::erase_if(entries_, [&](const Entry& e) { return e.buildIndex == buildIndex; });
  entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
  for (const Entry& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
  const Entry* e = Find(buildIndex);
  return e ? e->name : std::string();
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  const Entry* e = Find(name);
  return e ? e->buildIndex : -1;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!Find(buildIndex)) {
    log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
    return false;
  }
  pending_.push_back({buildIndex, mode});
  return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const Entry* e = Find(name);
  if (!e) {
    log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return false;
  }
  // The index is queued rather than the Entry pointer, which a later Register could invalidate by
  // changing entries_.
  pending_.push_back({e->buildIndex, mode});
  return true;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (const auto& s : engine_.scenes())
    if (s->isLoaded() && s->buildIndex() == buildIndex) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : engine_.scenes())
    if (s->isLoaded() && s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCount() const {
  return static_cast<int>(std::count_if(engine_.scenes().begin(), engine_.scenes().end(),
                                        [](const auto& s) { return s->isLoaded(); }));
}

void SceneManager::UnloadScene(Scene& scene) {
  if (!scene.isLoaded()) return;
  // Copied first, so the event's argument does not depend on the scene after its unload.
  std::string name = scene.name();
  engine_.UnloadScene(scene);
  sceneUnloaded.Invoke(name);
}

bool SceneManager::UnloadScene(int buildIndex) {
  Scene* s = GetSceneByBuildIndex(buildIndex);
  if (s) UnloadScene(*s);
  return s != nullptr;
}

bool SceneManager::UnloadScene(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (s) UnloadScene(*s);
  return s != nullptr;
}

bool SceneManager::UnloadSceneAsync(int buildIndex) {
  if (!GetSceneByBuildIndex(buildIndex)) return false;
  // If the scene is unloaded some other way before the next step, the queued index finds nothing
  // loaded and is passed over.
  pendingUnloads_.push_back(buildIndex);
  return true;
}

bool SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (!s) return false;
  pendingUnloads_.push_back(s->buildIndex());
  return true;
}

void SceneManager::FinishLoads() {
  std::vector<int> unloads;
  // Swapped out, so an unload queued by a sceneUnloaded handler waits for the next step instead of
  // changing the list being walked.
  unloads.swap(pendingUnloads_);
  for (int index : unloads) UnloadScene(index);

  // Loads requested while these finish (in Awake or the loaded event) wait for the next frame.
  std::vector<Pending> loads;
  // Taken only after the unloads, so a load requested by a sceneUnloaded handler above still runs
  // in this step.
  loads.swap(pending_);
  // Each entry is looked up again: if an index was registered anew since the request, its new
  // builder runs.
  for (const Pending& p : loads)
    if (const Entry* e = Find(p.buildIndex)) Load(*e, p.mode);
}

void SceneManager::Load(const Entry& entry, LoadSceneMode mode) {
  // The old scenes go before the builder runs, so a Single load that fails does not bring them
  // back.
  if (mode == LoadSceneMode::Single) {
    for (const auto& s : engine_.scenes())
      if (s->isLoaded()) UnloadScene(*s);
  }
  Scene& scene = engine_.CreateScene(entry.name, entry.buildIndex);
  if (mode == LoadSceneMode::Single) engine_.SetActiveScene(scene);
  std::string error;
  {
    // Objects the builder makes go into this scene unless it says otherwise.
    Scene* previous = engine_.activeScene();
    engine_.SetActiveScene(scene);
    Engine::BuildScope build(engine_);
    try {
      entry.builder(scene);
    } catch (const std::exception& e) {
      error = e.what();
      // Unloaded before the scope ends, so nothing half-built wakes.
      UnloadScene(scene);
    }
    // An additive load hands the active role back to the scene that had it. This happens before
    // the BuildScope closes, so waking objects already see the restored active scene.
    if (previous && previous != &scene && previous->isLoaded() && mode == LoadSceneMode::Additive)
      engine_.SetActiveScene(*previous);
  }
  if (!error.empty()) {
    log::Error("Scene '" + entry.name + "' failed to build: " + error);
    sceneLoadFailed.Invoke(entry.name, error);
    return;
  }
  sceneLoaded.Invoke(scene, mode);
}

}  // namespace engine
