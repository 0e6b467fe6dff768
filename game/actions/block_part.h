#pragma once
// One colliding piece of a roadblock: it goes off once, when the robber's car runs into it
// or a collider tagged "TriggerActivator" enters its trigger, and always against the robber.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/actions/block_type.h"
#include "game/shell/unit_templates_port.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace pursuit {

class Blocks;
class Car;

class BlockPart : public engine::Component {
 public:
  engine::Ref<Blocks> Parent;
  BlockType type = BlockType::Barriers;
  float timerGiveControl = 3;
  engine::Ref<engine::SceneObject> boom;  // shown at a mine that goes off
  engine::Ref<engine::MeshRenderer> mesh;
  engine::Ref<engine::Collider> collider;
  bool actavated = false;
  engine::Ref<UnitTemplatesPort> templates;  // the hit effect of a mine that goes off

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void BoomEffect();
  engine::Routine Shake(engine::Ref<Car> car);
};

}  // namespace pursuit
