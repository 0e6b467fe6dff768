#pragma once
// A visible shot: it flies along its forward axis towards whatever its ray meets, never past
// that point, shows an impact there and is gone; it deals no damage. Without an impact it
// ends after a second of game time.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace engine {
class Template;
}

namespace pursuit {

class Projectile : public engine::Component {
 public:
  float speed = 30;                          // units per second
  engine::Ref<engine::SceneObject> Shooter;  // the root of whoever fired it
  engine::RaycastHit hit;                    // the latest ray's result
  bool hasHit = false;                       // whether that ray met something

  void Start() override;
  void Update() override;

 protected:
  // The effect copied at an impact, and how far beyond the hit point it shows.
  virtual const engine::Template* ImpactEffect() const = 0;
  virtual float ImpactOffset() const = 0;
  virtual void EndOfLife();
  void ShowImpact(glm::vec3 at, glm::vec3 normal) const;

 private:
  engine::Routine Life();
  void Impact();
  bool gone_ = false;
  bool reached_ = false;  // it stands on the last hit point: the surface's far side is no way on
};

}  // namespace pursuit
