#pragma once
// A countdown shown as seconds on a label: counts down in scaled or real time, writes itself
// every frame and calls TimerOut when it reaches zero.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace pursuit {

class TimerRob : public engine::Component {
 public:
  float timer = 20;  // seconds of one countdown
  bool ScaledTime = true;
  bool isGoing = false;
  float value = 0;  // seconds left

  void Start() override;
  virtual void StartTimer();
  virtual void StopTimer();
  void Update() override;
  virtual void ValueToUI();
  virtual void TimerOut();

 protected:
  engine::Ref<engine::Text> text;
};

}  // namespace pursuit
