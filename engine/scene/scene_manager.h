#pragma once
// Scenes by build index and by name. A load completes at the start of the next frame: the
// builder runs into a new scene, its objects wake, then sceneLoaded is raised.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager& Current();
  static SceneManager* CurrentOrNull();

  // A builder for the scene with this build index and name; a builder that throws fails
  // that load with a message (the half-built scene is unloaded, sceneLoadFailed raised).
  void Register(int buildIndex, std::string name, Builder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(entries_.size()); }
  std::string NameOfBuildIndex(int buildIndex) const;
  int BuildIndexOf(std::string_view name) const;  // -1 for a name no scene has

  // False (with a message) for an unknown scene; otherwise the load completes next frame.
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // At once: the scene is no longer loaded, its objects are destroyed at the end of the frame.
  bool UnloadScene(int buildIndex);
  bool UnloadScene(std::string_view name);
  void UnloadScene(Scene& scene);
  // In the background: completes at the start of the next frame.
  bool UnloadSceneAsync(std::string_view name);
  bool UnloadSceneAsync(int buildIndex);

  Scene* GetSceneByBuildIndex(int buildIndex) const;  // loaded scenes only
  Scene* GetSceneByName(std::string_view name) const;
  bool IsLoaded(int buildIndex) const { return GetSceneByBuildIndex(buildIndex) != nullptr; }
  int sceneCount() const;  // loaded scenes
  Scene* GetActiveScene() const { return engine_.activeScene(); }
  void SetActiveScene(Scene& scene) { engine_.SetActiveScene(scene); }
  bool HasPendingLoads() const { return !pending_.empty(); }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneUnloaded;
  Event<const std::string&, const std::string&> sceneLoadFailed;  // scene name, message

 private:
  struct Entry {
    int buildIndex;
    std::string name;
    Builder builder;
  };
  struct Pending {
    int buildIndex;
    LoadSceneMode mode;
  };
  const Entry* Find(int buildIndex) const;
  const Entry* Find(std::string_view name) const;
  void FinishLoads();
  void Load(const Entry& entry, LoadSceneMode mode);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::vector<Pending> pending_;
  std::vector<int> pendingUnloads_;
  Subscription onLoadPhase_;
};

}  // namespace engine
