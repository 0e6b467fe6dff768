// World poses kept in a cache: right after writes above, reparenting, activation and
// destroys; and the watchers told of changes.
#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/core/core_fixture.h"

namespace engine::test {
namespace {

// The world matrix from the local values up the chain, with nothing cached.
glm::mat4 Uncached(const Transform& t) {
  // Each ancestor's matrix is multiplied on the left of what is built so far, so the result is
  // root * ... * leaf, and at each level a point is scaled, then rotated, then translated.
  glm::mat4 m(1.0f);
  for (const Transform* p = &t; p; p = p->parent())
    m = glm::translate(glm::mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
        glm::scale(glm::mat4(1.0f), p->localScale()) * m;
  return m;
}

// Reading the matrix also refreshes the cache, so a check between two steps makes the next write
// start from a pose already read, where a missed invalidation would show.
void ExpectFresh(const Transform& t) {
  SCOPED_TRACE(t.object().name);
  const glm::mat4 want = Uncached(t);
  const glm::mat4& got = t.localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << c << "," << r;
  // Column 3 of a glm matrix holds the translation, so position() has to agree with it.
  EXPECT_NEAR(glm::length(t.position() - glm::vec3(want[3])), 0, 1e-4f);
}

// The callback reads no pose, because a read is what lets the next change be told again.
struct Counter : TransformWatcher {
  int told = 0;
  void TransformChanged(Transform&) override { ++told; }
};

class TransformTest : public ::testing::Test {
 protected:
  // p is in the parent's space, and is a world position only when parent is null.
  SceneObject& Make(const char* name, SceneObject* parent, glm::vec3 p) {
    SceneObject& o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    o.transform().SetLocalPosition(p);
    return o;
  }
  Engine engine;
};

TEST_F(TransformTest, WorldPosesFollowWritesAboveReparentingActivationAndDestroys) {
  SceneObject& root = Make("root", nullptr, {1, 2, 3});
  SceneObject& mid = Make("mid", &root, {0, 1, 0});
  SceneObject& leaf = Make("leaf", &mid, {0, 0, 2});
  SceneObject& other = Make("other", nullptr, {-5, 0, 0});
  mid.transform().SetLocalScale({2, 2, 2});
  const Transform* all[] = {&root.transform(), &mid.transform(), &leaf.transform(), &other.transform()};
  auto checkAll = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const Transform* t : all) ExpectFresh(*t);
  };
  checkAll("built");

  root.transform().SetLocalRotation(Euler(0, 90, 0));
  checkAll("the root turned");
  root.transform().SetPosition({10, 0, 0});
  // A second write with no read since the first, so it lands on poses that are already stale.
  mid.transform().SetLocalScale({1, 3, 1});
  checkAll("the root moved, the middle rescaled");

  // Under another parent, keeping its local values, then keeping its world pose.
  leaf.transform().SetParent(&other.transform(), false);
  checkAll("moved under other, local kept");
  // other is unturned and unscaled at (-5, 0, 0), so leaf's local (0, 0, 2) comes out at (-5, 0,
  // 2).
  EXPECT_NEAR(glm::length(leaf.transform().position() - glm::vec3(-5, 0, 2)), 0, 1e-5f);
  const glm::vec3 before = leaf.transform().position();
  // To keep the world pose, leaf's local values must change to make up for the root's turn and the
  // middle's uneven scale.
  leaf.transform().SetParent(&mid.transform(), true);
  checkAll("back under the middle, world kept");
  EXPECT_NEAR(glm::length(leaf.transform().position() - before), 0, 1e-4f);
  // A parent moved right after the reparent, with the child already read.
  mid.transform().SetLocalPosition({0, 4, 0});
  checkAll("the middle moved");

  root.SetActive(false);
  root.transform().Translate({0, 1, 0});
  checkAll("moved while inactive");
  root.SetActive(true);
  checkAll("active again");

  // A destroyed sibling takes nothing with it; a child that outlives a destroyed parent's
  // move elsewhere follows its new parent.
  SceneObject& spare = Make("spare", &root, {0, 0, 0});
  leaf.transform().SetParent(&other.transform(), true);
  engine.Destroy(mid);
  engine.Destroy(spare);
  // A frame runs before the checks, so both destroys have been carried out by then.
  engine.Frame(kFrame);
  other.transform().SetPosition({3, 3, 3});
  ExpectFresh(leaf.transform());
  ExpectFresh(root.transform());
  // mid and spare were the only children left here; leaf had already moved to other.
  EXPECT_EQ(root.transform().childCount(), 0);
}

TEST_F(TransformTest, WatchersHearOfChangesOnceUntilThePoseIsRead) {
  SceneObject& root = Make("root", nullptr, {0, 0, 0});
  SceneObject& leaf = Make("leaf", &root, {0, 0, 1});
  SceneObject& other = Make("other", nullptr, {0, 0, 0});
  Counter w;
  leaf.transform().AddWatcher(w);

  leaf.transform().SetLocalPosition({0, 0, 2});
  leaf.transform().SetLocalRotation(Euler(0, 10, 0));
  root.transform().SetPosition({1, 0, 0});
  // The first write makes the pose stale and is told; the second, and the root's move above it,
  // find it stale already and add nothing.
  EXPECT_EQ(w.told, 1) << "stale until read: told once";
  // The value is dropped on purpose: the read alone makes the pose fresh, so the next change is
  // told.
  leaf.transform().position();
  root.transform().SetPosition({2, 0, 0});
  EXPECT_EQ(w.told, 2) << "a change above, after a read";
  leaf.transform().position();
  leaf.transform().SetParent(&other.transform(), false);
  EXPECT_EQ(w.told, 3) << "a new parent";
  leaf.SetLayer(3);
  // The pose has not been read since the new parent, yet this is told: a stale pose does not hold
  // back a layer change, only an equal layer does.
  EXPECT_EQ(w.told, 4) << "a new layer";
  leaf.SetLayer(3);
  EXPECT_EQ(w.told, 4) << "the same layer again";
  // Both poses are made fresh, so the move below would be told if w were still registered. Without
  // these reads the count could stay at 4 just because the pose was stale.
  leaf.transform().position();
  other.transform().position();
  leaf.transform().RemoveWatcher(w);
  other.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(w.told, 4) << "removed";
}

}  // namespace
}  // namespace engine::test
