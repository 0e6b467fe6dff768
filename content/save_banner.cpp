/*
 * Puts a strip of text across the top of the screen when progress is not being saved. Each call of
 * Update stops at once if saving works or a banner stands; otherwise it finds or makes the
 * banner's scene, builds the canvas there and keeps a reference to it.
 */
#include "content/save_banner.h"

#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pursuit::content {

// A destroyed canvas counts as none, which is what lets Update build another.
engine::SceneObject* SaveBanner::Shown() const { return banner_ && !banner_->destroyed() ? banner_.Get() : nullptr; }

void SaveBanner::Update(engine::Engine& engine, bool saving) {
  if (saving || Shown()) return;
  engine::Scene* scene = nullptr;
  // A loaded scene that has lost its canvas is used again, not doubled.
  for (const auto& s : engine.scenes())
    if (s->isLoaded() && s->buildIndex() == -1 && s->name() == SceneName) scene = s.get();
  if (!scene) scene = &engine.CreateScene(SceneName, -1);
  engine::SceneObject& canvas = CanvasObject(*scene, "SaveBanner", SortingOrder);
  // The news line's strip, so that it reads as the game's own and hides the ticker beneath.
  engine::RectTransform& strip = Widget(canvas, "Strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 64});
  AddImage(strip.object(), "news_strip", palette::IconBacking).raycastTarget = false;
  engine::RectTransform& label = Widget(strip.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::Text& text = AddText(label.object(), Message, metrics::SmallSize, palette::Text);
  text.alignment = engine::TextAlignment::MiddleCenter;
  text.raycastTarget = false;
  banner_ = canvas;
}

}  // namespace pursuit::content
