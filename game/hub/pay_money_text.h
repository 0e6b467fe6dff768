#pragma once
// The prison income's label: shows what has accrued; a press collects it and flies a coin to
// the counter.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class PayMoneyText : public engine::Component {
 public:
  engine::Ref<engine::Text> money;
  engine::Ref<engine::Image> spriteMoney;  // the coin; hidden when idle
  // Where the coin starts and where it flies to: widgets beside the coin, under one parent.
  engine::Ref<engine::SceneObject> startPos;
  engine::Ref<engine::SceneObject> endPos;
  int tempMoney = 0;

  void LateUpdate() override;
  void Update() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const engine::PointerEvent&) override { Collect(); }
  void Collect();

  static constexpr float ArriveDistance = 5;

 private:
  bool flying_ = false;
};

}  // namespace pursuit
