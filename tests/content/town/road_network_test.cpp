// The street graph and the pieces laid out along it, without an engine.
#include <gtest/gtest.h>

#include "content/town/town_layout.h"

namespace pursuit::content::town {
namespace {

RoadPlan Line(std::vector<glm::vec2> points, float width = 12) { return {{{std::move(points), false}}, width}; }

TownLayout Layout(TownPlan plan) {
  std::string error;
  auto layout = LayoutTown(plan, error);
  EXPECT_TRUE(layout) << error;
  return layout ? std::move(*layout) : TownLayout{};
}

TEST(RoadNetwork, CrossingStreetsMeetAtOneNodeAndCloseTheJunctionSquare) {
  TownPlan plan;
  plan.roads = {Line({{-50, 0}, {50, 0}}), Line({{0, -50}, {0, 50}})};
  TownLayout t = Layout(plan);
  EXPECT_EQ(t.roads.segments().size(), 4u);
  ASSERT_EQ(t.roads.nodes().size(), 5u);
  int junctions = 0;
  for (const RoadNode& n : t.roads.nodes()) junctions += n.segments.size() == 4;
  EXPECT_EQ(junctions, 1);
  for (glm::vec2 corner : {glm::vec2{5.9f, 5.9f}, {-5.9f, 5.9f}, {5.9f, -5.9f}, {-5.9f, -5.9f}}) {
    EXPECT_TRUE(t.roads.OnRoad(corner)) << corner.x << ", " << corner.y;
    EXPECT_FALSE(t.roads.OnRoad(corner * 1.1f)) << "nothing pokes out of the junction";
  }
}

TEST(RoadNetwork, BendsAreMitredAndStreetsEndOnTheCentreLineOfATee) {
  TownPlan plan;
  // An L: a square outer corner at (-6, -6). A stem ending on the L's first leg.
  plan.roads = {Line({{0, 100}, {0, 0}, {100, 0}}), Line({{50, 0}, {50, 60}}, 10)};
  TownLayout t = Layout(plan);
  EXPECT_TRUE(t.roads.OnRoad({-5.9f, -5.9f}));
  EXPECT_FALSE(t.roads.OnRoad({-6.2f, -6.2f}));
  for (const RoadSegment& s : t.roads.segments()) {
    if (s.source == 1) {
      EXPECT_EQ(s.extendA, 0) << "the stem stops at the through road's centre line";
    }
  }
  // The stem's corners on the through road are road; beyond its far side is not.
  EXPECT_TRUE(t.roads.OnRoad({45.1f, 5.9f}));
  EXPECT_FALSE(t.roads.OnRoad({50, -6.2f}));
}

TEST(RoadNetwork, RingPiecesMeetInMitresWithoutGapsOrSpikes) {
  TownPlan plan;
  Polyline ring{{}, true};
  for (int k = 0; k < 24; ++k) ring.points.push_back(DirectionOf(15.0f * static_cast<float>(k)) * 150.0f);
  plan.roads = {{{ring}, 12}};
  TownLayout t = Layout(plan);
  // The outer corner at each vertex lies on the bisector, h / cos(7.5 degrees) out.
  const float corner = 6 / std::cos(glm::radians(7.5f));
  for (glm::vec2 v : ring.points) {
    glm::vec2 out = glm::normalize(v);
    EXPECT_TRUE(t.roads.OnRoad(v + out * (corner - 0.1f)));
    EXPECT_FALSE(t.roads.OnRoad(v + out * (corner + 0.2f)));
    EXPECT_TRUE(t.roads.OnRoad(v - out * (corner - 0.1f)));
  }
}

TEST(RoadNetwork, TrianglesFaceUp) {
  TownPlan plan;
  plan.roads = {Line({{-50, 0}, {50, 0}}), Line({{0, -50}, {0, 50}}), Line({{0, 50}, {40, 90}})};
  TownLayout t = Layout(plan);
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  t.roads.Triangles(v, idx);
  ASSERT_EQ(idx.size() % 3, 0u);
  for (size_t i = 0; i < idx.size(); i += 3)
    EXPECT_GT(glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]).y, 0) << i / 3;
}

// A town with a grid, a ring round it, a diagonal and a river: nothing laid beside the
// roads may lie on them.
TEST(TownLayout, SidewalksBuildingsAndMarkingsStayOffTheRoads) {
  TownPlan plan;
  std::vector<Polyline> grid;
  for (float x : {-80.0f, 0.0f, 80.0f}) grid.push_back({{{x, -80}, {x, 80}}, false});
  for (float z : {-80.0f, 0.0f, 80.0f}) grid.push_back({{{-80, z}, {80, z}}, false});
  plan.roads.push_back({grid, 12});
  plan.roads.push_back(Line({{-80, -80}, {80, 80}}, 10));
  Polyline ring{{}, true};
  for (int k = 0; k < 24; ++k) ring.points.push_back(DirectionOf(15.0f * static_cast<float>(k)) * 160.0f);
  plan.roads.push_back({{ring}, 12});
  plan.roads.push_back(Line({{0, 80}, {0, 160}}));
  plan.frontage.push_back({});
  TownLayout t = Layout(plan);
  ASSERT_GT(t.sidewalks.size(), 40u);
  ASSERT_GT(t.buildings.size(), 40u);
  ASSERT_GT(t.markings.size(), 40u);
  for (size_t i = 0; i < t.roads.segments().size(); ++i) {
    const Quad& road = t.roads.surface(static_cast<int>(i));
    for (const Strip& s : t.sidewalks) ASSERT_FALSE(Overlap(s.Corners(), road, 0.05f)) << "sidewalk on road " << i;
    const Quad kerb = t.roads.segments()[i].Surface().Grown(t.sidewalkWidth).Corners();
    for (const Building& b : t.buildings) ASSERT_FALSE(Overlap(b.footprint.Corners(), kerb)) << "building by road " << i;
  }
  // Dashes stop short of the junctions: none lies on a road other than its own.
  for (const Strip& m : t.markings) {
    int roads = 0;
    for (size_t i = 0; i < t.roads.segments().size(); ++i)
      roads += Overlap(m.Corners(), t.roads.surface(static_cast<int>(i)), 0.01f);
    EXPECT_EQ(roads, 1);
  }
}

TEST(TownLayout, RoadsOverTheRiverBecomeBridgesWithRailingsAndNoSidewalk) {
  TownPlan plan;
  plan.roads = {Line({{-100, -100}, {-100, 100}}), Line({{100, -100}, {100, 100}}, 10)};
  plan.river = RiverPlan{{{{-300, 0}, {0, 10}, {300, 0}}, false}, 40};
  TownLayout t = Layout(plan);
  ASSERT_EQ(t.bridges.size(), 2u);
  EXPECT_EQ(t.railings.size(), 4u);
  for (const Bridge& b : t.bridges) EXPECT_NEAR(b.span.length(), 40, 3);
  for (const Strip& s : t.sidewalks)
    for (const Strip& w : t.water) EXPECT_FALSE(Overlap(s.Corners(), w.Corners()));
}

}  // namespace
}  // namespace pursuit::content::town
