// A sprite's region copied out of its texture into a picture of its own.
#include "game/dev/sprite_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace pursuit {
namespace {

// Each pixel says where it came from: red is x, green is y.
std::shared_ptr<engine::Texture2D> Numbered(int width, int height) {
  // With at most 8 columns the largest channel value is 70, so nothing wraps in the 8-bit
  // channels. Blue and alpha are constant, which makes averaged mip pixels easy to check.
  auto t = std::make_shared<engine::Texture2D>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t->SetPixel(x, y, {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 7, 255});
  t->Apply();
  return t;
}

TEST(SpriteExtensions, TheRegionIsCopiedFromItsTruncatedCornerWithFreshMipLevels) {
  // Corner and size are cut down, not rounded: 2.7, 1.2, 4.9, 3.99 become 2, 1, 4, 3. The copy
  // covers columns 2 to 5 and rows 1 to 3, so its pixel (0, 0) is the source's (2, 1).
  engine::TextureSprite sprite{Numbered(8, 6), {2.7f, 1.2f, 4.9f, 3.99f}};
  std::shared_ptr<engine::Texture2D> copy = SpriteExtensions::GenerateTextureFromSprite(sprite);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->width(), 4);
  EXPECT_EQ(copy->height(), 3);
  EXPECT_TRUE(copy->isReadable);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(copy->GetPixel(x, y), (engine::Rgba8{static_cast<uint8_t>(10 * (x + 2)),
                                                     static_cast<uint8_t>(10 * (y + 1)), 7, 255}))
          << x << ", " << y;
  // 4×3 halves to 2×1 and then 1×1; level 1's first pixel averages the copy's first 2×2 block.
  ASSERT_EQ(copy->mipmapCount(), 3);
  // Red averages 20, 30, 20, 30 to 25, and green averages 10, 10, 20, 20 to 15.
  EXPECT_EQ(copy->GetPixel(0, 0, 1), (engine::Rgba8{25, 15, 7, 255}));
  // The second pixel of level 1 has red 45, from 40 and 50, and the mean of 25 and 45 is 35. Green
  // stays 15 because the third row has no partner and drops out.
  EXPECT_EQ(copy->GetPixel(0, 0, 2), (engine::Rgba8{35, 15, 7, 255}));
}

TEST(SpriteExtensions, AnUnreadableTextureOrARegionOutsideItGivesNothing) {
  auto locked = Numbered(8, 6);
  locked->isReadable = false;
  struct Case {
    const char* name;
    engine::TextureSprite sprite;
    const char* logged;
  };
  // 5 + 4 = 9 passes the width of 8, and a width of 0.5 truncates to 0. The huge width does not
  // fit an int, and converting such a float is undefined in C++, so the range has to be checked on
  // the float.
  const Case cases[] = {
      {"unreadable", {locked, {0, 0, 4, 4}}, "not readable"},
      {"no texture", {nullptr, {0, 0, 4, 4}}, "no texture"},
      {"past the right edge", {Numbered(8, 6), {5, 0, 4, 2}}, "not inside"},
      {"thinner than a pixel", {Numbered(8, 6), {1, 1, 0.5f, 2}}, "empty"},
      {"huge", {Numbered(8, 6), {0, 0, 1e30f, 2}}, "not inside"},
  };
  for (const Case& c : cases) {
    engine::log::MemorySink logs;
    EXPECT_EQ(SpriteExtensions::GenerateTextureFromSprite(c.sprite), nullptr) << c.name;
    EXPECT_TRUE(logs.Contains(c.logged)) << c.name;
  }
  // Reading pixels directly throws, whereas the extension reports the same state with a null
  // result and a log line.
  EXPECT_THROW(locked->GetPixels(0, 0, 1, 1), std::logic_error) << "the texture itself refuses too";
}

}  // namespace
}  // namespace pursuit
