#pragma once
#include "engine/core/component.h"

namespace pursuit {

// The hub scene's button handlers.
class HabScript : public engine::Component {
 public:
  void Start() override;
  void NextLevel();
  void PlayButtonClick();
  void PlayUpgradeClick();
};

}  // namespace pursuit
