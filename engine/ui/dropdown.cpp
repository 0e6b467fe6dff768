/*
 * Keeps a chosen index within a list of options and builds the open list as scene objects on
 * demand. Show creates one row per option and ties each row's toggle to Choose, which closes the
 * list through Hide and then sets the value. list_ alone records whether the list is open. Rows
 * are built once per opening, from the options as they are then.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int value) {
  // With no options the value rests at 0; otherwise 9 among three options becomes 2, and a
  // negative index becomes 0.
  value_ = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int value) {
  // Compared after clamping, so asking for 9 when 2 is already the last option raises nothing.
  const int before = value_;
  SetValueWithoutNotify(value);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options are public and may have shrunk under the value since it was set.
  if (static_cast<size_t>(value_) >= options.size()) value_ = options.empty() ? 0 : static_cast<int>(options.size()) - 1;
  // With no options an empty entry is shown, which clears the caption and hides the picture.
  const OptionData shown = options.empty() ? OptionData{} : options[static_cast<size_t>(value_)];
  if (Text* t = captionText.Get()) t->text = shown.text;
  if (Image* i = captionImage.Get()) {
    i->sprite = shown.image;
    // An option without a picture leaves no empty plate on the face.
    i->SetEnabled(!shown.image.empty());
  }
}

namespace {

SceneObject& Item(const Dropdown& dropdown, SceneObject& list, const std::string& name, float y,
                  const Dropdown::OptionData& data, bool on) {
  const float height = dropdown.itemHeight;
  SceneObject& o = list.scene().CreateObject(name, &list.transform());
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  // Rows hang from the list's top edge: with itemHeight 60, row 2 sits at -120.
  r.anchoredPosition = {0, -y};
  r.sizeDelta = {0, height};
  o.AddComponent<Image>().color = on ? dropdown.chosenItemColor : dropdown.itemColor;
  o.AddComponent<Toggle>().isOn = on;
  SceneObject& image = list.scene().CreateObject("Image", &o.transform());
  auto& ir = image.AddComponent<RectTransform>();
  ir.anchorMin = {0, 0};
  ir.anchorMax = {0, 1};
  ir.pivot = {0, 0.5f};
  ir.sizeDelta = {height, 0};
  auto& picture = image.AddComponent<Image>();
  picture.sprite = data.image;
  picture.raycastTarget = false;
  // No picture, no blank plate.
  picture.SetEnabled(!data.image.empty());
  SceneObject& label = list.scene().CreateObject("Label", &o.transform());
  auto& lr = label.AddComponent<RectTransform>();
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 1};
  lr.sizeDelta = {0, 0};
  // Moves only the left edge, past the square picture and a gap of 8: at height 60 the label
  // starts at 68.
  lr.SetOffsetMin({height + 8, 0});
  auto& text = label.AddComponent<Text>();
  text.text = data.text;
  text.color = dropdown.itemTextColor;
  text.alignment = TextAlignment::MiddleLeft;
  text.raycastTarget = false;
  return o;
}

}  // namespace

void Dropdown::Show() {
  if (expanded() || !object().activeInHierarchy()) return;
  Scene& scene = object().scene();
  SceneObject& list = scene.CreateObject("Dropdown List", &transform());
  auto& r = list.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 1};
  r.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
  list.AddComponent<Image>();
  list_ = &list;
  // The template the items are copied from stays hidden, as in any list of this kind.
  Item(*this, list, "Item Template", 0, {}, false).SetActive(false);
  itemSubscriptions_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    const int index = static_cast<int>(i);
    SceneObject& item = Item(*this, list, "Item " + std::to_string(i) + ": " + options[i].text,
                             itemHeight * static_cast<float>(i), options[i], index == value_);
    auto* toggle = item.GetComponent<Toggle>();
    // The flag is ignored: clicking the chosen row turns its toggle off, yet still closes the list
    // and leaves the value alone.
    itemSubscriptions_.push_back(toggle->onValueChanged.Add([this, index](bool) { Choose(index); }));
  }
}

void Dropdown::Hide() {
  itemSubscriptions_.clear();
  if (SceneObject* list = list_.Get()) engine().Destroy(*list);
  // Makes expanded() false at once, so Show can open a new list.
  list_.Reset();
}

void Dropdown::Choose(int index) {
  // Closed first, so onValueChanged listeners find expanded() false and may open the list again.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (expanded())
    Hide();
  else
    Show();
}

}  // namespace engine
