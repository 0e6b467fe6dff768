#pragma once
// A person walking a path of the hub, turning back at its ends and pausing now and then.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class BezierPath;
}  // namespace engine

namespace pursuit {

class HumanHub : public engine::Component {
 public:
  float distance = 0;  // unused by the walk
  float speed = 0.05f;  // path fraction per second
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::BezierPath> path;
  bool move = true;
  bool die = false;  // unused by the walk
  int walkType = 1;  // walking animation, 1 or 2

  void Awake() override;
  void Start() override;
  // startT: the fraction of the path to start at.
  engine::Routine MoveAndRot(float startT);

 private:
  void Place(float fraction, bool forward);
  void SetState(int state);
};

}  // namespace pursuit
