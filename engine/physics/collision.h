#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Pointing from the other collider towards this one: the way this side is pushed.
  glm::vec3 normal{0.0f};
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter tells one side about a new contact with another collider.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  SceneObject* object = nullptr;     // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null when it is static
  Collider* thisCollider = nullptr;  // ours
  // Velocity of the other side relative to ours at the first contact point, from the
  // velocities just before the step that made the contact.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace engine
