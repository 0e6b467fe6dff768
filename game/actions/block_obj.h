#pragma once
// A roadblock piece the player may drag over the road while the roadblock window is open,
// within maxDist of where it was put down, highlighted until it is let go.
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/support_units_port.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace pursuit {

class BlockObj : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> circle;  // the ground marker, gone at the release
  float maxDist = 15;
  engine::Ref<engine::MeshRenderer> bodyMesh;
  // Our meshes carry one flat colour, not materials: the highlight is that colour.
  engine::Color Basic = engine::Color::White();
  engine::Color BasicOutline{1.0f, 0.85f, 0.3f, 1};
  engine::Ref<engine::Rigidbody> rb;
  glm::vec3 startPosition{0.0f};
  float startRotationY = 0;  // degrees
  engine::Ref<SupportUnitsPort> supportUnits;  // the roadblock window it may be dragged in
  engine::Ref<ChaseCameraPort> chaseCamera;    // the drag is cast from it

  void Awake() override;
  void OnPointerDrag(const engine::PointerEvent& e) override;
  bool WantsPointerEvents() const override { return true; }
  void End();
};

}  // namespace pursuit
