// An opened developer list greys out the options the catalogue holds no variant for and
// leaves the others to be chosen; a click that closes the list changes nothing.
#include "game/dev/drop_down_controller.h"

#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_events.h"
#include "game/dev/buttons_helper.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

// Opens developer lists with simulated taps and checks which options can be chosen. The
// constructor puts two dropdowns on a canvas, one per action type; ButtonsHelper fills them and a
// DropDownController on each reacts to the click that opens it. Taps travel from the pointer
// through UiEvents to the widgets, so positions have to match the layout given here. The tests run
// one frame before the first tap, and read the toggles only while a list is open.
class DropDownControllerTest : public testing::ChaseTest {
 protected:
  // Police cars 0..2; shooting actions 0 and 2, so the list of type 1 has an option for a
  // subtype 1 that is not there.
  DropDownControllerTest() {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& root = level->CreateObject("Catalogue");
    catalogue = &root.AddComponent<PlayerActionsCollection>();
    // Type 1 has two variants, 0 and 2, so its list gets two options. Counting down from the top
    // they stand for subtypes 1 and 0, and subtype 1 has no entry.
    for (glm::ivec2 key : {glm::ivec2{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}}) {
      auto& a = level->CreateObject("Entry", &root.transform()).AddComponent<PlayerAction>();
      a.Type = key;
      a.Price = 10 * key.y + 5;
    }
    catalogue->Init();
    engine::SceneObject& canvasObject = level->CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>().SetScreenSize({1080, 1920});
    auto& panel = canvasObject.AddComponent<ButtonsHelper>();
    panel.catalogue = catalogue;
    for (int k = 0; k < 2; ++k) {
      engine::RectTransform& r =
          engine::Widget(canvasObject, "List" + std::to_string(k), {0, 0}, {0, 0}, {0, 0}, ListCorner(k), {300, 60});
      r.object().AddComponent<engine::Image>();
      auto& dropdown = r.object().AddComponent<engine::Dropdown>();
      auto& controller = r.object().AddComponent<DropDownController>();
      controller.indexDropDown = k;
      controller.catalogue = catalogue;
      panel.dropDowns.emplace_back(&dropdown);
      lists.push_back(&dropdown);
    }
  }
  // The lists sit at heights 1500 and 1000. An opened list needs 60 units per option below its
  // corner, at most 180 here, so it does not reach the other one.
  static glm::vec2 ListCorner(int k) { return {100, 1500 - 500 * static_cast<float>(k)}; }
  // Press and release get a frame each, so the UI sees them as two separate steps.
  void Tap(glm::vec2 p) {
    pointer.Press(p);
    Frames(1);
    pointer.Release(p);
    Frames(1);
  }
  // The middle of a list that is 300 wide and 60 high.
  void TapList(int k) { Tap(ListCorner(k) + glm::vec2(150, 30)); }
  // Option i of the opened list hangs below it.
  void TapOption(int k, int i) { Tap(ListCorner(k) + glm::vec2(150, -60 * static_cast<float>(i) - 30)); }
  // Needs an open list, since the toggles are looked up under the list object. Inactive ones are
  // included.
  std::vector<engine::Toggle*> Toggles(int k) const {
    return lists[static_cast<size_t>(k)]->list()->GetComponentsInChildren<engine::Toggle>(true);
  }
  // Searches the direct children only. A name that is not found gives a default colour and no
  // error, so the part names in the test have to be exact.
  static engine::Color ChildColour(const engine::Toggle& t, const char* name) {
    for (const auto& child : t.object().children())
      if (child->name == name) return child->GetComponent<engine::Graphic>()->color;
    return {};
  }

  engine::Pointer pointer{engine};
  // Holds the pointer declared above it. Members are initialised in declaration order, so the two
  // must not be swapped.
  engine::UiEvents ui{engine, pointer};
  PlayerActionsCollection* catalogue = nullptr;
  std::vector<engine::Dropdown*> lists;
};

TEST_F(DropDownControllerTest, OnlyOptionsWithoutAVariantAreGreyedOutAndTheRestCanBeChosen) {
  struct Case {
    int type;
    std::vector<bool> choosable;  // by option, highest subtype first
    std::vector<std::string> lines;
  };
  // A logged line holds the option counted from 1, the same option counted from the end, and in
  // brackets the number of toggles. For two options and three toggles that gives "1 2 (3)" and "2
  // 1 (3)".
  const Case cases[] = {
      {0, {true, true, true}, {"1 3 (4)", "2 2 (4)", "3 1 (4)"}},
      {1, {false, true}, {"1 2 (3)", "2 1 (3)"}},
  };
  Frames(1);
  for (const Case& c : cases) {
    // A new sink for each case, so lines from the previous list are not counted again.
    engine::log::MemorySink logs;
    TapList(c.type);
    // Stops the test here if the list stayed closed, because Toggles() reads the opened list.
    ASSERT_TRUE(lists[c.type]->expanded()) << "type " << c.type;
    std::vector<engine::Toggle*> toggles = Toggles(c.type);
    // There is one toggle more than there are options. It comes first, so option o is toggle o +
    // 1.
    ASSERT_EQ(toggles.size(), c.choosable.size() + 1) << "type " << c.type;
    for (size_t o = 0; o < c.choosable.size(); ++o) {
      EXPECT_EQ(toggles[o + 1]->interactable, c.choosable[o]) << "type " << c.type << " option " << o;
      for (const char* part : {"Image", "Label"})
        EXPECT_EQ(ChildColour(*toggles[o + 1], part) == DropDownController::kUnavailable, !c.choosable[o])
            << "type " << c.type << " option " << o << " " << part;
    }
    for (const std::string& line : c.lines) EXPECT_EQ(logs.Count(line), 1u) << line;
    size_t greyed = 0;
    for (bool on : c.choosable) greyed += on ? 0 : 1;
    EXPECT_EQ(logs.Count("GAME OBJECT"), greyed) << "type " << c.type;

    // A greyed-out option takes no choice; the last one, subtype 0, always can.
    const int last = static_cast<int>(c.choosable.size()) - 1;
    // Moves the value to option 0 without an event. If it already stood on the last option, the
    // final check would pass even when the tap did nothing.
    lists[c.type]->SetValueWithoutNotify(0);
    if (!c.choosable[0]) {
      TapOption(c.type, 0);
      // The list stays open after a tap on a greyed-out option, which the next tap relies on.
      EXPECT_TRUE(lists[c.type]->expanded()) << "type " << c.type;
    }
    TapOption(c.type, last);
    EXPECT_FALSE(lists[c.type]->expanded()) << "type " << c.type;
    EXPECT_EQ(lists[c.type]->value(), last) << "type " << c.type;
  }
}

TEST_F(DropDownControllerTest, AClosedListIsLeftAlone) {
  Frames(1);
  TapList(1);
  ASSERT_TRUE(lists[1]->expanded());
  // Created after the opening tap, whose own lines would otherwise be counted below.
  engine::log::MemorySink logs;
  TapList(1);  // closes it
  EXPECT_FALSE(lists[1]->expanded());
  // Calls the handler directly on a list that was never opened, so it has to cope with there being
  // no opened list.
  lists[0]->GetComponent<DropDownController>()->OnPointerClick({});
  EXPECT_EQ(logs.Count("1 2 (3)"), 0u);
  EXPECT_EQ(logs.Count("1 3 (4)"), 0u);
  EXPECT_FALSE(logs.Contains("GAME OBJECT"));
}

}  // namespace
}  // namespace pursuit
