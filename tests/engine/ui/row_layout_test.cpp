#include "engine/ui/row_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Five stars in a row 80 apart, of which the first n show: those stay centred on the row.
TEST(RowLayoutTest, TheShownChildrenStayCentredWhateverTheirNumber) {
  for (int n = 0; n <= 5; ++n) {
    Engine engine;
    Engine::BuildScope build(engine);
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().SetScreenSize({540, 960});
    RectTransform& row = Widget(canvas, "Stars", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 115}, {400, 64});
    row.object().AddComponent<RowLayout>().spacing = 80;
    std::vector<RectTransform*> stars;
    for (int i = 0; i < 5; ++i) {
      stars.push_back(&Widget(row.object(), "Star", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 7}, {64, 64}));
      stars.back()->object().SetActive(i < n);
    }
    engine.Frame(1.0f / 40);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += stars[static_cast<size_t>(i)]->anchoredPosition.x;
      if (i > 0) {
        EXPECT_FLOAT_EQ(stars[static_cast<size_t>(i)]->anchoredPosition.x - stars[static_cast<size_t>(i - 1)]->anchoredPosition.x, 80) << n << " shown";
      }
      EXPECT_FLOAT_EQ(stars[static_cast<size_t>(i)]->anchoredPosition.y, 7) << "its height is its own";
    }
    EXPECT_FLOAT_EQ(sum, 0) << n << " shown: centred";

    // One more shows later (a hidden one keeps its place meanwhile): the row lays out again.
    if (n == 0 || n == 5) continue;
    stars[static_cast<size_t>(n)]->object().SetActive(true);
    engine.Frame(1.0f / 40);
    EXPECT_FLOAT_EQ(stars[0]->anchoredPosition.x, -40.0f * static_cast<float>(n)) << n + 1 << " shown";
  }
}

}  // namespace
}  // namespace engine
