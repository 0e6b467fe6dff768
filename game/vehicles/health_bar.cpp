#include "game/vehicles/health_bar.h"

#include <algorithm>
#include <cmath>

namespace pursuit {

void HealthBar::SetFillAmount(float amount) {
  if (!(amount >= 0)) amount = 0;  // NaN too
  amount = std::min(amount, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  if (!fill) return;
  engine::Transform& t = fill->transform();
  glm::vec3 s = t.localScale();
  glm::vec3 p = t.localPosition();
  // Anchored at the left edge: the fill shrinks towards it.
  s.x = std::max(width * amount, 1e-3f);
  p.x = -width / 2 + s.x / 2;
  t.SetLocalScale(s);
  t.SetLocalPosition(p);
}

}  // namespace pursuit
