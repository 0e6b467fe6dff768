// A sprite nobody added is drawn as a checkerboard, never as a plain white rect, and said once.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/view/sprite_library.h"

namespace engine {
namespace {

TEST(SpriteLibrary, AMissingNameGetsTheCheckerboardAndOneLogLineAnAddedOneItsOwnSprite) {
  log::SetStderr(false);
  // Listens before the first lookup of a missing name, because a repeat lookup logs nothing more
  // to count.
  log::MemorySink logs;
  SpriteLibrary lib;
  Sprite star;
  star.plate = false;
  // One default shape, so the size of 1 checked below tells this sprite was stored with its
  // contents.
  star.shapes.push_back(SpriteShape{});
  lib.Add("star", star);

  EXPECT_TRUE(lib.Contains("star"));
  EXPECT_EQ(lib.Find("star")->shapes.size(), 1u);
  EXPECT_EQ(lib.Find(""), nullptr) << "no name is a plain rect by design";
  EXPECT_FALSE(lib.Contains("preview_bg_99"));

  const Sprite* missing = lib.Find("preview_bg_99");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing, &SpriteLibrary::Missing());
  EXPECT_FALSE(missing->plate) << "a plate would be the image's own colour: white in the preview";
  bool magenta = false, black = false;
  // The flags accumulate over the shapes, so neither their order nor the number of squares
  // matters, just that both colours occur.
  for (const SpriteShape& s : missing->shapes) {
    magenta = magenta || (s.color.r == 1 && s.color.g == 0 && s.color.b == 1);
    black = black || (s.color.r == 0 && s.color.g == 0 && s.color.b == 0);
  }
  EXPECT_TRUE(magenta && black);
  // Second lookup of this name, yet the count below stays 1; the first lookup of another name must
  // still log its own line.
  lib.Find("preview_bg_99");
  lib.Find("robber_99");
  EXPECT_EQ(logs.Count("sprite 'preview_bg_99' is missing: drawn as a checkerboard"), 1u) << "once a name";
  EXPECT_TRUE(logs.Contains("sprite 'robber_99' is missing"));
  log::SetStderr(true);
}

}  // namespace
}  // namespace engine
