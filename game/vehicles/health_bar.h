#pragma once
// The bar that floats over a vehicle: a fill part scaled along its width from the left edge.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class HealthBar : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> fill;  // scaled along x from its left edge
  float width = 1.6f;                     // metres at full health

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace pursuit
