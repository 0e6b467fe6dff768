#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

class Toggle;

// A list of options of which one is chosen. A click on it opens the list below it: a child
// "Dropdown List" (drawn after the dropdown, so over it) holding a hidden item template and
// one "Item" per option, each a Toggle with an "Image" and a "Label" child.
// A click on an interactable item chooses it and closes the list; a click on the
// dropdown again closes it unchanged. Its face shows the chosen option through the caption
// label and image, when it has them.
class Dropdown : public Component {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // a sprite name; may be empty
  };

  std::vector<OptionData> options;
  Event<int> onValueChanged;
  float itemHeight = 60;  // canvas units
  Ref<Text> captionText;
  Ref<Image> captionImage;
  // Items are dark plates with light labels and pictures, the chosen one lighter.
  Color itemColor{0.12f, 0.14f, 0.19f, 1};
  Color chosenItemColor{0.23f, 0.29f, 0.4f, 1};
  Color itemTextColor = Color::White();

  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when the choice changes.
  void SetValue(int value);
  // Chooses without raising onValueChanged.
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<OptionData>& more);
  void ClearOptions();
  // Puts the chosen option on the face; the setters above do it themselves.
  void RefreshShownValue();

  bool expanded() const { return list_ != nullptr; }
  void Show();
  void Hide();
  // The opened list, or null.
  SceneObject* list() const { return list_.Get(); }

  bool WantsPointerEvents() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override { Hide(); }

 private:
  friend class DropdownItem;
  void Choose(int index);

  int value_ = 0;
  Ref<SceneObject> list_;
  std::vector<Subscription> itemSubscriptions_;
};

}  // namespace engine
