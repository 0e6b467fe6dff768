#pragma once
// The hub's start button: it hides the start screen's parts and sends the camera off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class SetWeapon;

class StartGame : public engine::Component {
 public:
  engine::Ref<pursuit::SetWeapon> setWeapon;
  engine::Ref<engine::SceneObject> energy;  // shown while this object is active
  std::vector<engine::Ref<engine::SceneObject>> hideObjects;

  void OnEnable() override;
  void OnDisable() override;
  void StartGameButton();
  void RunGame();
};

}  // namespace pursuit
