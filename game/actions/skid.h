#pragma once
// A car hit by a sniper shot, spikes or a mine loses control for a while, steering hard to
// a random side; it gets control back only if it still has health.
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/vehicle/car_controller.h"
#include "game/vehicles/car.h"

namespace pursuit {

inline void StartSkid(Car& car) {
  engine::CarController* controller = car.carController.Get();
  if (!controller) return;
  controller->controls.controlEnabled = false;
  controller->controls.steer = static_cast<float>(1 - 2 * engine::Random::Range(0, 2));
}

inline void EndSkid(Car* car) {
  if (!car || car->Health <= 0) return;
  if (engine::CarController* controller = car->carController.Get()) controller->controls.controlEnabled = true;
}

// Waits seconds of game time between the two.
inline engine::Routine Skid(engine::Ref<Car> car, float seconds) {
  if (Car* c = car.Get()) StartSkid(*c);
  co_await engine::WaitSeconds(seconds);
  EndSkid(car.Get());
}

}  // namespace pursuit
