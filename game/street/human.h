#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/paths/bezier_path.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/animator.h"

namespace pursuit {

// A passer-by walking its path back and forth; a car that touches it turns it into a
// rag-doll of its body parts, once.
class Human : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  std::vector<engine::Ref<engine::Collider>> colliders;
  float distance = 0;
  float speed = 0.05f;  // fraction of the path per second
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::BezierPath> path;
  bool move = true;
  bool die = false;
  int walkType = 1;
  // The layer the parts go to when the figure collapses; -1 keeps theirs. A scene can keep
  // standing figures on a layer that meets only cars, so walking costs no contact tests.
  int looseLayer = -1;

  void Awake() override;
  void Start() override;
  // dir is a velocity change given to every part at once.
  void Die(glm::vec3 dir);

  // Where the walk stands: t along the path and the way it goes, for tests and the window.
  float WalkT() const { return t_; }
  bool WalkingBack() const { return back_; }

 private:
  engine::Routine Walk();
  void Place();

  engine::RoutineHandle walk_;
  float t_ = 0;
  bool back_ = false;
};

}  // namespace pursuit
