// The developer panel's lists and choices, the frame counter, the list texts, the button that
// is off in the first level and the text copier.
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/dev/buttons_helper.h"
#include "game/dev/check_choice.h"
#include "game/dev/disable_button.h"
#include "game/dev/fps.h"
#include "game/dev/get_text_m.h"
#include "game/util/debug_tools.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

// Checks the developer tools one at a time, mostly by building small objects in the fixture's
// level and reading back their public state. For the panel tests the constructor makes a catalogue
// of six priced entries, and Panel() then adds three dropdowns with their arrows. The lists are
// read after one more frame, so a test calls Panel(), runs a frame and then looks. Choices go from
// a dropdown through CheckChoice into the catalogue's ActivaActions, which is the same array the
// saved record holds. The other tests build what they need themselves and share only the engine
// and the level.
class DevPanelTest : public testing::ChaseTest {
 protected:
  // Three police cars, one shooting action, two roadblocks, priced by key.
  DevPanelTest() {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& root = level->CreateObject("Catalogue");
    catalogue = &root.AddComponent<PlayerActionsCollection>();
    for (glm::ivec2 key : {glm::ivec2{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}}) {
      auto& a = level->CreateObject("Entry", &root.transform()).AddComponent<PlayerAction>();
      a.Type = key;
      // The price encodes the key, so an option's text tells which entry it came from: {0, 2}
      // costs 25, {1, 0} costs 105 and {2, 1} costs 215.
      a.Price = 100 * key.x + 10 * key.y + 5;
      a.Icon = "icon_" + std::to_string(key.x) + std::to_string(key.y);
    }
  }
  ButtonsHelper& Panel() {
    // The catalogue has to be initialised after its entries exist and before the panel reads it.
    // List k and arrow k belong to type k, so the order in which they are added below matters.
    catalogue->Init();
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("DevPanel");
    auto& panel = o.AddComponent<ButtonsHelper>();
    panel.catalogue = catalogue;
    for (int k = 0; k < 3; ++k) {
      engine::SceneObject& list = level->CreateObject("List", &o.transform());
      panel.dropDowns.emplace_back(&list.AddComponent<engine::Dropdown>());
      engine::SceneObject& arrow = level->CreateObject("Arrow", &o.transform());
      // Arrows start switched off, so an active arrow in a test was switched on by the panel.
      arrow.SetActive(false);
      panel.arrows.emplace_back(&arrow);
    }
    return panel;
  }
  static std::vector<std::string> Texts(const engine::Dropdown& d) {
    std::vector<std::string> out;
    for (const auto& o : d.options) out.push_back(o.text);
    return out;
  }

  PlayerActionsCollection* catalogue = nullptr;
};

TEST_F(DevPanelTest, ListsShowTheVariantsHighestFirstSelectTheChoiceAndMarkTheChoicesToMake) {
  ButtonsHelper& panel = Panel();
  Frames(1);
  const engine::Dropdown& cops = *panel.dropDowns[0];
  // The options run from the highest subtype down: with three variants, option i stands for
  // subtype 2 - i, and the prices read 25, 15, 5.
  EXPECT_EQ(Texts(cops), (std::vector<std::string>{"25", "15", "5"}));
  EXPECT_EQ(cops.options[0].image, "icon_02");
  EXPECT_EQ(cops.value(), 2) << "subtype 0, the record's default, is the last option";
  EXPECT_TRUE(panel.arrows[0]->activeSelf());
  EXPECT_EQ(Texts(*panel.dropDowns[1]), (std::vector<std::string>{"105"}));
  EXPECT_FALSE(panel.arrows[1]->activeSelf()) << "one variant: nothing to choose";
  EXPECT_TRUE(panel.arrows[2]->activeSelf());
}

TEST_F(DevPanelTest, AChoiceIsWrittenIntoTheCataloguesChoicesAndTheBusHasNone) {
  ButtonsHelper& panel = Panel();
  CheckChoice& choice = panel.object().AddComponent<CheckChoice>();
  choice.catalogue = catalogue;
  auto sub = panel.dropDowns[0]->onValueChanged.Add([&](int i) { choice.ChoiceCar(i); });
  Frames(1);
  // Option 0 of three is the highest subtype, 3 - 1 - 0 = 2, so the stored choice is a subtype and
  // not the option's index.
  panel.dropDowns[0]->SetValue(0);
  EXPECT_EQ((*catalogue->ActivaActions)[0], 2);
  EXPECT_EQ(catalogue->GetActiveAction(0)->Type, glm::ivec2(0, 2));
  EXPECT_EQ(SLS::Data().ActiveActions[0], 2) << "the record's own array";
  // Type 2 has two variants, so the same option index 0 means subtype 1 here.
  choice.ChoiceObstacle(0);
  EXPECT_EQ((*catalogue->ActivaActions)[2], 1);
  choice.ChoiceSniper(5);  // no such option
  // An index past the end of the list is ignored, and the earlier choice of 0 stays.
  EXPECT_EQ((*catalogue->ActivaActions)[1], 0);
  try {
    choice.ChoiceBus(0);
    // Reached only if nothing was thrown. The catch is written out, instead of using EXPECT_THROW,
    // so that the message can be compared as well.
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Error code!!!");
  }
}

TEST(DebugTools, ItemsToStringNumberedPlainAndWithACaption) {
  const std::vector<int> items{5, 7};
  // The arguments after the items are the caption, the separator and a flag that leaves out the
  // numbers when true.
  EXPECT_EQ(DebugTools::ItemsToString(items, "", ", ", false), "0: 5, 1: 7");
  EXPECT_EQ(DebugTools::ItemsToString(items, "", ", ", true), "5, 7");
  EXPECT_EQ(DebugTools::ItemsToString(items, "X", ", ", false), "X\n0: 5, 1: 7");
  // An empty list still gives the caption and its line break; only an empty caption drops that
  // line.
  EXPECT_EQ(DebugTools::ItemsToString(std::vector<int>{}, "X", ", ", false), "X\n");
  engine::log::MemorySink logs;
  DebugTools::ListAllItems(std::vector<std::string>{"a", "b"}, "ActivaActions: Save", false);
  DebugTools::ListAllEntries(std::map<int, std::string>{{1, "one"}, {2, "two"}}, "");
  // Both calls write a single record with line breaks inside it. The list numbers its items from
  // 0, while the map shows its own keys, 1 and 2.
  EXPECT_EQ(logs.Lines(), (std::vector<std::string>{"ActivaActions: Save\n0: a\n1: b", "1: one\n2: two"}));
}

TEST_F(DevPanelTest, TheButtonIsOffInTheFirstLevelOnlyAndTheCounterCountsRealFrames) {
  struct Case {
    int level;
    bool on;
  };
  // The level is set before the object is built, and no frame runs between the end of the build
  // scope and the checks, so DisableButton has to have done its work by then.
  for (Case c : {Case{1, false}, {2, true}}) {
    SLS::Data().Level.SetValue(c.level);
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::SceneObject* child = nullptr;
    {
      engine::Engine::BuildScope scope(engine);
      engine::SceneObject& o = level->CreateObject("Settings");
      button = &o.AddComponent<engine::Button>();
      image = &o.AddComponent<engine::Image>();
      child = &level->CreateObject("Icon", &o.transform());
      o.AddComponent<DisableButton>();
    }
    EXPECT_EQ(button->interactable, c.on) << "level " << c.level;
    EXPECT_EQ(image->enabled(), c.on) << "level " << c.level;
    EXPECT_EQ(child->activeSelf(), c.on) << "level " << c.level;
  }

  FPS* fps = nullptr;
  {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("FPS");
    fps = &o.AddComponent<FPS>();
    fps->BarFPS = &o.AddComponent<engine::Text>();
    fps->BarFPS->text = "-";
  }
  // Game time stands still from here on, so a counter that measured game time would never complete
  // a second.
  engine::Time::timeScale = 0;
  // The frame it starts in counts to the first second, which ends 60 frames later.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(fps->BarFPS->text, "-") << "first after a second";
  engine.Frame(1.0f / 60);
  // The 60 frames of the loop and this one make 61, the starting frame included.
  EXPECT_EQ(fps->BarFPS->text, "61");
  // With 59 more frames the second is not over, so the old figure stays; the sixtieth frame
  // replaces it.
  for (int i = 0; i < 59; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(fps->BarFPS->text, "61");
  engine.Frame(1.0f / 60);
  // The time scale is static and outlives this test's engine, so it is put back for the tests that
  // follow.
  engine::Time::timeScale = 1;
  EXPECT_EQ(fps->BarFPS->text, "60") << "a real second of 60 frames, the game frozen";
}

TEST_F(DevPanelTest, TheTextCopierFillsTheFirstActiveLabelBelowIt) {
  engine::log::MemorySink logs;
  engine::SceneObject& o = level->CreateObject("Copier");
  o.AddComponent<engine::Text>().text = "Level 3";
  engine::SceneObject& hidden = level->CreateObject("Hidden", &o.transform());
  hidden.AddComponent<engine::Text>();
  // The inactive label is the first child, so a copier that ignored the active state would fill
  // this one instead.
  hidden.SetActive(false);
  engine::SceneObject& shown = level->CreateObject("Shown", &o.transform());
  auto& label = shown.AddComponent<engine::Text>();
  auto& copier = o.AddComponent<GetTextM>();
  copier.UpdateText();
  EXPECT_EQ(label.text, "Level 3");
  // Both labels below are now inactive. The copier's own Text is its source and does not count as
  // a target, so it finds nothing and logs that.
  shown.SetActive(false);
  copier.UpdateText();
  EXPECT_TRUE(logs.Contains("---NO found"));
}

}  // namespace
}  // namespace pursuit
