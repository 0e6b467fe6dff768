/*
 * Builds a panel with a frame counter and three rows, each a drop-down list with an arrow picture
 * beside it, and returns it hidden. A pick in a list goes to the panel's CheckChoice, which has
 * one method per row. ButtonsHelper gets pointers to the lists and arrows by row index, and shares
 * one catalogue pointer with CheckChoice and the row controllers. GameHost finds the panel through
 * its ButtonsHelper and shows it in development runs.
 */
#include "content/dev_panel.h"

#include "content/palette.h"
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
// A list's face and its items stand out from the panel; prices in the accent colour.
constexpr engine::Color kFace{0.2f, 0.24f, 0.32f, 1};
// The panel's shade made opaque, so an opened list hides the rows it hangs over.
constexpr engine::Color kItem{0.118f, 0.141f, 0.188f, 1};
constexpr engine::Color kChosen{0.23f, 0.29f, 0.4f, 1};
}

engine::SceneObject& BuildDevPanel(engine::Scene& scene, PlayerActionsCollection* catalogue) {
  engine::SceneObject& canvas = SafeRoot(CanvasObject(scene, "DevCanvas", sorting::Dev));
  // At the right, under the restart button and right of the lose timer; the settings corner
  // keeps the left. Its lists are touch targets like every control.
  constexpr float kRow = metrics::TouchTarget, kGap = 16;
  // Hangs from the canvas's top right corner. The height is 70 for the counter, three rows, two
  // gaps and a bottom margin of 16; a fourth row must change it along with the resize calls and
  // the loop.
  engine::RectTransform& panel = engine::Widget(canvas, "DevPanel", {1, 1}, {1, 1}, {1, 1}, {-24, -264},
                                                {300, 70 + 3 * kRow + 2 * kGap + 16});
  AddImage(panel.object(), "", kPanel);
  auto& helper = panel.object().AddComponent<ButtonsHelper>();
  helper.catalogue = catalogue;
  auto& choice = panel.object().AddComponent<CheckChoice>();
  choice.catalogue = catalogue;

  engine::RectTransform& fps = engine::Widget(panel.object(), "FPS", {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 50});
  auto& counter = fps.object().AddComponent<FPS>();
  counter.BarFPS = &AddText(fps.object(), "", 40, engine::Color::White());
  counter.BarFPS->raycastTarget = false;

  // The listeners hold a Ref and test it, so a call after the component is gone does nothing.
  engine::Ref<CheckChoice> handler(choice);
  helper.dropDowns.resize(3);
  helper.arrows.resize(3);
  // Bottom list first: an opened list hangs over the lists below it, so it must be drawn
  // (and hit) after them.
  for (int k = 2; k >= 0; --k) {
    // Measured down from the panel's top: row 0 starts at 70, clear of the counter, which ends at
    // 8 + 50 = 58.
    const float y = -70 - (kRow + kGap) * static_cast<float>(k);
    engine::RectTransform& list =
        engine::Widget(panel.object(), "Type" + std::to_string(k), {0, 1}, {0, 1}, {0, 1}, {16, y}, {220, kRow});
    AddImage(list.object(), "", kFace);
    auto& dropdown = list.object().AddComponent<engine::Dropdown>();
    dropdown.itemHeight = kRow;
    dropdown.itemColor = kItem;
    dropdown.chosenItemColor = kChosen;
    dropdown.itemTextColor = palette::Accent;
    engine::RectTransform& picture =
        engine::Widget(list.object(), "Image", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {72, 72});
    dropdown.captionImage = &AddImage(picture.object(), "", engine::Color::White());
    dropdown.captionImage->raycastTarget = false;
    // Starts at 78, past the picture's right edge at 4 + 72 = 76, and is 220 - 86 = 134 wide,
    // which leaves 8 at the right.
    engine::RectTransform& caption = engine::Widget(list.object(), "Label", {0, 0}, {1, 1}, {0, 0.5f}, {78, 0}, {-86, 0});
    dropdown.captionText = &AddText(caption.object(), "", 40, dropdown.itemTextColor);
    dropdown.captionText->alignment = engine::TextAlignment::MiddleLeft;
    dropdown.captionText->raycastTarget = false;
    dropdown.onValueChanged.AddPersistent([handler, k](int i) {
      if (!handler) return;
      if (k == 0) handler->ChoiceCar(i);
      if (k == 1) handler->ChoiceSniper(i);
      if (k == 2) handler->ChoiceObstacle(i);
    });
    helper.dropDowns[static_cast<size_t>(k)] = &dropdown;
    auto& controller = list.object().AddComponent<DropDownController>();
    controller.indexDropDown = k;
    controller.catalogue = catalogue;
    // The list ends at 16 + 220 = 236, so the arrow stands 6 further right; half of kRow - 50
    // centres it on the row.
    engine::RectTransform& arrow =
        engine::Widget(panel.object(), "Arrow" + std::to_string(k), {0, 1}, {0, 1}, {0, 1}, {242, y - (kRow - 50) / 2}, {50, 50});
    AddImage(arrow.object(), "arrow", engine::Color::White()).raycastTarget = false;
    arrow.object().SetActive(false);
    helper.arrows[static_cast<size_t>(k)] = &arrow.object();
  }
  panel.object().SetActive(false);
  return panel.object();
}

}  // namespace pursuit::content
