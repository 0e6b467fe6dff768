#include "engine/ui/ui_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 40.f;
using Log = std::vector<std::string>;

// Takes pointer events and writes them down as "down A", "click A", ...
struct Recorder : Component {
  Recorder(Log& log, std::string name) : log(log), name(std::move(name)) {}
  Log& log;
  std::string name;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEvent&) override { log.push_back("down " + name); }
  void OnPointerDrag(const PointerEvent&) override { log.push_back("drag " + name); }
  void OnPointerUp(const PointerEvent&) override { log.push_back("up " + name); }
  void OnPointerClick(const PointerEvent&) override { log.push_back("click " + name); }
};

class UiEventsTest : public ::testing::Test {
 protected:
  Engine engine;
  Pointer pointer{engine};
  UiEvents ui{engine, pointer};
  Log log;
  std::vector<Subscription> subs;

  // Root first, then SetParent: the parent link does not depend on CreateObject(name, parent).
  SceneObject& ChildObject(SceneObject& parent, std::string name) {
    SceneObject& o = engine.CreateObject(std::move(name));
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  SceneObject& MakeCanvas(int sortingOrder = 0) {
    SceneObject& o = engine.CreateObject("Canvas");
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  // An image covering [x, x+w) × [y, y+h) in canvas units (screen pixels at the reference size).
  SceneObject& Box(SceneObject& parent, std::string name, float x, float y, float w, float h) {
    SceneObject& o = ChildObject(parent, std::move(name));
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    o.AddComponent<Image>();
    return o;
  }
  SceneObject& ButtonBox(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    SceneObject& o = Box(parent, name, x, y, w, h);
    subs.push_back(o.AddComponent<Button>().onClick.Add([this, name] { log.push_back("onClick " + name); }));
    return o;
  }
  void Tap(glm::vec2 p) {
    pointer.Press(p);
    engine.Frame(kDt);
    pointer.Release(p);
    engine.Frame(kDt);
  }
};

TEST_F(UiEventsTest, ButtonOverAnImageClicksAndTheImageBlocksWhatIsBeneath) {
  SceneObject& canvas = MakeCanvas();
  ButtonBox(canvas, "beneath", 0, 0, 400, 400);
  SceneObject& panel = Box(canvas, "panel", 100, 100, 800, 800);
  SceneObject& ok = ButtonBox(panel, "ok", 200, 200, 200, 100);
  // The label is a raycast target too: a press on it goes up to its button.
  SceneObject& label = ChildObject(ok, "label");
  auto& lr = label.AddComponent<RectTransform>();
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 1};
  lr.sizeDelta = {0, 0};
  label.AddComponent<Text>().text = "OK";

  Tap({350, 350});  // on the label of "ok", placed inside the panel at (300, 300)
  Tap({150, 150});  // on the panel, over "beneath"
  Tap({50, 50});    // on "beneath" where the panel does not cover it
  EXPECT_EQ(log, (Log{"onClick ok", "onClick beneath"}));
  EXPECT_TRUE(ui.IsPointerOverUi({150, 150}));
  EXPECT_EQ(ui.Raycast({150, 150}), &panel);
  EXPECT_FALSE(ui.IsPointerOverUi({1000, 1000}));

  // A panel that is not a raycast target, or disabled, lets the press through.
  log.clear();
  panel.GetComponent<Image>()->raycastTarget = false;
  Tap({150, 150});
  panel.GetComponent<Image>()->raycastTarget = true;
  panel.GetComponent<Image>()->SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(log, (Log{"onClick beneath", "onClick beneath"}));

  // A clear graphic is still a hit area (the aim's full-screen fire control is one): what
  // fades a widget out and means it hidden takes it out of the hit test as well.
  log.clear();
  panel.GetComponent<Image>()->SetEnabled(true);
  panel.GetComponent<Image>()->color = Color::Clear();
  Tap({150, 150});
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(ui.Raycast({150, 150}), &panel);
}

enum class Second { SameCanvas, OwnCanvas, NestedCanvas };

struct Overlap {
  const char* name;
  int firstOrder, secondOrder;
  Second where;
  const char* winner;
};

TEST_F(UiEventsTest, TheTopmostOfOverlappingButtonsClicks) {
  const Overlap cases[] = {
      {"later in the same canvas", 0, 0, Second::SameCanvas, "second"},
      {"later canvas at equal order", 0, 0, Second::OwnCanvas, "second"},
      {"higher sorting order though earlier", 5, 1, Second::OwnCanvas, "first"},
      {"negative below zero", -1, 0, Second::OwnCanvas, "second"},
      // A nested canvas sorts on its own, not by its place in the outer one.
      {"nested canvas on a higher order", 0, 1, Second::NestedCanvas, "second"},
      {"nested canvas on a lower order", 0, -1, Second::NestedCanvas, "first"},
  };
  for (const Overlap& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    SceneObject& a = MakeCanvas(c.firstOrder);
    SceneObject& b = c.where == Second::SameCanvas ? a : MakeCanvas(c.secondOrder);
    ButtonBox(a, "first", 0, 0, 300, 300);
    // Nested after "first", so the outer canvas alone would put "second" on top.
    if (c.where == Second::NestedCanvas) b.transform().SetParent(&a.transform(), false);
    ButtonBox(b, "second", 100, 100, 300, 300);
    Tap({200, 200});
    EXPECT_EQ(log, (Log{std::string("onClick ") + c.winner}));
    engine.Destroy(a);
    if (c.where == Second::OwnCanvas) engine.Destroy(b);
    engine.Frame(kDt);
  }
}

TEST_F(UiEventsTest, PressOnOneReleaseOnAnotherClicksNeither) {
  SceneObject& canvas = MakeCanvas();
  Box(canvas, "A", 0, 0, 100, 100).AddComponent<Recorder>(log, "A");
  Box(canvas, "B", 200, 0, 100, 100).AddComponent<Recorder>(log, "B");

  pointer.Press({50, 50});
  engine.Frame(kDt);
  pointer.Move({250, 50});
  engine.Frame(kDt);
  pointer.Release({250, 50});
  engine.Frame(kDt);
  EXPECT_EQ(log, (Log{"down A", "drag A", "up A"}));

  // Dragging off and back before the release still clicks; all in one frame works too.
  log.clear();
  pointer.Press({50, 50});
  pointer.Move({250, 50});
  pointer.Move({60, 60});  // folds into one move with the previous
  pointer.Release({60, 60});
  engine.Frame(kDt);
  EXPECT_EQ(log, (Log{"down A", "drag A", "up A", "click A"}));

  // A press on empty screen goes nowhere, and its release clicks nothing.
  log.clear();
  Tap({600, 600});
  pointer.Press({600, 600});
  engine.Frame(kDt);
  pointer.Release({50, 50});
  engine.Frame(kDt);
  EXPECT_TRUE(log.empty());
}

TEST_F(UiEventsTest, ButtonGoneMidPressGetsNothing) {
  enum class Gone { Deactivated, ParentDeactivated, Destroyed, NotInteractable };
  for (Gone gone : {Gone::Deactivated, Gone::ParentDeactivated, Gone::Destroyed, Gone::NotInteractable}) {
    SCOPED_TRACE(static_cast<int>(gone));
    log.clear();
    SceneObject& canvas = MakeCanvas();
    SceneObject& button = ButtonBox(canvas, "b", 0, 0, 100, 100);
    button.AddComponent<Recorder>(log, "b");
    pointer.Press({50, 50});
    engine.Frame(kDt);
    switch (gone) {
      case Gone::Deactivated: button.SetActive(false); break;
      case Gone::ParentDeactivated: canvas.SetActive(false); break;
      case Gone::Destroyed: engine.Destroy(button); break;
      case Gone::NotInteractable: button.GetComponent<Button>()->interactable = false; break;
    }
    engine.Frame(kDt);  // a destroy lands at the end of this frame
    pointer.Release({50, 50});
    engine.Frame(kDt);
    if (gone == Gone::NotInteractable)
      EXPECT_EQ(log, (Log{"down b", "up b", "click b"}));  // the press is taken, but no onClick
    else
      EXPECT_EQ(log, (Log{"down b"}));
    EXPECT_EQ(ui.pressed(), nullptr);
    engine.Destroy(canvas);
    engine.Frame(kDt);
  }
}

// A canvas keeps its tree as lists between frames: every change to the tree shows in the very
// next hit test, made in the same frame or after its end.
TEST_F(UiEventsTest, HitsFollowTheCanvasTreeAsItChanges) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& under = Box(canvas, "under", 0, 0, 400, 400);
  const glm::vec2 at{100, 100};
  EXPECT_EQ(ui.Raycast(at), &under);
  SceneObject& over = Box(canvas, "over", 50, 50, 100, 100);
  EXPECT_EQ(ui.Raycast(at), &over) << "a widget added since the last hit test";
  SceneObject& elsewhere = engine.CreateObject("Elsewhere");
  over.transform().SetParent(&elsewhere.transform(), false);
  EXPECT_EQ(ui.Raycast(at), &under) << "moved out of the canvas";
  over.transform().SetParent(&under.transform(), false);
  EXPECT_EQ(ui.Raycast(at), &over) << "moved back, under another widget";
  over.SetActive(false);
  EXPECT_EQ(ui.Raycast(at), &under) << "deactivated";
  over.SetActive(true);
  engine.Destroy(*over.GetComponent<Image>());
  engine.Frame(kDt);
  EXPECT_EQ(ui.Raycast(at), &under) << "its image destroyed";
  over.AddComponent<Text>();
  EXPECT_EQ(ui.Raycast(at), &over) << "a label added";
  engine.Destroy(over);
  EXPECT_EQ(ui.Raycast(at), &under) << "being destroyed";
  engine.Frame(kDt);
  EXPECT_EQ(ui.Raycast(at), &under) << "gone";
}

TEST_F(UiEventsTest, HitsAreInScreenPixelsOnAScaledCanvas) {
  pointer.screenSize = {540, 960};  // canvas scale 0.5
  SceneObject& canvas = MakeCanvas();
  ButtonBox(canvas, "b", 100, 100, 200, 100);  // screen [50, 150) × [50, 100)
  Tap({160, 60});
  EXPECT_TRUE(log.empty());
  Tap({140, 60});
  EXPECT_EQ(log, (Log{"onClick b"}));
}

TEST_F(UiEventsTest, GraphicWithoutARectIsNotHitAndSaysSoOnce) {
  log::MemorySink sink;
  SceneObject& canvas = MakeCanvas();
  SceneObject& bare = ChildObject(canvas, "bare");
  bare.AddComponent<Image>();
  bare.AddComponent<Recorder>(log, "bare");
  Tap({50, 50});
  Tap({50, 50});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(sink.Count("UI graphic on 'bare' has no RectTransform"), 1u);
}

TEST_F(UiEventsTest, WorldTakesPressesTheUiDoesNotCover) {
  SceneObject& canvas = MakeCanvas();
  Box(canvas, "hud", 0, 0, 100, 100);
  SceneObject& car = engine.CreateObject("car");
  car.AddComponent<Recorder>(log, "car");
  ui.SetWorldRaycaster([&](glm::vec2) { return &car; });
  Tap({50, 50});
  Tap({500, 500});
  EXPECT_EQ(log, (Log{"down car", "up car", "click car"}));
}

// A button action that throws stops at its button: logged, the button disabled, the other
// components of the object and the rest of the frame go on.
TEST_F(UiEventsTest, AnActionThatThrowsDisablesItsButtonAndTheFrameGoesOn) {
  log::MemorySink sink;
  SceneObject& canvas = MakeCanvas();
  SceneObject& ok = Box(canvas, "ok", 0, 0, 200, 200);
  Button& button = ok.AddComponent<Button>();
  button.onClick.AddPersistent([] { throw std::runtime_error("no level 13"); });
  ok.AddComponent<Recorder>(log, "ok");
  Tap({50, 50});
  EXPECT_TRUE(sink.Contains("OnPointerClick of engine::Button on 'ok' in scene 'Untitled' threw: no level 13; the "
                            "component is disabled"));
  EXPECT_FALSE(button.enabled());
  EXPECT_EQ(log, (Log{"down ok", "up ok", "click ok"}));
  log.clear();
  Tap({50, 50});
  EXPECT_EQ(log, (Log{"down ok", "up ok", "click ok"}));
  EXPECT_EQ(sink.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
