/*
 * Joins the batch to the current physics world when it is enabled and takes it out when it is
 * disabled or destroyed, with world_ guarding against joining twice.
 */
#include "engine/physics/static_batch.h"

#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

StaticBatch::StaticBatch() = default;

StaticBatch::~StaticBatch() {
  if (world_) world_->RemoveBatch(*this);
}

int StaticBatch::colliderCount() const {
  size_t n = 0;
  for (const auto& u : units_) n += u->members.size();
  return static_cast<int>(n);
}

int StaticBatch::objectCount() const {
  int n = 0;
  for (const auto& u : units_) n += u->inWorld ? 1 : 0;
  return n;
}

void StaticBatch::OnEnable() {
  if (world_) return;
  // A current world run by another engine is passed over.
  if (PhysicsWorld* w = PhysicsWorld::Current(); w && &w->engine() == &engine()) w->AddBatch(*this);
}

void StaticBatch::OnDisable() {
  if (world_) world_->RemoveBatch(*this);
}

}  // namespace engine
