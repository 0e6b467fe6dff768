/*
 * Checks FindInstance on a static reference that a component type keeps to itself: null with no
 * engine or nothing built, then the first component built, then whichever one is held until that
 * is destroyed.
 */
#include "game/util/instance.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace pursuit {
namespace {

struct Single : engine::Component {
  static inline engine::Ref<Single> self;
};

TEST(FindInstanceTest, FindsTheFirstHoldsItAndFindsAgainOnceItIsDestroyed) {
  // The static reference outlives the engine of this test, so it is emptied both before and after
  // use.
  Single::self = nullptr;
  EXPECT_EQ(FindInstance(Single::self), nullptr) << "no engine";
  engine::Engine e;
  EXPECT_EQ(FindInstance(Single::self), nullptr) << "none built";
  engine::SceneObject& first = e.CreateObject("First");
  Single& a = first.AddComponent<Single>();
  Single& b = e.CreateObject("Second").AddComponent<Single>();
  EXPECT_EQ(FindInstance(Single::self), &a);
  Single::self = b;
  EXPECT_EQ(FindInstance(Single::self), &b) << "the one held wins";
  e.Destroy(b.object());
  e.Frame(1 / 40.f);
  EXPECT_EQ(FindInstance(Single::self), &a) << "a destroyed instance is looked up again";
  Single::self = nullptr;
}

}  // namespace
}  // namespace pursuit
