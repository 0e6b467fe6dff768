/*
 * Measures label text through the process-wide FontMetrics, with no window and no engine frame.
 * Width sets text and size on one shared label and returns its preferred width. With the real
 * font, results are mostly compared with each other, since exact widths depend on the font file;
 * exact numbers are used for the estimate that stands in when the font is missing.
 */
#include "engine/ui/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/font_metrics.h"

namespace engine {
namespace {

class TextTest : public ::testing::Test {
 protected:
  // The metrics outlive the test, so the path is put back here, even when a failed ASSERT has
  // ended the test early.
  void TearDown() override { FontMetrics::Shared().SetFontPath(FontMetrics::kDefaultFontPath); }

  float Width(const char* s, float size) {
    label.text = s;
    label.fontSize = size;
    return label.preferredWidth();
  }

  Engine engine;
  Text& label = engine.CreateObject("label").AddComponent<Text>();
};

TEST_F(TextTest, MeasuresWithTheFontAndNoWindow) {
  ASSERT_TRUE(FontMetrics::Shared().fontAvailable()) << "install fonts-dejavu-core";
  EXPECT_TRUE(label.raycastTarget);

  float a = Width("Police", 40);
  EXPECT_GT(a, 0);
  EXPECT_GT(Width("Police car", 40), a);
  EXPECT_GT(Width("Police", 80), a);
  // Sizes scale the width about linearly, also between whole points and past the cache.
  EXPECT_NEAR(Width("Police", 80) / a, 2.0f, 0.1f);
  EXPECT_NEAR(Width("Police", 40.5f) / a, 40.5f / 40, 0.03f);
  // 2000 / 40 = 50, with five per cent allowed for rounding of glyph sizes.
  EXPECT_NEAR(Width("Police", 2000) / a, 50.0f, 2.5f);
  // Real metrics, not the per-character estimate: "i" and "W" differ.
  EXPECT_LT(Width("iiii", 40) * 2, Width("WWWW", 40));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(TextTest, LinesAndOddInput) {
  float line = Width("12345", 40);
  EXPECT_FLOAT_EQ(Width("12345\n1", 40), line);  // widest line
  label.text = "one";
  float oneLine = label.preferredHeight();
  EXPECT_GT(oneLine, 30);
  label.text = "one\ntwo";
  EXPECT_FLOAT_EQ(label.preferredHeight(), 2 * oneLine);

  EXPECT_EQ(Width("", 40), 0);
  label.text = "";
  EXPECT_EQ(label.preferredHeight(), 0);
  EXPECT_EQ(Width("text", 0), 0);
  EXPECT_EQ(Width("text", -5), 0);
  EXPECT_GE(Width("bad \xff\xfe utf-8 \xc3", 40), 0);
  EXPECT_GT(Width("Ünïcödé €", 40), 0);
}

TEST_F(TextTest, MissingFontLogsOnceAndEstimates) {
  log::MemorySink sink;
  FontMetrics::Shared().SetFontPath("/nonexistent/font.ttf");
  // Five characters give 0.55·40·5 = 110; counted in UTF-8 bytes there would be six, as é takes
  // two. The next line uses the longer line, "abc": 0.55·20·3 = 33.
  EXPECT_FLOAT_EQ(Width("héllo", 40), 0.55f * 40 * 5);  // characters, not bytes
  EXPECT_FLOAT_EQ(Width("ab\nabc", 20), 0.55f * 20 * 3);
  EXPECT_GT(FontMetrics::Shared().Height("x", 40), 0);
  EXPECT_FALSE(FontMetrics::Shared().fontAvailable());
  EXPECT_EQ(sink.Lines().size(), 1u);
  EXPECT_TRUE(sink.Contains("/nonexistent/font.ttf"));

  FontMetrics::Shared().SetFontPath(FontMetrics::kDefaultFontPath);
  // Same text and size as the first estimate, so neither the failed load nor its result may linger
  // once the path is set again.
  EXPECT_NE(Width("héllo", 40), 0.55f * 40 * 5);
}

}  // namespace
}  // namespace engine
