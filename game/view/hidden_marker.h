#pragma once
// Shows a marker while something solid stands between the main camera and the car it sits
// on (another car, a unit, a house not faded), so the car never drops out of sight behind
// it; the marker is drawn over the view.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class HiddenMarker : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> marker;  // active while the car is hidden
  float height = 0.9f;    // metres above the car's origin that the camera looks for
  float holdTime = 0.2f;  // real seconds the marker stays once the car shows again

  void LateUpdate() override;
  bool Hidden() const { return hidden_; }

 private:
  bool InSight() const;
  bool hidden_ = false;
  float shownFor_ = 0;  // real seconds the car has been in sight
};

}  // namespace pursuit
