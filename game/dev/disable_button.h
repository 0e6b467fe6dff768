#pragma once
#include "engine/core/component.h"

namespace pursuit {

// A button that is off during the first level: not interactable, not drawn, its children
// hidden; on in every other level. Applied again whenever its object is activated.
class DisableButton : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace pursuit
