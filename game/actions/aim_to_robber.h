#pragma once
// Turns its object to look at the robber's driver, upright; the scene calls it.
#include "engine/core/component.h"
#include "engine/view/animator.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

class AimToRobber : public engine::Component {
 public:
  void SetAimToRobber() {
    RobberCar* robber = Car::Robber.Get();
    engine::Animator* driver = robber ? robber->anim.Get() : nullptr;
    if (driver) transform().LookAt(driver->transform().position());
  }
};

}  // namespace pursuit
