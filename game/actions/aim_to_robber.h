#pragma once
// Turns its object to look at the robber's driver, upright, when a scene calls it. None of our
// scenes carries it yet: the aim overlay rides on the robber by itself.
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
