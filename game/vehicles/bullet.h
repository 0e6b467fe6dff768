#pragma once
// A visual shot: it flies along its forward axis and goes after a short time. It does no
// damage; the damage of a chase comes from the vehicles' damage ticks.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class Bullet : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Shooter;  // the root of the vehicle that fired it
  float speed = 80;     // m/s
  float lifeTime = 0.4f;  // scaled seconds

  void Start() override;
  void Update() override;
};

}  // namespace pursuit
