#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/paths/bezier_path.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace pursuit {

// A traffic car looping along its path; a car that runs into it knocks it away, and 5 s
// later it drives again from where it started.
class TestPassCreator : public engine::Component {
 public:
  float forwardBoost = 10;
  float rotSpeed = 100;  // wheel spin, degrees per second
  float distance = 0;    // travelled along the path, metres
  float speed = 8;       // metres per second
  engine::Ref<engine::BezierPath> path;
  std::vector<engine::Ref<engine::SceneObject>> wheels;
  engine::Ref<engine::Rigidbody> rb;
  float startDistance = 0;
  bool death = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine ResetAfterHit();
};

}  // namespace pursuit
