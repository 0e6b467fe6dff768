#include "game/shell/timer_rob.h"

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace pursuit {

void TimerRob::Start() { text = GetComponent<engine::Text>(); }

void TimerRob::StartTimer() {
  object().SetActive(true);
  isGoing = true;
  value = timer;
  // At once: a timer started frozen (the tutorial's roadblock window, the lose-timer lesson)
  // would read its last value, 00.00, until the chase runs again.
  ValueToUI();
}

void TimerRob::StopTimer() {
  isGoing = false;
  object().SetActive(false);
}

void TimerRob::Update() {
  if (!isGoing) return;
  float dt = ScaledTime ? engine::Time::deltaTime : engine::Time::unscaledDeltaTime;
  if (value - dt > 0) {
    value -= dt;
  } else {
    value = 0;
    isGoing = false;
    TimerOut();
  }
  ValueToUI();
}

void TimerRob::ValueToUI() {
  if (!text) text = GetComponent<engine::Text>();
  if (text) text->text = engine::FormatTwoTwo(value);
}

void TimerRob::TimerOut() { object().SetActive(false); }

}  // namespace pursuit
