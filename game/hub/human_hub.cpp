/*
 * Walks a person along a path by advancing a fraction each frame and placing the body at that
 * point. Awake detaches the path and picks the walking animation; Start then launches the routine
 * from a random fraction.
 */
#include "game/hub/human_hub.h"

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/paths/bezier_path.h"
#include "engine/view/animator.h"

namespace pursuit {

void HumanHub::Awake() {
  // The path stays where it is in the world while its walker moves.
  if (path) path->transform().SetParent(nullptr, true);
  walkType = engine::Random::Range(1, 3);
}

void HumanHub::Start() {
  if (!animator) animator = object().GetComponentInChildren<engine::Animator>(true);
  if (move) StartRoutine(MoveAndRot(engine::Random::Value()));
}

void HumanHub::SetState(int state) {
  if (animator) animator->SetInteger("state", state);
}

void HumanHub::Place(float fraction, bool forward) {
  if (!path) return;
  const glm::vec3 at = path->GetPointAtTime(fraction, engine::EndOfPath::Stop);
  glm::vec3 dir = path->GetDirectionAtTime(fraction, engine::EndOfPath::Stop);
  dir = glm::length(dir) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(dir);
  if (!forward) dir = -dir;
  transform().SetPosition(at);
  // A zero direction gives nothing to look along, so the previous rotation stays.
  if (glm::length(dir) > 0) transform().SetRotation(engine::LookRotation(dir, {0, 1, 0}));
}

engine::Routine HumanHub::MoveAndRot(float startT) {
  bool forward = true;
  float t = startT;
  float rest = 0;
  float interval = 5;
  SetState(walkType);
  for (;;) {
    if (t >= 1) {
      // Flipping the direction and restarting at 0 keeps the position continuous: a forward leg
      // ends at 1, and the way back begins at 1 - 0 = 1.
      forward = !forward;
      t = 0;
    }
    rest += engine::Time::deltaTime;
    if (rest > interval) {
      interval = engine::Random::Range(3.0f, 10.0f);
      SetState(0);
      co_await engine::WaitSeconds(3);
      SetState(engine::Random::Range(1, 3));
      // Reset after the pause, so the next 3 to 10 seconds count walking time only.
      rest = 0;
    }
    Place(forward ? t : 1 - t, forward);
    co_await engine::NextFrame();
    t += engine::Time::deltaTime * speed;
  }
}

}  // namespace pursuit
