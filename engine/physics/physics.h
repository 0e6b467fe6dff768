#pragma once
// Queries on the current physics world and the layer collision matrix.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/layers.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct Ray;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // like Force, but independent of mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, independent of mass
};

// Whether overlap tests report trigger colliders. Ray casts never hit triggers.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface hit, facing the ray
  float distance = 0;      // from the ray's origin
  Collider* collider = nullptr;
  SceneObject* object = nullptr;     // the collider's object
  Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null
  // The object that owns the hit: the rigidbody's object, else the collider's.
  SceneObject* body() const;
};

struct Physics {
  static constexpr uint32_t AllLayers = 0xffffffffu;
  // Everything ray casts see: all layers but "Ignore Raycast".
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The closest collider along the ray within maxDistance on a layer of layerMask; false
  // (hit untouched) when there is none or no physics world. A collider that contains the
  // origin is not hit from inside.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);

  // Colliders touching or inside the sphere, each once, in the order they were first enabled.
  static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  static bool CheckSphere(glm::vec3 center, float radius, uint32_t layerMask = AllLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);

  // The collision matrix, one for the process like the layer names. Bodies on layers that
  // ignore each other pass through each other and raise no contact or trigger events;
  // queries do not use it.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static uint32_t CollisionMask(int layer);  // the layers that layer collides with
  static void ResetLayerCollisions();        // every layer collides with every layer
  static uint64_t layerCollisionRevision();  // bumped on each change of the matrix
};

}  // namespace engine
