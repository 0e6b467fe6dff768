/*
 * Sets off a roadblock piece once, by collision or by trigger, with actavated as the latch both
 * paths share. Each path reports the robber to Parent. Spikes on collision and mines on trigger
 * also start Shake, which keeps the car skidding for timerGiveControl seconds.
 */
#include "game/actions/block_part.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/templates.h"
#include "engine/view/mesh_renderer.h"
#include "game/actions/blocks.h"
#include "game/actions/skid.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

void BlockPart::Awake() {
  mesh = GetComponent<engine::MeshRenderer>();
  collider = GetComponent<engine::Collider>();
}

void BlockPart::OnCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other = collision.object;
  engine::log::Info("RRRCOL: " + (other ? other->tag : std::string()));
  // The tag is read from the root object, so a hit on a child collider of the car counts too.
  if (actavated || !other || other->transform().root().object().tag != "Player") return;
  actavated = true;
  RobberCar* robber = Car::Robber.Get();
  if (Parent) Parent->Activate(robber);
  if (type == BlockType::Spikes) {
    engine::log::Info("Spikes");
    StartRoutine(Shake(robber));
  }
}

void BlockPart::OnTriggerEnter(engine::Collider& other) {
  if (actavated || other.object().tag != "TriggerActivator") return;
  actavated = true;
  RobberCar* robber = Car::Robber.Get();
  if (Parent) Parent->Activate(robber);
  if (type != BlockType::Mines) return;
  BoomEffect();
  if (const engine::Template* particle = templates ? templates->ShootParticleTemplate() : nullptr) {
    engine::SceneObject& fx = engine::Instantiate(*particle, transform().position(), glm::quat(1, 0, 0, 0),
                                                  robber ? &robber->transform() : nullptr);
    fx.transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), transform().up()));
    fx.transform().SetLocalScale({3, 3, 3});
  }
  // Only the mesh and the collider are switched off, because Shake still has to run on this
  // component to end the skid.
  if (mesh) mesh->SetEnabled(false);
  if (collider) collider->SetEnabled(false);
  StopAllRoutines();
  StartRoutine(Shake(robber));
}

void BlockPart::BoomEffect() {
  if (!boom) return;
  boom->transform().SetPosition(transform().position());
  boom->SetActive(true);
}

engine::Routine BlockPart::Shake(engine::Ref<Car> car) {
  if (Car* c = car.Get()) StartSkid(*c);
  co_await engine::WaitSeconds(timerGiveControl);
  // Looked up again, since the car may be gone after the wait.
  EndSkid(car.Get());
}

}  // namespace pursuit
