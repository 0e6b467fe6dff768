#pragma once
// The hub's energy display: the maximum energy a chase starts with.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace pursuit {

class HubBar : public engine::Component {
 public:
  engine::Ref<engine::Text> energyText;

  void Start() override { UpdateEnergy(); }
  // Also after a town stage raises the maximum.
  void UpdateEnergy();
};

// Reveals its object from the second level on, and never hides it again.
class EneregyButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> button;

  void Start() override { Reveal(); }
  void OnEnable() override { Reveal(); }

 private:
  void Reveal();
};

}  // namespace pursuit
