/*
 * Shows the income held by MainScript's timePay and, on collecting, moves it to the player's money
 * and zeroes it. Collect also places the coin and sets flying_, which Update then follows frame by
 * frame until the coin arrives and is hidden.
 */
#include "game/hub/pay_money_text.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/main_script.h"
#include "game/economy/money.h"
#include "game/economy/time_pay.h"

namespace pursuit {
namespace {

engine::RectTransform* Rect(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

TimePay* Pay() {
  MainScript* m = MainScript::Instance();
  return m ? m->timePay.Get() : nullptr;
}

}  // namespace

void PayMoneyText::LateUpdate() {
  if (money) money->text = std::to_string(Pay() ? Pay()->PayMoney : 0);
}

void PayMoneyText::Collect() {
  engine::log::Info("GET MONEY");
  TimePay* pay = Pay();
  const int amount = pay ? pay->PayMoney : 0;
  // Without the Money object the amount is added straight to the record, stopping at the int limit
  // instead of wrapping.
  if (MainScript* m = MainScript::Instance(); m && m->Money) m->Money->SetMoney(amount);
  else SLS::Data().Money.SetValue(engine::AddSat(SLS::Data().Money.Value(), amount));
  // Past this line pay cannot be null, since a null pay gives amount 0; the write to PayMoney
  // below relies on that.
  if (amount <= 0) return;
  if (spriteMoney) {
    spriteMoney->object().SetActive(true);
    auto* coin = spriteMoney->GetComponent<engine::RectTransform>();
    if (coin && Rect(startPos)) coin->anchoredPosition = Rect(startPos)->anchoredPosition;
    flying_ = true;
  }
  pay->PayMoney = 0;
}

void PayMoneyText::Update() {
  if (!flying_ || !spriteMoney) return;
  auto* coin = spriteMoney->GetComponent<engine::RectTransform>();
  engine::RectTransform* end = Rect(endPos);
  if (!coin || !end || glm::distance(coin->anchoredPosition, end->anchoredPosition) <= ArriveDistance) {
    spriteMoney->object().SetActive(false);
    flying_ = false;
    return;
  }
  // Covers a share of the remaining way each frame: at 0.02 s it is 4%, so 100 units become 96.
  // The steps keep shrinking, which is why arrival is a distance and not equality. The clamp stops
  // a frame longer than 0.5 s from overshooting.
  coin->anchoredPosition =
      glm::mix(coin->anchoredPosition, end->anchoredPosition, std::clamp(2 * engine::Time::deltaTime, 0.0f, 1.0f));
}

}  // namespace pursuit
