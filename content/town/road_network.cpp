#include "content/town/road_network.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/math.h"

namespace pursuit::content::town {
namespace {

constexpr float kPi = engine::Pi;
constexpr float kMergeDistance = 0.05f;  // ends closer than this are one node
// Arms this close to opposite carry one road on through a junction.
constexpr float kThroughDegrees = 20;
constexpr float kSharpestDegrees = 20;
constexpr float kMaxReach = 3;  // a mitre never runs on more than this many half widths

std::string Road(int source) { return "town.roads[" + std::to_string(source) + "]"; }

std::string Degrees(float radians) { return std::to_string(static_cast<int>(std::lround(radians * 180 / kPi))); }

struct Raw {
  glm::vec2 a, b;
  float width;
  int source;
  std::vector<float> cuts;  // along the segment, 0..1
};

// Node lookup by position, merging points closer than kMergeDistance.
class NodeIndex {
 public:
  int Find(glm::vec2 p, std::vector<RoadNode>& nodes) {
    const int64_t cx = Cell(p.x), cz = Cell(p.y);
    for (int64_t x = cx - 1; x <= cx + 1; ++x)
      for (int64_t z = cz - 1; z <= cz + 1; ++z) {
        auto it = cells_.find(Key(x, z));
        if (it == cells_.end()) continue;
        for (int n : it->second)
          if (glm::length(nodes[static_cast<size_t>(n)].at - p) < kMergeDistance) return n;
      }
    nodes.push_back({p, {}});
    int n = static_cast<int>(nodes.size()) - 1;
    cells_[Key(cx, cz)].push_back(n);
    return n;
  }

 private:
  static int64_t Cell(float v) { return static_cast<int64_t>(std::floor(v / 1.0f)); }
  static int64_t Key(int64_t x, int64_t z) { return (x << 32) ^ (z & 0xffffffff); }
  std::unordered_map<int64_t, std::vector<int>> cells_;
};

float AngleBetween(glm::vec2 u, glm::vec2 v) { return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)); }

// Centre lines, one straight piece each.
std::vector<Raw> CentreLines(const std::vector<RoadPlan>& roads) {
  std::vector<Raw> raws;
  for (size_t r = 0; r < roads.size(); ++r)
    for (const Polyline& line : roads[r].lines) {
      const size_t n = line.points.size();
      for (size_t i = 0; i + 1 < n + (line.closed ? 1 : 0); ++i) {
        glm::vec2 a = line.points[i], b = line.points[(i + 1) % n];
        if (glm::length(b - a) < kMergeDistance) continue;
        raws.push_back({a, b, roads[r].width, static_cast<int>(r), {}});
      }
    }
  return raws;
}

// Marks every piece where another one crosses it or ends on it; pieces running along each
// other are refused.
bool FindCuts(std::vector<Raw>& raws, std::string& error) {
  std::vector<Bounds> rawBounds;
  SpatialGrid rawGrid(40);
  for (size_t i = 0; i < raws.size(); ++i) {
    Bounds b;
    b.Add(raws[i].a);
    b.Add(raws[i].b);
    rawBounds.push_back(b);
    rawGrid.Insert(b, static_cast<int>(i));
  }
  for (size_t i = 0; i < raws.size(); ++i) {
    Raw& p = raws[i];
    std::string found;
    rawGrid.Visit(rawBounds[i], [&](int jj) {
      auto j = static_cast<size_t>(jj);
      if (j <= i) return false;
      Raw& q = raws[j];
      if (CollinearOverlap(p.a, p.b, q.a, q.b, kMergeDistance)) {
        found = Road(std::max(p.source, q.source)) + ": runs along " + Road(std::min(p.source, q.source));
        if (p.source == q.source) found = Road(p.source) + ": runs along itself";
        return true;
      }
      if (auto hit = SegmentIntersection(p.a, p.b, q.a, q.b)) {
        p.cuts.push_back(hit->x);
        q.cuts.push_back(hit->y);
      }
      return false;
    });
    if (!found.empty()) {
      error = found;
      return false;
    }
  }
  return true;
}

// Cuts the pieces into segments between nodes, and lists each node's segments.
void Split(std::vector<Raw>& raws, std::vector<RoadSegment>& segments, std::vector<RoadNode>& nodes) {
  NodeIndex index;
  for (Raw& p : raws) {
    p.cuts.push_back(0);
    p.cuts.push_back(1);
    std::sort(p.cuts.begin(), p.cuts.end());
    const float len = glm::length(p.b - p.a);
    float last = 0;
    for (size_t k = 1; k < p.cuts.size(); ++k) {
      float t = p.cuts[k];
      if ((t - last) * len < kMergeDistance) continue;
      RoadSegment s;
      s.a = p.a + (p.b - p.a) * last;
      s.b = p.a + (p.b - p.a) * t;
      s.width = p.width;
      s.source = p.source;
      s.nodeA = index.Find(s.a, nodes);
      s.nodeB = index.Find(s.b, nodes);
      // Ends snap to their nodes, so that every arm of a junction starts at one point.
      s.a = nodes[static_cast<size_t>(s.nodeA)].at;
      s.b = nodes[static_cast<size_t>(s.nodeB)].at;
      last = t;
      if (s.nodeA == s.nodeB) continue;
      segments.push_back(s);
    }
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    const RoadSegment& s = segments[i];
    nodes[static_cast<size_t>(s.nodeA)].segments.push_back(static_cast<int>(i));
    nodes[static_cast<size_t>(s.nodeB)].segments.push_back(static_cast<int>(i));
  }
}

struct Arm {
  int segment;
  bool atA;       // the segment's a end is at this node
  glm::vec2 out;  // away from the node
  float half;
};

std::vector<Arm> ArmsOf(size_t n, const std::vector<RoadNode>& nodes, const std::vector<RoadSegment>& segments) {
  std::vector<Arm> arms;
  for (int si : nodes[n].segments) {
    const RoadSegment& s = segments[static_cast<size_t>(si)];
    bool atA = s.nodeA == static_cast<int>(n);
    arms.push_back({si, atA, atA ? s.dir() : -s.dir(), s.halfWidth()});
  }
  return arms;
}

// Two arms of a junction closer than the sharpest allowed angle are refused.
bool CheckAngles(const std::vector<Arm>& arms, const std::vector<RoadSegment>& segments, std::string& error) {
  for (size_t i = 0; i < arms.size(); ++i)
    for (size_t j = i + 1; j < arms.size(); ++j) {
      float angle = AngleBetween(arms[i].out, arms[j].out);
      if (angle >= kSharpestDegrees * kPi / 180) continue;
      const RoadSegment& si = segments[static_cast<size_t>(arms[i].segment)];
      const RoadSegment& sj = segments[static_cast<size_t>(arms[j].segment)];
      error = si.source == sj.source
                  ? Road(si.source) + ": turns too sharply (" + Degrees(angle) + " degrees between its sides)"
                  : Road(std::max(si.source, sj.source)) + ": meets " + Road(std::min(si.source, sj.source)) +
                        " at too sharp an angle (" + Degrees(angle) + " degrees)";
      return false;
    }
  return true;
}

// Metres each arm runs on past the node. An arm runs on by a mitre wherever the gap to its
// neighbour (going round the node) is wider than a half turn: the outer side of a bend.
// Gaps of a half turn or less are closed by the two surfaces crossing, so a street that
// ends on a through road stops at its centre line.
std::vector<float> Reach(const std::vector<Arm>& arms) {
  std::vector<float> reach(arms.size(), 0);
  if (arms.size() < 2) return reach;
  std::vector<size_t> order(arms.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto compass = [&](size_t i) { return HeadingOf(arms[i].out); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compass(a) < compass(b); });
  for (size_t k = 0; k < order.size(); ++k) {
    size_t i = order[k], j = order[(k + 1) % order.size()];
    float gap = compass(j) - compass(i);
    if (gap <= 0) gap += 360;
    if (gap <= 180) continue;
    float mitre = std::max(arms[i].half, arms[j].half) * std::tan((gap - 180) * kPi / 360);
    reach[i] = std::max(reach[i], mitre);
    reach[j] = std::max(reach[j], mitre);
  }
  // A road going on through, bending a little, is mitred even where a street leaves it on
  // the outer side of the bend.
  for (size_t i = 0; i < arms.size(); ++i)
    for (size_t j = i + 1; j < arms.size(); ++j) {
      float deviation = kPi - AngleBetween(arms[i].out, arms[j].out);
      if (deviation > kThroughDegrees * kPi / 180) continue;
      float mitre = std::max(arms[i].half, arms[j].half) * std::tan(deviation / 2);
      reach[i] = std::max(reach[i], mitre);
      reach[j] = std::max(reach[j], mitre);
    }
  return reach;
}

// Junctions: how far each arm runs on past its node.
bool ShapeJunctions(const std::vector<RoadNode>& nodes, std::vector<RoadSegment>& segments, std::string& error) {
  for (size_t n = 0; n < nodes.size(); ++n) {
    const std::vector<Arm> arms = ArmsOf(n, nodes, segments);
    if (!CheckAngles(arms, segments, error)) return false;
    const std::vector<float> reach = Reach(arms);
    for (size_t i = 0; i < arms.size(); ++i) {
      RoadSegment& s = segments[static_cast<size_t>(arms[i].segment)];
      (arms[i].atA ? s.extendA : s.extendB) = std::min(reach[i] / arms[i].half, kMaxReach);
    }
  }
  return true;
}

}  // namespace

std::optional<RoadNetwork> RoadNetwork::Build(const std::vector<RoadPlan>& roads, std::string& error) {
  std::vector<Raw> raws = CentreLines(roads);
  if (!FindCuts(raws, error)) return std::nullopt;
  RoadNetwork net;
  Split(raws, net.segments_, net.nodes_);
  if (!ShapeJunctions(net.nodes_, net.segments_, error)) return std::nullopt;
  net.IndexSurfaces();
  if (!net.CheckSpacing(error)) return std::nullopt;
  return net;
}

void RoadNetwork::IndexSurfaces() {
  for (size_t i = 0; i < segments_.size(); ++i) {
    surfaces_.push_back(segments_[i].Surface().Corners());
    bounds_.push_back(BoundsOf(surfaces_.back()));
    grid_.Insert(bounds_.back(), static_cast<int>(i));
  }
}

// Surfaces may only meet at a shared junction, and junctions need room between them.
bool RoadNetwork::CheckSpacing(std::string& error) const {
  for (size_t i = 0; i < segments_.size(); ++i) {
    const RoadSegment& s = segments_[i];
    if (s.length() < s.width * 0.75f) {
      // Blame the latest road that meets this piece: files add streets to a plan.
      int culprit = s.source;
      for (int node : {s.nodeA, s.nodeB})
        for (int other : nodes_[static_cast<size_t>(node)].segments)
          culprit = std::max(culprit, segments_[static_cast<size_t>(other)].source);
      error = Road(culprit) + ": two junctions only " + std::to_string(static_cast<int>(std::lround(s.length()))) +
              " m apart" + (culprit != s.source ? " on " + Road(s.source) : std::string()) + "; they need at least " +
              std::to_string(static_cast<int>(std::ceil(s.width * 0.75f))) + " m";
      return false;
    }
    std::string found;
    grid_.Visit(bounds_[i], [&](int jj) {
      auto j = static_cast<size_t>(jj);
      if (j <= i) return false;
      const RoadSegment& o = segments_[j];
      if (s.nodeA == o.nodeA || s.nodeA == o.nodeB || s.nodeB == o.nodeA || s.nodeB == o.nodeB) return false;
      if (!Overlap(surfaces_[i], surfaces_[j], 0.05f)) return false;
      found = s.source == o.source ? Road(s.source) + ": comes too close to itself away from a junction"
                                   : Road(std::max(s.source, o.source)) + ": comes too close to " +
                                         Road(std::min(s.source, o.source)) + " away from a junction";
      return true;
    });
    if (!found.empty()) {
      error = found;
      return false;
    }
  }
  return true;
}

bool RoadNetwork::OnRoad(glm::vec2 p, float inset) const {
  Bounds b;
  b.Add(p);
  return grid_.Visit(b, [&](int i) { return segments_[static_cast<size_t>(i)].Surface().Contains(p, inset); });
}

int RoadNetwork::FirstOverlap(const Quad& q, float margin) const {
  int found = -1;
  Bounds b = BoundsOf(q);
  b.min -= glm::vec2(margin);
  b.max += glm::vec2(margin);
  grid_.Visit(b, [&](int i) {
    const RoadSegment& s = segments_[static_cast<size_t>(i)];
    Quad grown = margin > 0 ? s.Surface().Grown(margin).Corners() : surfaces_[static_cast<size_t>(i)];
    if (!Overlap(q, grown, 0.01f)) return false;
    if (found < 0 || i < found) found = i;
    return false;
  });
  return found;
}

void RoadNetwork::Triangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const {
  vertices.reserve(vertices.size() + surfaces_.size() * 4);
  indices.reserve(indices.size() + surfaces_.size() * 6);
  for (const Quad& q : surfaces_) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (glm::vec2 p : q) vertices.push_back({p.x, 0, p.y});
    glm::vec3 up = glm::cross(vertices[base + 1] - vertices[base], vertices[base + 2] - vertices[base]);
    // (v1 - v0) x (v2 - v0) must point up for the surface to be walkable.
    if (up.y > 0) indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

float RoadNetwork::totalLength() const {
  float total = 0;
  for (const RoadSegment& s : segments_) total += s.length();
  return total;
}

}  // namespace pursuit::content::town
