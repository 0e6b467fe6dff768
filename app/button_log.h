#pragma once
// Where the window shows the buttons that scripts and tests press (the hub's start, the set-up
// panel's play, the settings corner and its music switch), logged once per button at
// the first frame that shows it ("ui: button StartButton at X Y W H": the window's own
// coordinates from its top left, as a click in it gives them), so that a click lands on the
// button at any window size.
#include <array>

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace pursuit::app {

class ButtonLog {
 public:
  // After a frame is drawn.
  void AfterFrame(glm::ivec2 windowSize, glm::ivec2 drawableSize);

 private:
  enum Named { kStart, kPlay, kSettings, kMusic, kCount };
  static engine::SceneObject* Find(Named which);
  std::array<bool, kCount> logged_{};
};

}  // namespace pursuit::app
