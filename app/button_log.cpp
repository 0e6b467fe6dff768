#include "app/button_log.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_script.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/set_weapon.h"
#include "game/settings/settings_ui.h"

namespace pursuit::app {

engine::SceneObject* ButtonLog::Find(Named which) {
  // The settings corner's (in levels and the hub): the page's test switches music off there.
  if (which == kSettings || which == kMusic) {
    MainScript* main = MainScript::Instance();
    SettingsUI* ui = main && main->SettingsUI ? main->SettingsUI.Get() : nullptr;
    const engine::Ref<engine::Button>* button = !ui ? nullptr : which == kSettings ? &ui->settingsButton : &ui->musicButton;
    return button && *button ? &(*button)->object() : nullptr;
  }
  HubGame* hub = HubGame::Current();
  if (!hub) return nullptr;
  switch (which) {
    case kStart:
      return hub->HubCanvas ? hub->HubCanvas->startButton.Get() : nullptr;
    case kPlay: {
      engine::Transform* play = hub->SetWeapon ? hub->SetWeapon->transform().Find("PlayButton") : nullptr;
      return play ? &play->object() : nullptr;
    }
    case kSettings:
    case kMusic:
    case kCount:
      break;
  }
  return nullptr;
}

void ButtonLog::AfterFrame(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0 || drawableSize.x <= 0 || drawableSize.y <= 0) return;
  // The rects are in drawable pixels from the bottom left; a high-DPI window has more of them.
  const glm::vec2 k = glm::vec2(windowSize) / glm::vec2(drawableSize);
  for (int i = 0; i < kCount; ++i) {
    if (logged_[i]) continue;
    engine::SceneObject* button = Find(static_cast<Named>(i));
    if (!button || button->destroyed() || !button->activeInHierarchy()) continue;
    const auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::Rect r = rect->ScreenRect();
    auto points = [](float v) { return std::to_string(std::lround(v)); };
    engine::log::Info("ui: button " + button->name + " at " + points(r.x * k.x) + " " +
                      points((static_cast<float>(drawableSize.y) - r.y - r.height) * k.y) + " " + points(r.width * k.x) +
                      " " + points(r.height * k.y));
    logged_[i] = true;
  }
}

}  // namespace pursuit::app
