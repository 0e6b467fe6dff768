// Lines over scene objects and over a path: points by fraction of the length, segments,
// the plane of the points and the points in either space.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/util/path_to_smart_line.h"
#include "game/util/transform_array.h"

namespace pursuit {
namespace {

// Compares component by component within 1e-4, since the points come out of float lengths and
// divisions. The text in what tells which case failed.
void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class SmartLineTest : public ::testing::Test {
 protected:
  // Builds a line object at the given place with one child object per point. The parent is moved
  // before the children exist, and SetPosition places them in world space, so the points stay
  // where the test asked whatever the parent's position. Init comes last because it measures the
  // lengths from the transforms already in the list. Mind the order of the flags: closed comes
  // first here, while the component takes worldCoord first.
  TransformArray& Line(std::vector<glm::vec3> points, bool closed, bool worldCoord = true,
                       glm::vec3 at = glm::vec3(0.0f)) {
    engine::SceneObject& o = scene.CreateObject("Line");
    o.transform().SetPosition(at);
    auto& line = o.AddComponent<TransformArray>(worldCoord, closed);
    for (glm::vec3 p : points) {
      engine::SceneObject& point = scene.CreateObject("Point", &o.transform());
      point.transform().SetPosition(p);
      line.transforms.push_back(&point);
    }
    line.Init();
    return line;
  }

  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Lines", 1);
  // Two sides of 10 at a right angle: an open line is 20 long, and a closed one adds a diagonal of
  // 10 * sqrt(2), about 14.14.
  const std::vector<glm::vec3> corner{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
};

TEST_F(SmartLineTest, PointsAlongAnOpenAndAClosedLine) {
  TransformArray& open = Line(corner, false);
  // The lengths are running totals at the end of each segment, 10 and then 10 + 10, not the length
  // of each segment by itself.
  ASSERT_EQ(open.Lenghts(), (std::vector<float>{10, 20}));
  EXPECT_FLOAT_EQ(open.TotalLenght(), 20);
  struct Case {
    float t;
    glm::vec3 point;
  };
  // 0.5 is the start of the second segment: 10 < 10 does not hold for the first.
  for (Case c : {Case{0.25f, {5, 0, 0}}, {0.5f, {10, 0, 0}}, {0.75f, {10, 5, 0}}, {1, {10, 10, 0}},
                 {2, {10, 10, 0}}, {-1, {0, 0, 0}}, {0, {0, 0, 0}}})
    ExpectNear(open.GetPoint(c.t), c.point, ("open at t = " + std::to_string(c.t)).c_str());

  TransformArray& closed = Line(corner, true);
  EXPECT_EQ(closed.Lenghts().size(), 3u);
  EXPECT_NEAR(closed.TotalLenght(), 20 + 10 * std::sqrt(2.0f), 1e-4f);
  ExpectNear(closed.GetPoint(1), {0, 0, 0}, "closed at its end");
  // Worked through: the whole is about 34.14, so 0.9 of it is 30.73, which is 10.73 into the
  // closing segment of 14.14. That is 0.76 of the way from (10, 10, 0) back to the first point,
  // leaving about (2.41, 2.41, 0).
  ExpectNear(closed.GetPoint(0.9f), glm::vec3(10, 10, 0) * (1 - (0.9f * closed.TotalLenght() - 20) / (10 * std::sqrt(2.0f))),
             "closed on its closing segment");
}

TEST_F(SmartLineTest, SegmentsByFraction) {
  TransformArray& open = Line(corner, false);
  struct Case {
    float t;
    int segment;
  };
  // Fractions outside 0 to 1 are held at the ends, so -1 gives the first segment and 3 the last.
  // The end of the line belongs to the last segment, not to one past it.
  for (Case c : {Case{-1, 0}, {0.25f, 0}, {0.5f, 1}, {1, 1}, {3, 1}})
    EXPECT_EQ(open.GetSegment(c.t), c.segment) << "t = " << c.t;
  // Closing three points adds a third segment, and the fraction 1 is the end of that one instead
  // of wrapping round to segment 0.
  EXPECT_EQ(Line(corner, true).GetSegment(1), 2);
}

TEST_F(SmartLineTest, TheLengthsAreASnapshotUntilTheNextInit) {
  TransformArray& open = Line(corner, false);
  // Moving the last point from y = 10 to y = 20 makes the second segment 20 long. The total stays
  // at 20 until Init measures again and gives 10 + 20 = 30.
  open.transforms[2]->transform().SetPosition({10, 20, 0});
  EXPECT_FLOAT_EQ(open.TotalLenght(), 20);
  ExpectNear(open.GetPoints(true).At(2), {10, 20, 0}, "the points themselves are read live");
  open.Init();
  EXPECT_FLOAT_EQ(open.TotalLenght(), 30);
}

TEST_F(SmartLineTest, ThePlaneOfThreePointsAndOfTwo) {
  // The expected normal is the cross product of the edges from the first point: (1, 0, 0) x (0, 1,
  // 0) = (0, 0, 1).
  auto [centre, normal] = Line({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false).GetPlane();
  ExpectNear(centre, {1.0f / 3, 1.0f / 3, 0}, "centroid");
  ExpectNear(normal, {0, 0, 1}, "normal");
  auto [centre2, normal2] = Line({{0, 0, 0}, {4, 0, 0}}, false).GetPlane();
  ExpectNear(centre2, {2, 0, 0}, "centroid of two");
  ExpectNear(normal2, {0, 0, 0}, "two points span no plane");
  auto [centre0, normal0] = Line({{5, 5, 5}}, false).GetPlane();
  // The sum covers both results in one check: a centre left at the point itself, (5, 5, 5), would
  // fail it.
  ExpectNear(centre0 + normal0, {0, 0, 0}, "one point: nothing");
}

TEST_F(SmartLineTest, PointsInTheSpaceAsked) {
  const glm::vec3 at{100, 0, 0};
  // The line object stands at x = 100 while its points stay at the world corner, so asking for
  // local points must subtract 100 from x: (0, 0, 0) becomes (-100, 0, 0).
  TransformArray& world = Line(corner, true, true, at);
  std::vector<glm::vec3> local = world.GetPoints(false).ToVector();
  ASSERT_EQ(local.size(), 3u) << "a closed line does not repeat its first point";
  for (size_t i = 0; i < 3; ++i) ExpectNear(local[i], corner[i] - at, "world points seen locally");

  TransformArray& held = Line(corner, false, false, at);  // holds local points
  std::vector<glm::vec3> out = held.GetPoints(true).ToVector();
  for (size_t i = 0; i < 3; ++i) ExpectNear(out[i], corner[i], "local points seen in the world");
  // A quarter of 20 is 5 along the first side, (5, 0, 0) in the world and (-95, 0, 0) seen from
  // the object. GetPoint does not convert, so callers have to look at the line's space first.
  ExpectNear(held.GetPoint(0.25f), glm::vec3(5, 0, 0) - at, "a line of local points answers locally");
  EXPECT_THROW(held.GetDirection(0.5f), std::logic_error);
}

TEST_F(SmartLineTest, APathBehindTheLineIsHeldAtItsEndsAndMovedToTheOrigin) {
  engine::SceneObject& o = scene.CreateObject("Curve");
  // The object starts away from the origin so that the move made by Init can be seen.
  o.transform().SetPosition({5, 0, 5});
  // The anchors lie on one straight line of length 20, which makes the expected points plain
  // fractions of 20. The length gets a wider tolerance than the points.
  o.AddComponent<engine::BezierPath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false);
  auto& line = o.AddComponent<PathToSmartLine>();
  ExpectNear(line.GetPoint(0.5f), {0, 0, 0}, "before Init there is no path");
  line.Init();
  ExpectNear(o.transform().position(), {0, 0, 0}, "moved to the origin");
  EXPECT_NEAR(line.TotalLenght(), 20, 1e-3f);
  EXPECT_TRUE(line.WorldCoord());
  EXPECT_FALSE(line.Closed());
  ExpectNear(line.GetPoint(0.5f), {0, 0, 10}, "the middle");
  ExpectNear(line.GetPoint(2), {0, 0, 20}, "past the end");
  ExpectNear(line.GetPoint(-1), {0, 0, 0}, "before the start");
  ExpectNear(line.GetDirection(0.5f), {0, 0, 1}, "direction");
}

TEST_F(SmartLineTest, VisibleIsTheObjectsOwnActiveFlag) {
  engine::SceneObject& parent = scene.CreateObject("Parent");
  engine::SceneObject& o = scene.CreateObject("Line", &parent.transform());
  auto& line = o.AddComponent<TransformArray>();
  parent.SetActive(false);
  EXPECT_TRUE(line.Visible()) << "a hidden parent does not count";
  line.SetVisible(false);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(line.ToString(), "Line");
}

}  // namespace
}  // namespace pursuit
