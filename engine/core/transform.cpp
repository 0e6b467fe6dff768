/*
 * Derives world poses lazily from local ones. A write marks the transform and its descendants
 * stale and tells their watchers; the next read runs Refresh, which first brings the parent up to
 * date, recursively to the root. World-space setters convert into the parent's space and then use
 * the local setters. The watcher list is linked through the watchers themselves, so one watcher
 * can be in only one transform's list at a time.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

Transform::~Transform() {
  // Watchers leave before their transform dies; a straggler must not be called later.
  while (TransformWatcher* w = watchers_) {
    watchers_ = w->nextWatcher_;
    w->nextWatcher_ = nullptr;
  }
}

void Transform::Refresh() const {
  // Scale applies first, then rotation, then translation: with position (10, 0, 0), scale 2 and no
  // rotation, local (1, 0, 0) maps to (12, 0, 0).
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  if (const Transform* p = parent()) {
    const WorldPose& up = p->World();
    world_.matrix = up.matrix * local;
    world_.rotation = up.rotation * localRotation_;
    // Multiplied per axis, ignoring rotation, so under a rotated, unevenly scaled parent it can
    // differ from the matrix.
    world_.scale = up.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
}

void Transform::MarkStale() {
  if (stale_) return;
  // Set before the watchers are called, so one that reads the pose gets the new value.
  stale_ = true;
  NotifyWatchers();
  for (const auto& c : owner_->children_) c->transform_.MarkStale();
}

void Transform::NotifyWatchers() {
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->TransformChanged(*this);
}

void Transform::AddWatcher(TransformWatcher& w) {
  for (TransformWatcher* x = watchers_; x; x = x->nextWatcher_)
    if (x == &w) return;
  w.nextWatcher_ = watchers_;
  watchers_ = &w;
  (void)World();  // fresh, so that the next change is told
}

void Transform::RemoveWatcher(TransformWatcher& w) {
  for (TransformWatcher** x = &watchers_; *x; x = &(*x)->nextWatcher_)
    if (*x == &w) {
      *x = w.nextWatcher_;
      w.nextWatcher_ = nullptr;
      return;
    }
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
  // 0).
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat rot) {
  SetPosition(world);
  SetRotation(rot);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(World().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(World().matrix) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  glm::vec3 dir = worldTarget - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  owner_->engine().Reparent(*owner_, newParent ? &newParent->object() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform& Transform::GetChild(int index) const {
  // A negative index wraps to a huge size_t, so at() throws for it as for one past the end.
  return owner_->children_.at(static_cast<size_t>(index))->transform_;
}

Transform* Transform::Find(std::string_view childName) const {
  for (const auto& c : owner_->children_)
    if (c->name == childName) return &c->transform_;
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);  // no direction to face
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // Up is parallel to forward, so +z stands in: facing (0, 1, 0) gives r = (-1, 0, 0) and u = (0,
  // 0, 1). If forward lies along z too, the next line falls back to +x.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Euler(float xDeg, float yDeg, float zDeg) {
  glm::quat qx = glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1));
  // The rightmost factor acts first: Euler(90, 90, 0) tips +z down to -y, which the y turn then
  // leaves in place.
  return qy * qx * qz;
}

}  // namespace engine
