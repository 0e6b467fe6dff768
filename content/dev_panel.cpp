#include "content/dev_panel.h"

#include "content/scene_kit.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dev/buttons_helper.h"
#include "game/dev/check_choice.h"
#include "game/dev/drop_down_controller.h"
#include "game/dev/fps.h"

namespace pursuit::content {

namespace {
constexpr engine::Color kPanel{0.118f, 0.141f, 0.188f, 0.85f};
}

engine::SceneObject& BuildDevPanel(engine::Scene& scene, PlayerActionsCollection* catalogue) {
  engine::SceneObject& canvas = CanvasObject(scene, "DevCanvas", 50);
  engine::RectTransform& panel =
      engine::Widget(canvas, "DevPanel", {0, 1}, {0, 1}, {0, 1}, {16, -90}, {360, 330});
  AddImage(panel.object(), "", kPanel);
  auto& helper = panel.object().AddComponent<ButtonsHelper>();
  helper.catalogue = catalogue;
  auto& choice = panel.object().AddComponent<CheckChoice>();
  choice.catalogue = catalogue;

  engine::RectTransform& fps = engine::Widget(panel.object(), "FPS", {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 50});
  auto& counter = fps.object().AddComponent<FPS>();
  counter.BarFPS = &AddText(fps.object(), "", 40, engine::Color::White());
  counter.BarFPS->raycastTarget = false;

  engine::Ref<CheckChoice> handler(choice);
  for (int k = 0; k < 3; ++k) {
    const float y = -70 - 85 * static_cast<float>(k);
    engine::RectTransform& list =
        engine::Widget(panel.object(), "Type" + std::to_string(k), {0, 1}, {0, 1}, {0, 1}, {16, y}, {260, 70});
    AddImage(list.object(), "", engine::Color{0.85f, 0.85f, 0.9f, 1});
    auto& dropdown = list.object().AddComponent<engine::Dropdown>();
    dropdown.itemHeight = 70;
    dropdown.onValueChanged.AddPersistent([handler, k](int i) {
      if (!handler) return;
      if (k == 0) handler->ChoiceCar(i);
      if (k == 1) handler->ChoiceSniper(i);
      if (k == 2) handler->ChoiceObstacle(i);
    });
    helper.dropDowns.emplace_back(&dropdown);
    auto& controller = list.object().AddComponent<DropDownController>();
    controller.indexDropDown = k;
    controller.catalogue = catalogue;
    engine::RectTransform& arrow =
        engine::Widget(panel.object(), "Arrow" + std::to_string(k), {0, 1}, {0, 1}, {0, 1}, {290, y - 10}, {50, 50});
    AddImage(arrow.object(), "arrow", engine::Color::White()).raycastTarget = false;
    arrow.object().SetActive(false);
    helper.arrows.emplace_back(&arrow.object());
  }
  panel.object().SetActive(false);
  return panel.object();
}

}  // namespace pursuit::content
