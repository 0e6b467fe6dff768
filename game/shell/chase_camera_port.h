#pragma once
// The level's chase camera: the units that steer it, where it looks from, its zoom, and
// whether it has turned to the lost chase.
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

}  // namespace pursuit
