#include "app/key_presses.h"

#include <string>

#include "content/host/game_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_script.h"

namespace pursuit::app {

bool PressBack(GameHost& host) {
  const engine::Button* best = nullptr;
  int bestOrder = 0;
  for (engine::Button* b : host.engine().FindObjectsOfType<engine::Button>()) {
    const std::string& name = b->object().name;
    if (!b->interactable || (name.find("Close") == std::string::npos && name.find("Back") == std::string::npos)) continue;
    const auto* canvas = b->object().GetComponentInParent<engine::Canvas>();
    int order = canvas ? canvas->sortingOrder : 0;
    if (!best || order >= bestOrder) best = b, bestOrder = order;
  }
  const auto* rect = best ? best->object().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  glm::vec2 c = rect->ScreenRect().center();
  host.pointer().Press(c);
  host.pointer().Release(c);
  return true;
}

void PressAction(GameHost& host, int index) {
  MainScript* main = MainScript::Instance();
  if (!main || index < 0 || index >= static_cast<int>(main->Btns.size()) || !main->Btns[index]) return;
  const engine::Image& image = *main->Btns[index];
  if (!image.object().activeInHierarchy()) return;
  const auto* rect = image.object().GetComponent<engine::RectTransform>();
  if (!rect) return;
  glm::vec2 c = rect->ScreenRect().center();
  host.pointer().Press(c);
  host.pointer().Release(c);
}

}  // namespace pursuit::app
