/*
 * Puts a path component on an object of a fresh engine and compares its length, points, directions
 * and rotations with values worked out by hand, or with its own answers elsewhere on the path.
 * Fractions and distances both count along the arc length, not along the curve's own parameter.
 * Some tests change anchors, handles, closing or transforms on a live path and ask again, so stale
 * values would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/paths/bezier_path.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Measures the distance between the two vectors, so one tolerance covers x, y and z together. A
// NaN fails too, since no comparison with NaN holds.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what = "") {
  EXPECT_LE(glm::distance(a, b), tol) << what << " (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                      << b.y << ", " << b.z << ")";
}

std::vector<glm::vec3> Circle(int n, float r) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < n; ++i) {
    // The angles stop one step short of a full turn, so the first anchor is not repeated; the
    // closed path supplies the last leg.
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  return pts;
}

class BezierPathTest : public ::testing::Test {
 protected:
  BezierPath& Make(std::vector<glm::vec3> anchors, bool closed) {
    return engine.CreateObject("path").AddComponent<BezierPath>(std::move(anchors), closed);
  }
  Engine engine;
};

TEST_F(BezierPathTest, AStraightPathIsAsLongAsItsLegsAndFacesAlongThem) {
  BezierPath& p = Make({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}, false);
  EXPECT_FALSE(p.isClosed());
  EXPECT_NEAR(p.length(), 30, 1e-3f);
  // Fractions are of the whole length, not shared out equally between the legs: 0.2 of 30 is x =
  // 6, still on the first leg of 10.
  for (float t : {0.0f, 0.2f, 0.5f, 0.9f}) {
    ExpectNear(p.GetPointAtTime(t, EndOfPath::Stop), {30 * t, 0, 0}, 1e-3f, "point");
    ExpectNear(p.GetDirectionAtTime(t, EndOfPath::Stop), {1, 0, 0}, 1e-4f, "direction");
    const glm::quat r = p.GetRotationAtTime(t, EndOfPath::Stop);
    ExpectNear(r * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-4f, "forward");
    ExpectNear(r * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-4f, "up");
  }
  ExpectNear(p.GetPointAtDistance(12), {12, 0, 0}, 1e-3f);
}

TEST_F(BezierPathTest, AClosedCircleOfAnchorsIsCloseToACircle) {
  struct Case {
    int anchors;
    float tolerance;  // of the length, relative
  };
  for (Case c : {Case{4, 0.001f}, Case{8, 0.001f}, Case{16, 0.001f}}) {
    BezierPath& p = Make(Circle(c.anchors, 10), true);
    EXPECT_TRUE(p.isClosed());
    EXPECT_NEAR(p.length(), 2 * kPi * 10, 2 * kPi * 10 * c.tolerance) << c.anchors << " anchors";
    for (float t = 0; t < 1; t += 0.05f)
      EXPECT_NEAR(glm::length(p.GetPointAtTime(t)), 10, 10 * c.tolerance * 4) << c.anchors << " anchors, t " << t;
  }
}

TEST_F(BezierPathTest, EndRulesMapFractionsOutsideTheEnds) {
  BezierPath& p = Make({{0, 0, 0}, {10, 0, 0}, {20, 0, 5}}, false);
  const glm::vec3 start{0, 0, 0}, end{20, 0, 5};
  ExpectNear(p.GetPointAtTime(-1, EndOfPath::Stop), start, 1e-4f, "stop below");
  ExpectNear(p.GetPointAtTime(2, EndOfPath::Stop), end, 1e-4f, "stop above");
  ExpectNear(p.GetPointAtTime(1, EndOfPath::Stop), end, 1e-4f, "stop at 1");
  ExpectNear(p.GetDirectionAtTime(5, EndOfPath::Stop), p.GetDirectionAtTime(1, EndOfPath::Stop), 1e-5f);
  // Loop drops whole laps, so 1.25 becomes 0.25 and -0.25 becomes 0.75. Reverse folds back at each
  // end: 1.25 becomes 2 - 1.25 = 0.75, while 2.25 and -0.25 both become 0.25.
  ExpectNear(p.GetPointAtTime(1.25f, EndOfPath::Loop), p.GetPointAtTime(0.25f), 1e-3f, "loop");
  ExpectNear(p.GetPointAtTime(-0.25f, EndOfPath::Loop), p.GetPointAtTime(0.75f), 1e-3f, "loop below");
  ExpectNear(p.GetPointAtTime(1.25f, EndOfPath::Reverse), p.GetPointAtTime(0.75f), 1e-3f, "reverse");
  ExpectNear(p.GetPointAtTime(2.25f, EndOfPath::Reverse), p.GetPointAtTime(0.25f), 1e-3f, "reverse twice");
  ExpectNear(p.GetPointAtTime(-0.25f, EndOfPath::Reverse), p.GetPointAtTime(0.25f), 1e-3f, "reverse below");
}

TEST_F(BezierPathTest, DistancesLoopByDefaultAndNegativeOnesCountBackFromTheEnd) {
  BezierPath& p = Make(Circle(6, 20), true);
  const float len = p.length();
  for (float d : {0.0f, 7.5f, 50.0f, 100.0f}) {
    ExpectNear(p.GetPointAtDistance(d + len), p.GetPointAtDistance(d), 1e-2f, "one lap on");
    ExpectNear(p.GetPointAtDistance(d + 7 * len), p.GetPointAtDistance(d), 2e-2f, "seven laps on");
    ExpectNear(p.GetPointAtDistance(-d), p.GetPointAtDistance(len - d), 1e-2f, "backwards");
    const glm::quat a = p.GetRotationAtDistance(d + len), b = p.GetRotationAtDistance(d);
    // q and -q are the same rotation, so the sign of the dot product must not count.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f);
  }
  ExpectNear(p.GetPointAtDistance(len + 1, EndOfPath::Stop), p.GetPointAtTime(1, EndOfPath::Stop), 1e-4f, "stop");
}

TEST_F(BezierPathTest, EqualDistanceStepsCoverEqualGround) {
  // Anchors unevenly spaced, with a tight bend: the curve's own parameter runs at very
  // different speeds here.
  BezierPath& p = Make({{0, 0, 0}, {3, 0, 0}, {40, 0, 2}, {42, 0, 12}, {10, 0, 30}}, false);
  const float step = 0.5f;
  for (float d = 0; d + step <= p.length(); d += step) {
    // On a bend of radius R a chord falls short of its arc by about step^3 / (24 R^2), some 0.0013
    // at R = 2, which leaves room within the 0.005 allowed.
    const float chord =
        glm::distance(p.GetPointAtDistance(d, EndOfPath::Stop), p.GetPointAtDistance(d + step, EndOfPath::Stop));
    EXPECT_NEAR(chord, step, step * 0.01f) << "at " << d;
  }
}

TEST_F(BezierPathTest, AClosedPathJoinsItsStartSmoothly) {
  BezierPath& p = Make({{0, 0, 0}, {30, 0, 0}, {40, 0, 25}, {5, 0, 20}}, true);
  // The straight legs add up to about 113, so 0.0001 of the length is little more than 0.01; a gap
  // at the join would exceed the tolerance.
  ExpectNear(p.GetPointAtTime(0.9999f), p.GetPointAtTime(0), 0.05f, "point");
  EXPECT_GT(glm::dot(p.GetDirectionAtTime(0.9999f), p.GetDirectionAtTime(0)), 0.999f);
  EXPECT_GT(glm::dot(p.GetDirectionAtTime(0.0001f), p.GetDirectionAtTime(0)), 0.999f);
  // The same anchors open end where they stop, with no join.
  p.SetClosed(false);
  ExpectNear(p.GetPointAtTime(1, EndOfPath::Stop), {5, 0, 20}, 1e-4f, "open end");
}

TEST_F(BezierPathTest, AnchorsAreLocalToTheObjectAndTheTableFollowsChanges) {
  BezierPath& p = Make({{0, 0, 0}, {10, 0, 0}}, false);
  EXPECT_NEAR(p.length(), 10, 1e-3f);
  Transform& t = p.transform();
  t.SetPosition({100, 0, 0});
  t.SetRotation(glm::angleAxis(kPi / 2, glm::vec3(0, 1, 0)));  // local +x turns to world -z
  t.SetLocalScale(glm::vec3(2));
  EXPECT_NEAR(p.length(), 20, 1e-3f);
  // Halfway is local x = 5: scaled to 10, turned to -z, then moved by 100 in x.
  ExpectNear(p.GetPointAtTime(0.5f), {100, 0, -10}, 1e-3f, "moved");
  ExpectNear(p.GetDirectionAtTime(0.5f), {0, 0, -1}, 1e-4f, "turned");

  p.AddAnchor({10, 0, 10});
  // Local legs of 10 and 10 double to 40, and the curve rounding the corner is longer than they
  // are. Moving the last anchor to x = 20 then straightens it to 40.
  EXPECT_GT(p.length(), 40);
  p.SetAnchor(2, {20, 0, 0});
  EXPECT_NEAR(p.length(), 40, 1e-2f);

  // Under a parent, the parent's moves carry it; taken off again with its local pose kept,
  // it is back where its own values put it.
  Transform& parent = engine.CreateObject("parent").transform();
  t.SetParent(&parent, false);
  ExpectNear(p.GetPointAtTime(0), {100, 0, 0}, 1e-3f, "parented");
  // The path's own local values do not change here, so its table has to follow the world pose.
  parent.SetPosition({0, 5, 0});
  ExpectNear(p.GetPointAtTime(0), {100, 5, 0}, 1e-3f, "parent moved");
  t.SetParent(nullptr, false);
  ExpectNear(p.GetPointAtTime(0), {100, 0, 0}, 1e-3f, "unparented");
}

TEST_F(BezierPathTest, ExplicitHandlesShapeTheCurve) {
  BezierPath& p = Make({{0, 0, 0}, {10, 0, 0}}, false);
  // The second argument shapes the curve arriving at the anchor, the third the curve leaving it,
  // both as offsets. The control points become (0, 0, 0), (0, 0, 5), (10, 0, 5) and (10, 0, 0).
  p.SetHandles(0, {0, 0, 0}, {0, 0, 5});
  p.SetHandles(1, {0, 0, 5}, {0, 0, 0});
  ExpectNear(p.GetPointAtTime(0, EndOfPath::Stop), {0, 0, 0}, 1e-4f);
  ExpectNear(p.GetPointAtTime(1, EndOfPath::Stop), {10, 0, 0}, 1e-4f);
  ExpectNear(p.GetDirectionAtTime(0, EndOfPath::Stop), {0, 0, 1}, 1e-4f, "leaves along its handle");
  // z = 3/8 * 5 + 3/8 * 5 = 3.75 at parameter 0.5, which is also half the length because the curve
  // is symmetric.
  EXPECT_NEAR(p.GetPointAtTime(0.5f).z, 3.75f, 1e-2f);  // the cubic's middle
  EXPECT_GT(p.length(), 10);
  p.ClearHandles(0);
  p.ClearHandles(1);
  EXPECT_NEAR(p.length(), 10, 1e-3f);
}

TEST_F(BezierPathTest, DegeneratePathsAnswerWithoutFailing) {
  BezierPath& empty = Make({}, false);
  empty.transform().SetPosition({1, 2, 3});
  EXPECT_EQ(empty.length(), 0);
  ExpectNear(empty.GetPointAtDistance(5), {1, 2, 3}, 1e-5f);
  ExpectNear(empty.GetDirectionAtTime(0.5f), {0, 0, 1}, 1e-5f);

  BezierPath& one = Make({{4, 0, 0}}, true);
  ExpectNear(one.GetPointAtTime(0.3f), {4, 0, 0}, 1e-5f);

  BezierPath& same = Make({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, false);
  EXPECT_EQ(same.length(), 0);
  // Wrapping a distance by a length of zero would give NaN, so this case needs an answer of its
  // own.
  ExpectNear(same.GetPointAtDistance(-3), {1, 0, 1}, 1e-5f);
  const glm::vec3 dir = same.GetDirectionAtTime(0.5f);
  EXPECT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z));
  const glm::quat r = same.GetRotationAtTime(0.5f);
  EXPECT_TRUE(std::isfinite(r.w));
}

}  // namespace
}  // namespace engine
