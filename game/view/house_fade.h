#pragma once
// Houses between the chase camera and what it frames turn see-through while they are in the
// way, so a tall town never hides the robber or the roadblocks' spot behind a wall. The camera
// keeps the place its follow gives it; only the houses change.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class MeshRenderer;
}

namespace pursuit {

class CameraForwarding;

class HouseFade : public engine::Component {
 public:
  float fadedAlpha = 0.3f;
  float fadeTime = 0.15f;  // seconds of real time, either way
  // Rays go to the framed point and to points this far either side of it and above it, so a
  // car a little off the centre line shows whole.
  float spread = 2.5f;

  void Start() override;
  void LateUpdate() override;

  // The house's renderer is faded (or fading) now.
  bool IsFaded(const engine::MeshRenderer& house) const;

 private:
  struct Faded {
    engine::Ref<engine::MeshRenderer> renderer;
    float alpha = 1;
    float ownAlpha = 1;  // what the house had before it faded, and goes back to
    bool inTheWay = false;
  };
  void MarkHousesOnRay(glm::vec3 from, glm::vec3 to);

  engine::Ref<CameraForwarding> camera_;
  std::vector<Faded> faded_;
};

}  // namespace pursuit
