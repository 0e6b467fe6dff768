#pragma once
// Houses between the chase camera and what it frames turn see-through while they are in the
// way, so a tall town never hides the robber or the roadblocks' spot behind a wall. The camera
// keeps the place its follow gives it; only the houses change. Houses are the static boxes of
// the default layer that are drawn: the town's, found when the fade starts. They stand still;
// one met on a sight line after it moved has the houses found again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/view/house_plan.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
}  // namespace engine

namespace pursuit {

class CameraForwarding;

class HouseFade : public engine::Component {
 public:
  float fadedAlpha = 0.3f;
  float fadeTime = 0.15f;  // seconds of real time, either way
  // Sight lines go to the framed point and to points this far either side of it and above
  // it, so a car a little off the centre line shows whole.
  float spread = 2.5f;

  void Start() override;
  void LateUpdate() override;

  // The house's renderer is faded (or fading) now.
  bool IsFaded(const engine::MeshRenderer& house) const;

 private:
  struct House {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::BoxCollider> box;
    HousePlan::Box filed;  // where the plan has it
  };
  struct Faded {
    engine::Ref<engine::MeshRenderer> renderer;
    float alpha = 1;
    float ownAlpha = 1;  // what the house had before it faded, and goes back to
    bool inTheWay = false;
  };
  void FindHouses();
  static HousePlan::Box BoxOf(const engine::BoxCollider& box);
  // False when the house has gone or moved since it was filed.
  bool StandsWhereFiled(const House& house) const;
  // Marks the houses on the sight lines; false when one of them had moved.
  bool MarkHousesInTheWay(glm::vec3 eye, glm::vec3 framed);
  void MarkInTheWay(engine::MeshRenderer& house);

  engine::Ref<CameraForwarding> camera_;
  std::vector<House> houses_;
  HousePlan plan_;
  std::vector<Faded> faded_;
};

}  // namespace pursuit
