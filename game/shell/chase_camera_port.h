#pragma once
// The level's chase camera: the units that steer it, where it looks from, its zoom, and
// whether it has turned to the lost chase.
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

namespace pursuit {

class CameraForwarding;

class ChaseCameraPort {
 public:
  // Null while no level is loaded.
  virtual CameraForwarding* ChaseCamera() const = 0;
  virtual const engine::Transform* ViewTransform() const = 0;
  virtual void SetTargetFOV(float fov) = 0;
  virtual bool ChaseLost() const = 0;

 protected:
  ~ChaseCameraPort() = default;
};

// The chase camera through a unit's port: none while the port is unset or its registry gone.
inline CameraForwarding* ChaseCameraOf(const engine::Ref<ChaseCameraPort>& port) {
  return port ? port->ChaseCamera() : nullptr;
}

}  // namespace pursuit
