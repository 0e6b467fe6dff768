#include "app/key_presses.h"

#include "content/host/game_host.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_script.h"

namespace pursuit::app {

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
