#pragma once
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace pursuit {

// Frames of the last real second on a label, frozen game or not.
class FPS : public engine::Component {
 public:
  engine::Ref<engine::Text> BarFPS;

  void Start() override { StartRoutine(FPSTimer()); }
  void Update() override { FPSValue += 1; }
  engine::Routine FPSTimer();
  float Value() const { return FPSValue; }

 private:
  float FPSValue = 0;
};

}  // namespace pursuit
