/*
 * Computes a whole town from its plan, with no scene involved. LayoutTown builds the road network,
 * moves it into the layout and hands that to Builder, whose steps run in a fixed order and read
 * what earlier steps stored there. Nearly all shapes are strips: an origin, a direction, a span t
 * along it and a span l across it. The first step that fails sets the error text, and the
 * half-filled layout is dropped. Random frontage draws only from seeds in the plan, so the same
 * plan gives the same town.
 */
#include "content/town/town_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/palette.h"

namespace pursuit::content::town {
namespace {

constexpr float kDash = 3, kDashGap = 3;
constexpr float kMarkingWidth = 0.24f;
constexpr float kRailingWidth = 0.4f;
constexpr float kBridgeApproach = 2;  // decks and railings run on this far past the water

// source counts the roads of the plan, not segments: one road may be cut into several.
std::string Road(int source) { return "town.roads[" + std::to_string(source) + "]"; }
std::string BuildingField(int source) { return "town.buildings[" + std::to_string(source) + "]"; }

// Deterministic and independent of the game's generator, so that building a town never
// changes what a seeded run does next.
class Lots {
 public:
  explicit Lots(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }
  float Range(glm::vec2 r) { return r.x + (r.y - r.x) * Unit(); }

 private:
  uint64_t state_;
};

const std::vector<engine::Color>& DefaultPalette() {
  static const std::vector<engine::Color> colours(palette::Buildings.begin(), palette::Buildings.end());
  return colours;
}

std::vector<Strip> WaterPieces(const RiverPlan& river) {
  std::vector<Strip> out;
  const auto& pts = river.line.points;
  const float h = river.width / 2;
  const size_t n = pts.size();
  // An open line of n points has n - 1 pieces; a closed one has n, the last running back to the
  // first point. Neighbouring points must differ, or the directions divide by zero.
  const size_t count = river.line.closed ? n : n - 1;
  auto dirAt = [&](size_t i) { return glm::normalize(pts[(i + 1) % n] - pts[i]); };
  // Mitred like roads, so the bends leave no dry wedge.
  auto reachAt = [&](size_t before, size_t after) {
    // The clamp keeps rounding from handing acos a value outside its range. With h = 10 a
    // right-angle bend reaches 10 * tan(45 degrees) = 10 m; towards a U-turn the tangent grows
    // without limit, so the reach stops at 30 m.
    float dev = std::acos(std::clamp(glm::dot(dirAt(before), dirAt(after)), -1.0f, 1.0f));
    return std::min(h * std::tan(dev / 2), 3 * h);
  };
  for (size_t i = 0; i < count; ++i) {
    glm::vec2 a = pts[i], b = pts[(i + 1) % n];
    float len = glm::length(b - a);
    float startReach = (i > 0 || river.line.closed) ? reachAt((i + count - 1) % count, i) : 0;
    float endReach = (i + 1 < count || river.line.closed) ? reachAt(i, (i + 1) % count) : 0;
    out.push_back({a, (b - a) / len, -startReach, len + endReach, -h, h});
  }
  return out;
}

class Builder {
 public:
  Builder(const TownPlan& plan, TownLayout& out, std::string& error) : plan_(plan), out_(out), error_(error) {}

  bool Run() {
    out_.sidewalkWidth = plan_.sidewalk;
    out_.navCellSize = plan_.navCellSize;
    out_.navTileSize = plan_.navTileSize;
    out_.groundColor = plan_.ground;
    out_.street = plan_.street;
    if (plan_.river) {
      out_.water = WaterPieces(*plan_.river);
      for (const Strip& w : out_.water) waterQuads_.push_back(w.Corners());
    }
    // The order matters: Frontage has to see the placed buildings to build around them, and Ground
    // bounds what the others laid.
    return Bridges() && Sidewalks() && Markings() && PlacedBuildings() && Frontage() && Ground();
  }

 private:
  const RoadNetwork& roads() const { return out_.roads; }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool InWater(const Quad& q, float margin) const {
    for (const Strip& w : out_.water)
      if (Overlap(q, w.Grown(margin).Corners())) return true;
    return false;
  }

  bool Bridges() {
    if (out_.water.empty()) return true;
    // A node fails when the water comes within half the width of its widest street: 8 m where
    // streets of 10 and 16 m meet. Dead ends are nodes too, so no street may end in the river.
    for (const RoadNode& node : roads().nodes()) {
      float reach = 0;
      for (int s : node.segments) reach = std::max(reach, roads().segments()[static_cast<size_t>(s)].halfWidth());
      for (const Strip& w : out_.water)
        if (w.Grown(reach).Contains(node.at))
          return Fail(Road(roads().segments()[static_cast<size_t>(node.segments[0])].source) +
                      ": has a junction in the river; roads may only cross it");
    }
    const float riverWidth = plan_.river->width;
    for (size_t i = 0; i < roads().segments().size(); ++i) {
      const RoadSegment& s = roads().segments()[i];
      std::vector<Interval> spans;
      for (const Quad& w : waterQuads_)
        if (auto span = CoveredSpan(s.Surface(), w, 0)) {
          // The band runs on without end; only the segment's own length counts.
          Interval own{std::max(span->from, s.Surface().t0), std::min(span->to, s.Surface().t1)};
          if (own.length() > 0) spans.push_back(own);
        }
      if (spans.empty()) continue;
      // Pieces of a bending river overlap; one crossing is their union.
      std::sort(spans.begin(), spans.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
      // Spans [10, 30] and [25, 42] become [10, 42]. Because they are sorted by start, comparing
      // with the last merged one is enough.
      std::vector<Interval> merged;
      for (const Interval& sp : spans) {
        if (!merged.empty() && sp.from <= merged.back().to) merged.back().to = std::max(merged.back().to, sp.to);
        else merged.push_back(sp);
      }
      for (const Interval& sp : merged) {
        // For a 20 m river and a 10 m road the limit is 60 m. Crossing at a right angle covers 20
        // m, so slanted crossings still have room.
        if (sp.length() > 2 * riverWidth + 2 * s.width)
          return Fail(Road(s.source) + ": runs along the river instead of crossing it");
        out_.bridges.push_back({static_cast<int>(i), sp});
        const float h = s.halfWidth();
        Interval deck{sp.from - kBridgeApproach, sp.to + kBridgeApproach};
        // For a 10 m road the railings stand 5.1 to 5.5 m from the centre line and the deck
        // reaches 5.6 m, so they are off the asphalt but still on the deck.
        out_.decks.push_back({s.a, s.dir(), deck.from, deck.to, -h - 0.6f, h + 0.6f});
        out_.railings.push_back({s.a, s.dir(), deck.from, deck.to, h + 0.1f, h + 0.1f + kRailingWidth});
        out_.railings.push_back({s.a, s.dir(), deck.from, deck.to, -h - 0.1f - kRailingWidth, -h - 0.1f});
      }
    }
    return true;
  }

  // Cuts for a band beside or along segment i: every other surface it runs into.
  std::vector<Interval> SurfaceCuts(size_t i, const Strip& band, float tolerance, float grow) const {
    std::vector<Interval> cuts;
    // The grid only offers candidates; CoveredSpan decides. The callback must not query the road
    // grid itself: its seen marks are shared, and a nested visit would make this one skip or
    // repeat segments.
    roads().VisitNear(BoundsOf(band.Corners()), [&](int j) {
      if (static_cast<size_t>(j) == i) return;
      if (auto span = CoveredSpan(band, roads().surface(j), tolerance))
        cuts.push_back({span->from - grow, span->to + grow});
    });
    return cuts;
  }

  bool Sidewalks() {
    const float w = plan_.sidewalk;
    if (w <= 0) return true;
    for (size_t i = 0; i < roads().segments().size(); ++i) {
      const RoadSegment& s = roads().segments()[i];
      const float h = s.halfWidth();
      for (int side : {1, -1}) {
        // The reach is the outer edge of the sidewalk, not of the road, so that the outer corners
        // meet at a bend: 5 m of half width and 3 m of sidewalk give 8.
        Strip band = side > 0 ? s.Band(h, h + w, h + w) : s.Band(-h - w, -h, h + w);
        std::vector<Interval> cuts = SurfaceCuts(i, band, 0.02f, 0);
        for (const Quad& q : waterQuads_)
          if (auto span = CoveredSpan(band, q, 0)) cuts.push_back({span->from - kBridgeApproach, span->to + kBridgeApproach});
        for (const Interval& piece : Subtract({band.t0, band.t1}, cuts, 1.0f))
          out_.sidewalks.push_back({band.origin, band.dir, piece.from, piece.to, band.l0, band.l1});
      }
    }
    return true;
  }

  bool Markings() {
    for (size_t i = 0; i < roads().segments().size(); ++i) {
      const RoadSegment& s = roads().segments()[i];
      Strip band{s.a, s.dir(), 0, s.length(), -kMarkingWidth / 2, kMarkingWidth / 2};
      // Junctions stay clear of dashes.
      for (const Interval& run : Subtract({band.t0, band.t1}, SurfaceCuts(i, band, 0.01f, 1.5f), kDash)) {
        // A 20 m run holds 23 / 6, rounded down to 3 dashes, which take up 15 m; centred, they
        // leave 2.5 m free at each end. A run shorter than one dash gets none.
        const int dashes = static_cast<int>((run.length() + kDashGap) / (kDash + kDashGap));
        const float used = static_cast<float>(dashes) * (kDash + kDashGap) - kDashGap;
        float t = run.from + (run.length() - used) / 2;
        for (int d = 0; d < dashes; ++d, t += kDash + kDashGap)
          out_.markings.push_back({band.origin, band.dir, t, t + kDash, band.l0, band.l1});
      }
    }
    return true;
  }

  // Room for a building: off the roads and their sidewalks (and setback), out of the
  // water and clear of the other buildings by gap.
  bool Free(const Quad& q, float setback, float gap) const {
    if (roads().FirstOverlap(q, plan_.sidewalk + setback) >= 0) return false;
    if (InWater(q, setback)) return false;
    // The grid holds footprints without their gap, so the search area is widened by it, or close
    // neighbours in the next cell would be missed.
    Bounds b = BoundsOf(q);
    b.min -= glm::vec2(gap);
    b.max += glm::vec2(gap);
    return !buildingGrid_.Visit(b, [&](int j) {
      return Overlap(q, out_.buildings[static_cast<size_t>(j)].footprint.Grown(gap).Corners());
    });
  }

  void Add(Building b) {
    // The grid stores positions in out_.buildings: insert before push_back, while size() is still
    // the new index, and never reorder the list.
    buildingGrid_.Insert(BoundsOf(b.footprint.Corners()), static_cast<int>(out_.buildings.size()));
    out_.buildings.push_back(b);
  }

  bool PlacedBuildings() {
    const auto& palette = DefaultPalette();
    for (const BuildingPlan& plan : plan_.buildings) {
      Strip fp = CenteredStrip(plan.at, DirectionOf(plan.yaw), plan.size.y, plan.size.x);
      Quad q = fp.Corners();
      // The bare surface is tested before the one grown by the sidewalk, so that the message can
      // tell the two cases apart.
      if (int r = roads().FirstOverlap(q); r >= 0)
        return Fail(BuildingField(plan.source) + ": stands on " + Road(roads().segments()[static_cast<size_t>(r)].source));
      if (int r = roads().FirstOverlap(q, plan_.sidewalk); r >= 0)
        return Fail(BuildingField(plan.source) + ": stands on the sidewalk of " +
                    Road(roads().segments()[static_cast<size_t>(r)].source));
      if (InWater(q, 0)) return Fail(BuildingField(plan.source) + ": stands in the river");
      // Frontage has not run yet, so each building here comes from the plan and its source is a
      // real index for the message.
      for (const Building& other : out_.buildings)
        if (Overlap(q, other.footprint.Corners()))
          return Fail(BuildingField(plan.source) + ": overlaps " + BuildingField(other.source));
      engine::Color color = plan.color ? *plan.color : palette[static_cast<size_t>(plan.source) % palette.size()];
      Add({fp, plan.height, color, plan.source});
    }
    return true;
  }

  bool Frontage() {
    for (const FrontagePlan& f : plan_.frontage) {
      Lots lots(f.seed);
      const auto& palette = f.palette.empty() ? DefaultPalette() : f.palette;
      for (const RoadSegment& s : roads().segments()) {
        // Matches the margin by which Free grows the roads; with anything less, each lot would
        // clash with its own street.
        const float front = s.halfWidth() + plan_.sidewalk + f.setback;
        for (int side : {1, -1}) {
          float t = f.gap / 2;
          while (t < s.length()) {
            // Each turn of the loop makes the same five draws in the same order, even for a lot
            // left empty. Changing their number or order gives a different town for the same seed.
            float w = lots.Range(f.width), d = lots.Range(f.depth), height = lots.Range(f.height);
            const size_t colour = static_cast<size_t>(lots.Next() % palette.size());
            const bool built = lots.Unit() < f.chance;
            if (!built) {
              // Width plus gap has to be positive, or the loop would not move on.
              t += w + f.gap;
              continue;
            }
            auto lot = [&](float width, float depth) {
              return side > 0 ? Strip{s.a, s.dir(), t, t + width, front, front + depth}
                              : Strip{s.a, s.dir(), t, t + width, -front - depth, -front};
            };
            Strip fp = lot(w, d);
            bool ok = t + w <= s.length() && Free(fp.Corners(), f.setback, f.gap);
            if (!ok) {
              // A smaller lot often fits where a large one does not (near junctions).
              w = f.width.x, d = f.depth.x;
              fp = lot(w, d);
              ok = t + w <= s.length() && Free(fp.Corners(), f.setback, f.gap);
            }
            if (!ok) {
              // Nothing fits here, so try again 2 m further on with fresh draws, until the street
              // ends.
              t += 2;
              continue;
            }
            // Source -1 marks a building without an entry in town.buildings. A shrunken lot keeps
            // the height drawn for it.
            Add({fp, height, palette[colour], -1});
            t += w + f.gap;
          }
        }
      }
    }
    return true;
  }

  bool Ground() {
    Bounds b;
    for (const RoadSegment& s : roads().segments()) b.Add(s.Surface().Grown(plan_.sidewalk).Corners());
    for (const Building& bl : out_.buildings) b.Add(bl.footprint.Corners());
    for (const Strip& w : out_.water) b.Add(w.Corners());
    b.min -= glm::vec2(plan_.margin);
    b.max += glm::vec2(plan_.margin);
    out_.ground = b;
    return true;
  }

  const TownPlan& plan_;
  TownLayout& out_;
  std::string& error_;
  std::vector<Quad> waterQuads_;
  SpatialGrid buildingGrid_{32};
};

}  // namespace

std::optional<TownLayout> LayoutTown(const TownPlan& plan, std::string& error) {
  if (plan.roads.empty()) {
    error = "town.roads: a town needs at least one road";
    return std::nullopt;
  }
  auto network = RoadNetwork::Build(plan.roads, error);
  if (!network) return std::nullopt;
  TownLayout layout;
  // Builder reads the roads through the layout, so they have to be in place before it runs.
  layout.roads = std::move(*network);
  if (!Builder(plan, layout, error).Run()) return std::nullopt;
  return layout;
}

}  // namespace pursuit::content::town
