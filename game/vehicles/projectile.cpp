/*
 * Moves a shot one step a frame along a freshly cast ray, and ends it at an impact or through a
 * one-second timer. Whichever ending comes first sets gone_, and the other then does nothing.
 * Start begins the timer only after ruling out a first hit on the shooter itself.
 */
#include "game/vehicles/projectile.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/engine.h"
#include "engine/scene/templates.h"

namespace pursuit {

void Projectile::Start() {
  engine::RaycastHit first;
  if (engine::Physics::Raycast(transform().position(), transform().forward(), first) && first.object &&
      Shooter && &first.object->transform().root().object() == Shooter.Get()) {
    // It would hit its own shooter.
    gone_ = true;
    engine().Destroy(object());
    return;
  }
  StartRoutine(Life());
}

engine::Routine Projectile::Life() {
  co_await engine::WaitSeconds(1);
  if (gone_) co_return;
  gone_ = true;
  EndOfLife();
}

void Projectile::Update() {
  if (gone_) return;
  glm::vec3 p = transform().position(), f = transform().forward();
  engine::RaycastHit now;
  bool met = engine::Physics::Raycast(p, f, now);
  if (met) {
    hit = now;
    hasHit = true;
  }
  // A shot resting on the hit point may cast a ray that misses the surface; reached_ turns that
  // miss into the impact, using the hit kept from before.
  if ((met && glm::distance(p, now.point) < 0.1f) || (reached_ && !met)) {
    Impact();
    return;
  }
  glm::vec3 target = met ? now.point : p + f * 10000.0f;
  float step = engine::Time::deltaTime * speed;
  float left = glm::distance(p, target);
  // With 0.6 to move and 0.5 left the shot lands on the point; with 2 left it moves 0.6.
  reached_ = met && left <= step;
  transform().SetPosition(left <= step ? target : p + f * step);
}

void Projectile::EndOfLife() { engine().Destroy(object()); }

void Projectile::Impact() {
  gone_ = true;
  engine().Destroy(object());
  ShowImpact(hit.point + transform().forward() * ImpactOffset(), hit.normal);
}

void Projectile::ShowImpact(glm::vec3 at, glm::vec3 normal) const {
  const engine::Template* effect = ImpactEffect();
  if (!effect) return;
  engine::SceneObject& fx = engine::Instantiate(*effect, at, glm::quat(1, 0, 0, 0));
  fx.SetActive(true);
  if (glm::length(normal) > 1e-5f) fx.transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(normal)));
}

}  // namespace pursuit
