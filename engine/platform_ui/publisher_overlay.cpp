/*
 * Builds the two advertisement trees on demand and switches them on and off for the
 * LocalPublisher, which is given this object at construction and has it taken away at destruction.
 * Each Show call tests its root with Gone, builds a new tree when the old one is missing or
 * destroyed, then activates it. Control runs the other way through the close button, whose click
 * calls publisher_.Close(). Both trees go into the scene that Overlay finds or creates, and the
 * destructor unloads it through whichever root is still alive.
 */
#include "engine/platform_ui/publisher_overlay.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/platform/local_publisher.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

SceneObject& CanvasRoot(Scene& scene, const char* name, int sortingOrder) {
  SceneObject& o = scene.CreateObject(name);
  o.SetLayer(Layers::UI);
  o.AddComponent<RectTransform>();
  Canvas& canvas = o.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  // As the game's own canvases (the width on a narrow screen, the height on a wide one), so
  // the banner keeps its place under them.
  canvas.matchWidthOrHeight = 0.0f;
  canvas.matchOnWiderScreens = 1.0f;
  return o;
}

Image& Fill(SceneObject& o, Color color, bool raycastTarget) {
  auto& i = o.AddComponent<Image>();
  i.color = color;
  i.raycastTarget = raycastTarget;
  return i;
}

Text& Label(SceneObject& o, const char* text, float fontSize) {
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAlignment::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

// Both tests are needed: a Ref may be null, or may still reach an object that is already marked
// destroyed.
bool Gone(const Ref<SceneObject>& o) { return !o || o->destroyed(); }

}  // namespace

PublisherOverlay::PublisherOverlay(Engine& engine, LocalPublisher& publisher) : engine_(engine), publisher_(publisher) {
  publisher_.SetOverlay(this);
}

PublisherOverlay::~PublisherOverlay() {
  publisher_.SetOverlay(nullptr);
  // A live overlay object means its engine lives too.
  SceneObject* any = !Gone(panel_) ? panel_.Get() : !Gone(banner_) ? banner_.Get() : nullptr;
  // With neither root alive there is nothing to unload, and engine_ is not touched.
  if (any) any->engine().UnloadScene(any->scene());
}

bool PublisherOverlay::PanelPresent() const { return !Gone(panel_); }

bool PublisherOverlay::BannerPresent() const { return !Gone(banner_); }

void PublisherOverlay::ShowPanel() {
  if (Gone(panel_)) BuildPanel();
  panel_->SetActive(true);
  // A fresh panel has an empty countdown and a reused one has old texts, so they are set at each
  // show.
  RefreshPanel();
}

void PublisherOverlay::HidePanel() {
  if (!Gone(panel_)) panel_->SetActive(false);
}

void PublisherOverlay::RefreshPanel() {
  bool over = publisher_.CountdownOver();
  // Both labels are null until the panel is first built, so a refresh before that does nothing.
  if (countdown_) countdown_->text = over ? "" : std::to_string(publisher_.CountdownSeconds());
  if (closeLabel_) closeLabel_->text = over ? "CLOSE" : "SKIP";
}

void PublisherOverlay::ShowBanner() {
  if (Gone(banner_)) BuildBanner();
  banner_->SetActive(true);
}

// Looked up at each build instead of kept, so no reference goes stale when the scene is unloaded.
// Index and name must both match, since -1 alone does not single out this scene.
Scene& PublisherOverlay::Overlay() {
  for (const auto& s : engine_.scenes())
    if (s->isLoaded() && s->buildIndex() == -1 && s->name() == OverlayScene) return *s;
  return engine_.CreateScene(OverlayScene, -1);
}

void PublisherOverlay::BuildPanel() {
  SceneObject& root = CanvasRoot(Overlay(), "AdPanel", PanelSortingOrder);
  // Full screen and a raycast target: nothing of the game beneath takes a press.
  RectTransform& blocker = Widget(root, "Blocker", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(blocker.object(), {0.05f, 0.05f, 0.08f, 0.96f}, true);
  RectTransform& title = Widget(root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 320}, {1000, 140});
  Label(title.object(), "ADVERTISEMENT", 96);
  RectTransform& count = Widget(root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 260});
  countdown_ = Label(count.object(), "", 200);
  // Anchor and pivot are both the top right corner, so the button spans 40 to 340 canvas units
  // from the right edge and 40 to 190 from the top.
  RectTransform& close = Widget(root, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {300, 150});
  Fill(close.object(), {0.35f, 0.35f, 0.4f, 1}, true);
  closeButton_ = close.object().AddComponent<Button>();
  closeClick_ = closeButton_->onClick.Add([this] { publisher_.Close(); });
  RectTransform& label = Widget(close.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  closeLabel_ = Label(label.object(), "SKIP", 56);
  // Hidden until ShowPanel activates it.
  root.SetActive(false);
  panel_ = root;
}

// The strip's anchors span the full width, so its x size of 0 means no change to that width, while
// 150 is its whole height in canvas units: 75 pixels at scale 0.5.
void PublisherOverlay::BuildBanner() {
  SceneObject& root = CanvasRoot(Overlay(), "Banner", BannerSortingOrder);
  // A phone's banner: 50 dp, a third of an inch, on the narrowest common phone.
  RectTransform& strip = Widget(root, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
  Fill(strip.object(), {0.2f, 0.2f, 0.24f, 1}, true);  // a banner takes its own taps
  strip.object().AddComponent<ScreenCover>();  // and the game's controls keep above it
  RectTransform& text = Widget(strip.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(text.object(), "ADVERTISEMENT", 48);
  banner_ = root;
}

}  // namespace engine
