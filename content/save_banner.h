#pragma once
// The window's word that progress is not being saved (the store could not be written, is in
// use by another running game, or stopped during play): a strip along the top, over the news
// line, in a scene of its own that a scene load unloads, so it is built again when gone.
#include "engine/core/ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace pursuit::content {

class SaveBanner {
 public:
  static constexpr int SortingOrder = 30000;  // above the game's canvases, below the publisher's
  static constexpr const char* SceneName = "SaveBanner";
  static constexpr const char* Message = "PROGRESS IS NOT BEING SAVED";

  // Once a frame: shows the banner while saving is false.
  void Update(engine::Engine& engine, bool saving);
  engine::SceneObject* Shown() const;  // null while none is

 private:
  engine::Ref<engine::SceneObject> banner_;
};

}  // namespace pursuit::content
