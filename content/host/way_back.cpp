/*
 * Collects the buttons that could lead back, keeps the one on the highest canvas, then presses and
 * releases the pointer at its centre.
 */
#include "content/host/way_back.h"

#include <string>

#include "content/host/game_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/continue_ui.h"
#include "game/core/main_script.h"

namespace pursuit::content {
namespace {

// Matches case and anywhere in the name, so "BackButton" counts but "back" does not. A new button
// with either word in its name becomes a candidate too.
bool NamedLikeAWayBack(const engine::Button& b) {
  const std::string& name = b.object().name;
  return name.find("Close") != std::string::npos || name.find("Back") != std::string::npos;
}

// The decline of the offer to continue, which has no name of a way back but is the only one.
const engine::Button* ContinueDecline() {
  MainScript* m = MainScript::Instance();
  ContinueUI* offer = m ? m->ContinueUI.Get() : nullptr;
  if (!offer || !offer->IsActive || !offer->noThanksText) return nullptr;
  return offer->noThanksText->GetComponent<engine::Button>();
}

}  // namespace

bool PressBack(GameHost& host) {
  const engine::Button* best = nullptr;
  int bestOrder = 0;
  auto consider = [&](const engine::Button* b) {
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return;
    const auto* canvas = b->object().GetComponentInParent<engine::Canvas>();
    int order = canvas ? canvas->sortingOrder : 0;
    // On equal orders the later candidate wins, so a named button replaces the decline, which is
    // considered first, if their canvases share an order. A button without a canvas counts as
    // order 0.
    if (!best || order >= bestOrder) best = b, bestOrder = order;
  };
  consider(ContinueDecline());
  for (engine::Button* b : host.engine().FindObjectsOfType<engine::Button>())
    if (NamedLikeAWayBack(*b)) consider(b);
  const auto* rect = best ? best->object().GetComponent<engine::RectTransform>() : nullptr;
  // Without a rect there is no point to press, so the pointer stays untouched.
  if (!rect) return false;
  glm::vec2 c = rect->ScreenRect().center();
  host.pointer().Press(c);
  host.pointer().Release(c);
  return true;
}

}  // namespace pursuit::content
