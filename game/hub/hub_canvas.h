#pragma once
// The hub's start screen: the start button and the splash that fades in over the flight.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace pursuit {

class HubCanvas : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> startButton;
  engine::Ref<engine::Image> bg;  // the splash

  void ShowHide();
  void HideCity();
  engine::Routine ShowSplash();
  engine::Routine Hide();
};

}  // namespace pursuit
