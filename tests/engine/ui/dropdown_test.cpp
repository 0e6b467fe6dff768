// A drop-down list through the pointer: it opens on a click, an item click chooses and closes
// it, a disabled item does nothing.
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_events.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 40.f;

// Puts a dropdown with three options at a fixed place on the reference-size canvas, so taps can be
// given as plain screen coordinates, and records each value that onValueChanged reports.
class DropdownTest : public ::testing::Test {
 protected:
  DropdownTest() {
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = engine.CreateObject("List");
    o.transform().SetParent(&canvas.transform(), false);
    auto& r = o.AddComponent<RectTransform>();
    // With anchors and pivot in the lower left corner, anchoredPosition is simply that corner of
    // the rect. The middle is then (250, 530), where the tests tap to open the list.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {100, 500};  // [100, 400) x [500, 560)
    r.sizeDelta = {300, 60};
    o.AddComponent<Image>();
    dropdown = &o.AddComponent<Dropdown>();
    dropdown->AddOptions({{"300", "cop_3"}, {"200", "cop_2"}, {"100", "cop_1"}});
    sub = dropdown->onValueChanged.Add([this](int v) { changes.push_back(v); });
    engine.Frame(kDt);
  }
  // Press and release get a frame each, so the click has been handled when this returns.
  void Tap(glm::vec2 p) {
    pointer.Press(p);
    engine.Frame(kDt);
    pointer.Release(p);
    engine.Frame(kDt);
  }
  // The middle of option i of the opened list, which hangs below the dropdown.
  static glm::vec2 OptionAt(int i) { return {250, 500 - 60 * static_cast<float>(i) - 30}; }

  Engine engine;
  Pointer pointer{engine};
  UiEvents ui{engine, pointer};
  Dropdown* dropdown = nullptr;
  std::vector<int> changes;
  Subscription sub;
};

TEST_F(DropdownTest, AClickOpensTheListAndAnItemClickChoosesAndClosesIt) {
  ASSERT_FALSE(dropdown->expanded());
  Tap({250, 530});
  ASSERT_TRUE(dropdown->expanded());
  SceneObject* list = dropdown->list();
  ASSERT_NE(list, nullptr);
  // The argument true takes in inactive objects. The hidden template comes first, so option i is
  // toggles[i + 1].
  std::vector<Toggle*> toggles = list->GetComponentsInChildren<Toggle>(true);
  ASSERT_EQ(toggles.size(), 4u) << "the hidden template and three options";
  EXPECT_FALSE(toggles[0]->object().activeSelf());
  EXPECT_TRUE(toggles[1]->isOn) << "the chosen option is marked";

  // Items are 60 high and start at the dropdown's lower edge: 500 - 60·2 - 30 = 350 is the middle
  // of option 2.
  Tap(OptionAt(2));
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});

  Tap({250, 530});
  Tap({250, 530});  // a second click closes it unchanged
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownTest, ADisabledItemIsNotChosenAndValuesAreClamped) {
  Tap({250, 530});
  std::vector<Toggle*> toggles = dropdown->list()->GetComponentsInChildren<Toggle>(true);
  // Index 2 is option 1, after the template; the tap at y = 410 lands on it and leaves the list
  // open.
  toggles[2]->interactable = false;
  Tap(OptionAt(1));
  EXPECT_TRUE(dropdown->expanded());
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(changes.empty());

  // Three options make 2 the highest index, so 9 becomes 2 and is reported. The -3 below becomes 0
  // in silence, which is why the record holds only the 2.
  dropdown->SetValue(9);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValueWithoutNotify(-3);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownTest, TheFaceShowsTheChosenOption) {
  SceneObject& caption = engine.CreateObject("Label");
  dropdown->captionText = &caption.AddComponent<Text>();
  dropdown->captionImage = &caption.AddComponent<Image>();
  // The caption was attached after the options were added, so it stays unfilled until this
  // refresh.
  dropdown->RefreshShownValue();
  EXPECT_EQ(dropdown->captionText->text, "300");
  EXPECT_EQ(dropdown->captionImage->sprite, "cop_3");
  Tap({250, 530});
  Tap(OptionAt(1));
  EXPECT_EQ(dropdown->captionText->text, "200");
  dropdown->AddOptions({{"free", ""}});
  // The new option has index 3. This call leaves out the event but still updates the face.
  dropdown->SetValueWithoutNotify(3);
  EXPECT_EQ(dropdown->captionText->text, "free");
  EXPECT_FALSE(dropdown->captionImage->enabled()) << "no picture, no blank plate";
  dropdown->options.resize(2);  // shrunk under the chosen value
  // Resizing the vector directly leaves the value at 3; the refresh brings it back to the last
  // index, 1.
  dropdown->RefreshShownValue();
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(dropdown->captionText->text, "200");
  dropdown->ClearOptions();
  // With no options left there is nothing to show, so the text is emptied too.
  EXPECT_EQ(dropdown->captionText->text, "");
}

}  // namespace
}  // namespace engine
