#include "content/host/game_queries.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/tutorial/tutor.h"

namespace pursuit {

std::optional<glm::vec2> GameQueries::TutorHandAt() const {
  MainScript* m = MainScript::Instance();
  engine::RectTransform* hand = m ? m->tutorHand.Get() : nullptr;
  if (!hand || !hand->object().activeInHierarchy()) return std::nullopt;
  // Parked where it points at nothing: left of the reference width and below its bottom, off a
  // portrait screen (on a landscape one, or over a banner, it may lie in the window, unseen).
  if (hand->anchoredPosition.x == Tutor::HiddenHand.x) return std::nullopt;
  engine::Rect r = hand->ScreenRect();
  if (r.x + r.width <= 0 || r.y + r.height <= 0) return std::nullopt;
  return r.center();
}

bool GameQueries::TutorialDone() const { return SLS::Data().TutorDone.Value() != 0; }

bool GameQueries::TutorFadeShown() const {
  MainScript* m = MainScript::Instance();
  return m && m->tutorFade && m->tutorFade->activeInHierarchy();
}

std::optional<int> GameQueries::ActionButtonUnder(float x) const {
  MainScript* m = MainScript::Instance();
  if (!m) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    engine::Image* b = m->Btns[i].Get();
    if (!b || !b->object().activeInHierarchy()) continue;
    engine::RectTransform* rect = b->rectTransform();
    if (!rect) continue;
    engine::Rect r = rect->ScreenRect();
    if (x >= r.x && x < r.x + r.width) return i;
  }
  return std::nullopt;
}

}  // namespace pursuit
