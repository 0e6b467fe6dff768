// A CPU-side picture: its mip chain, which only Apply(true) refreshes, and its refusals.
#include "engine/view/texture_2d.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(Texture2D, MipLevelsHalveDownToOnePixelAndFollowTheirPictureOnlyWhenApplied) {
  Texture2D t(5, 2);
  ASSERT_EQ(t.mipmapCount(), 3) << "5x2, 2x1, 1x1";
  EXPECT_EQ(Texture2D(5, 2, false).mipmapCount(), 1);
  const std::vector<Rgba8> white(4, Rgba8{255, 255, 255, 255});
  // These four pixels are exactly the block that level 1's first pixel averages.
  t.SetPixels(0, 0, 2, 2, white);
  t.Apply(false);
  EXPECT_EQ(t.GetPixel(0, 0, 1), Rgba8{}) << "left as it was";
  t.Apply(true);
  EXPECT_EQ(t.GetPixel(0, 0, 1), (Rgba8{255, 255, 255, 255}));
  // Level 1 holds one white and one empty pixel; their mean of 127.5 rounds up to 128, alpha
  // included.
  EXPECT_EQ(t.GetPixel(0, 0, 2), (Rgba8{128, 128, 128, 128})) << "half of level 1 is white";
  // Columns 1 and 2 of row 1: the first was painted, the second lies just outside the block.
  EXPECT_EQ(t.GetPixels(1, 1, 2, 1), (std::vector<Rgba8>{{255, 255, 255, 255}, {}}));
}

TEST(Texture2D, BlocksOutsideTheWrongNumberOfPixelsAndUnreadablePicturesAreRefused) {
  Texture2D t(4, 4);
  // Starts inside, but 3 + 2 = 5 runs past the width of 4.
  EXPECT_THROW(t.GetPixels(3, 0, 2, 1), std::out_of_range);
  EXPECT_THROW(t.GetPixels(-1, 0, 1, 1), std::out_of_range);
  // A 2x2 block needs four pixels, not three.
  EXPECT_THROW(t.SetPixels(0, 0, 2, 2, std::vector<Rgba8>(3)), std::invalid_argument);
  t.isReadable = false;
  EXPECT_THROW(t.GetPixels(0, 0, 1, 1), std::logic_error);
}

}  // namespace
}  // namespace engine
