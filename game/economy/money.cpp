/*
 * Keeps the money label in step with the record by comparing the balance each frame with the value
 * last drawn. Changes made through SetMoney are written first and redrawn at once; a negative one
 * also spawns a label that a routine later removes.
 */
#include "game/economy/money.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "game/record/data.h"

namespace pursuit {

void Money::Start() { ShowValue(); }

void Money::LateUpdate() {
  if (SLS::Data().Money.Value() != shown_) ShowValue();
}

void Money::ShowValue() {
  shown_ = SLS::Data().Money.Value();
  if (money) money->text = std::to_string(shown_);
}

void Money::SetMoney(int m) {
  Data& data = SLS::Data();
  // The sum stops at the limits of int instead of wrapping round.
  data.Money.SetValue(engine::AddSat(data.Money.Value(), m));
  ShowValue();
  if (m < 0) MinusMoney(static_cast<float>(m));
}

void Money::MinusMoney(float amount) {
  if (!minusTemplate || !object().activeInHierarchy()) return;
  engine::SceneObject& label = engine::Instantiate(*minusTemplate, &transform());
  if (auto* text = label.GetComponentInChildren<engine::Text>(true)) text->text = engine::ShortestFloat(amount);
  StartRoutine(DestroyLater(engine::Ref<engine::SceneObject>(label)));
}

engine::Routine Money::DestroyLater(engine::Ref<engine::SceneObject> label) {
  // Real time: a paused game still clears its labels.
  co_await engine::WaitRealSeconds(WaitForDestroy);
  // The label may be gone before the wait ends.
  if (label) engine().Destroy(*label);
}

}  // namespace pursuit
