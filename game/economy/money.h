#pragma once
// The money counter: shows the record's money, and a floating minus label for each spend.
#include "engine/core/ref.h"
#include "engine/scene/templates.h"
#include "game/shell/base_ui.h"

namespace engine {
class Text;
}

namespace pursuit {

class Money : public BaseUI {
 public:
  float WaitForDestroy = 1;  // real seconds a minus label stays
  const engine::Template* minusTemplate = nullptr;  // carries a text label among its children
  engine::Ref<engine::Text> money;

  void Start() override;
  // Wins pay straight into the record, so the counter follows it between calls too.
  void LateUpdate() override;

  // Adds m (negative to spend) to the record; callers check affordability first.
  void SetMoney(int m);
  void MinusMoney(float amount);

 private:
  void ShowValue();
  engine::Routine DestroyLater(engine::Ref<engine::SceneObject> label);
  int shown_ = -1;
};

}  // namespace pursuit
