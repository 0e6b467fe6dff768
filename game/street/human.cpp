/*
 * Runs a passer-by from walk to collapse. Start collects the bodies and colliders, makes them
 * kinematic triggers and gives each body a HumanPart; Walk then moves the figure along its path.
 * When a car enters a part's trigger, HumanPart calls Die, which stops the walk and hands the
 * parts to physics.
 */
#include "game/street/human.h"

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/view/mesh_renderer.h"
#include "game/street/human_part.h"
#include "game/street/street_random.h"
#include "game/util/game_layers.h"

namespace pursuit {

void Human::Awake() {
  // The path stays where it was laid out while the figure walks along it.
  if (path && path->object().parent() == &object()) path->transform().SetParent(nullptr, true);
  walkType = street::WalkType();
}

void Human::Start() {
  animator = object().GetComponentInChildren<engine::Animator>();
  parts.clear();
  colliders.clear();
  for (engine::Rigidbody* rb : object().GetComponentsInChildren<engine::Rigidbody>()) parts.emplace_back(rb);
  for (engine::Collider* c : object().GetComponentsInChildren<engine::Collider>()) colliders.emplace_back(c);
  for (const auto& part : parts) {
    if (!part) continue;
    auto& hp = part->object().AddComponent<HumanPart>();
    hp.parent = this;
    hp.Rb = part;
    part->SetKinematic(true);
  }
  for (const auto& c : colliders)
    if (c) c->SetTrigger(true);
  if (animator) animator->SetInteger("state", walkType);
  if (move) walk_ = StartRoutine(Walk());
}

void Human::Place() {
  if (!path) return;
  const float u = back_ ? 1 - t_ : t_;
  glm::vec3 dir = path->GetDirectionAtTime(u, engine::EndOfPath::Stop);
  const float len = glm::length(dir);
  // A tangent of almost no length cannot be normalised, so the current forward stands in for it.
  dir = len > 1e-6f ? dir / len : transform().forward();
  if (back_) dir = -dir;
  transform().SetPositionAndRotation(path->GetPointAtTime(u, engine::EndOfPath::Stop), engine::LookRotation(dir));
}

engine::Routine Human::Walk() {
  back_ = false;
  t_ = street::Value();
  float rest = 0, interval = 5;
  for (;;) {
    // Flipping back_ while t_ returns to 0 keeps the figure in place: Place reads 1 - 0 = 1, the
    // end just reached. At speed 0.05 one length takes 20 s of walking, and t_ stands still during
    // the 3 s pauses.
    if (t_ >= 1) back_ = !back_, t_ = 0;
    rest += engine::Time::deltaTime;
    if (rest > interval) {
      interval = street::Range(3, 10);
      if (animator) animator->SetInteger("state", 0);
      co_await engine::WaitSeconds(3);
      if (animator) animator->SetInteger("state", street::WalkType());
      rest = 0;
    }
    Place();
    co_await engine::NextFrame();
    t_ += engine::Time::deltaTime * speed;
  }
}

void Human::Die(glm::vec3 dir) {
  // The walk must end first, or Place would keep setting the figure's position while its parts
  // fall.
  if (walk_) StopRoutine(walk_), walk_ = {};
  die = true;
  if (animator) animator->SetEnabled(false);
  for (const auto& part : parts) {
    if (!part) continue;
    if (looseLayer >= 0) part->object().SetLayer(looseLayer);
    part->SetKinematic(false);
    part->SetVelocity(part->velocity() + dir);
  }
  for (const auto& c : colliders)
    if (c) c->SetTrigger(false);
  // The whole figure gives way to its loose parts.
  if (auto* figure = GetComponent<engine::MeshRenderer>()) figure->SetEnabled(false);
  for (engine::MeshRenderer* r : object().GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->mesh == "person_part") r->SetEnabled(true);
}

void HumanPart::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameLayers::Car) return;
  // A kinematic body means the figure still stands. Die frees every part, so a second part touched
  // by the car is turned away here.
  if (!Rb || !Rb->isKinematic() || !parent) return;
  engine::log::Info("Collision");
  // The push points from the car to the figure and is not normalised, so its strength is the
  // distance between their origins.
  parent->Die(parent->transform().position() - other.transform().position());
}

}  // namespace pursuit
