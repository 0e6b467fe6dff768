/*
 * Turns the JSON text of a level or of the hub into checked data with its town laid out, or into
 * one error that names the file and the field. The text becomes a json tree, which the readers
 * walk through Field; a failed check throws Bad, and Guarded makes the message of it. ReadTown
 * collects a plan, LayOut makes the layout, and only then can the robber and the street be tested
 * against the roads. Reading stops at the first Bad, so the order of reads and checks decides
 * which problem is reported.
 */
#include "content/town/level_file.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "engine/core/math.h"

namespace pursuit::content {
namespace {

using nlohmann::json;
using town::Polyline;
using town::RoadPlan;
using town::TownPlan;

constexpr double kFar = 5000;  // no coordinate of a town lies further out, in metres
// ReadRoad holds rings and arcs to this: a full circle needs at least 360 / 20 = 18 sides.
constexpr float kArcStepDegrees = 20;  // the sharpest bend between two pieces of a road
constexpr float kWaypointInset = 2;    // waypoints keep this far from the road's edge
constexpr float kLegInset = 1;         // the way between them, this far
constexpr float kStartOffRoute = 1;    // metres the start may lie off the route
constexpr float kStartHeadingSlack = 30;
// Far beyond any town's, and low enough that a hostile file cannot exhaust the stack (the
// library's dump recurses) or take minutes and gigabytes to lay out.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxListLength = 256;
constexpr size_t kMaxGridBlocks = 24;  // each way
constexpr size_t kMaxRoadLines = 128;

// A problem found while reading: the field's path and what is wrong with it.
struct Bad {
  std::string path;
  std::string message;
};

std::string Num(double v) { return engine::ShortestDouble(v); }

// One value of the file together with its path, such as robber.route[2], so that a failed check
// can say where it is. It holds a pointer into the json tree and owns nothing of it: the tree must
// outlive each Field made from it.
class Field {
 public:
  Field(const json& j, std::string path) : j_(&j), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  [[noreturn]] void Fail(std::string message) const { throw Bad{path_, std::move(message)}; }

  Field operator[](std::string_view key) const {
    const json& o = Object();
    auto it = o.find(key);
    if (it == o.end()) throw Bad{Child(key), "is missing"};
    return {*it, Child(key)};
  }
  // Absent and null fields are both left out.
  std::optional<Field> Find(std::string_view key) const {
    const json& o = Object();
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    return Field(*it, Child(key));
  }
  // A key whose value is null counts as present here, unlike in Find.
  bool Has(std::string_view key) const { return Object().contains(key); }
  // Fields not in the list are typing mistakes, which would otherwise go unnoticed.
  void Only(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : Object().items()) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == key;
      if (!known) throw Bad{Child(key), path_.empty() ? std::string("is not a known field") : "is not a field of " + path_};
    }
  }

  size_t Size() const { return Array().size(); }
  Field At(size_t i) const { return {Array()[i], path_ + "[" + std::to_string(i) + "]"}; }
  const json& Array() const {
    if (!j_->is_array()) Fail("must be a list");
    if (j_->size() > kMaxListLength)
      Fail("has " + std::to_string(j_->size()) + " elements; at most " + std::to_string(kMaxListLength));
    return *j_;
  }
  const json& Object() const {
    if (!j_->is_object()) Fail("must be an object");
    return *j_;
  }
  const json& raw() const { return *j_; }

  double Number(double min, double max) const {
    if (!j_->is_number()) Fail("must be a number");
    double v = j_->get<double>();
    if (!std::isfinite(v)) Fail("must be a number");
    if (v < min) Fail("must be at least " + Num(min));
    if (v > max) Fail("must be at most " + Num(max));
    return v;
  }
  int Int(int min, int max) const {
    // A value that is no number becomes NaN and fails the same test as a fraction, with one
    // message for both; 3.0 passes as 3. The range is tested on the double, since converting one
    // that does not fit an int is undefined.
    double v = j_->is_number() ? j_->get<double>() : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(v) || v != std::floor(v)) Fail("must be a whole number");
    if (v < min) Fail("must be at least " + std::to_string(min));
    if (v > max) Fail("must be at most " + std::to_string(max));
    return static_cast<int>(v);
  }
  bool Bool() const {
    if (!j_->is_boolean()) Fail("must be true or false");
    return j_->get<bool>();
  }
  std::string Text(bool allowEmpty) const {
    if (!j_->is_string()) Fail("must be text");
    std::string s = j_->get<std::string>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    return s;
  }
  glm::vec2 Pair(double min, double max) const {
    if (!j_->is_array() || j_->size() != 2) Fail("must be a pair of numbers [a, b]");
    return {static_cast<float>(At(0).Number(min, max)), static_cast<float>(At(1).Number(min, max))};
  }
  glm::vec2 Point() const {
    // Tested before Pair, so that a wrong shape is reported on the point itself. A coordinate out
    // of range is reported on its element: [6000, 0] as route[1] fails at route[1][0].
    if (!j_->is_array() || j_->size() != 2 || !(*j_)[0].is_number() || !(*j_)[1].is_number())
      Fail("must be a point [x, z]");
    return Pair(-kFar, kFar);
  }
  // [min, max] with min <= max.
  glm::vec2 Range(double min, double max) const {
    if (!j_->is_array() || j_->size() != 2) Fail("must be a range [min, max]");
    glm::vec2 r = Pair(min, max);
    if (r.x > r.y) Fail("must be a range [min, max] with min no more than max");
    return r;
  }
  // Points in order; no point repeats the one before it.
  std::vector<glm::vec2> Points(size_t minCount) const {
    std::vector<glm::vec2> out;
    if (Size() < minCount) Fail("must have at least " + std::to_string(minCount) + " points");
    for (size_t i = 0; i < Size(); ++i) {
      glm::vec2 p = At(i).Point();
      // Anything closer than 10 cm counts as a repeat, so each piece between neighbours has a
      // direction that a heading can be taken from. The last point is not compared with the first:
      // the closing piece of a loop is left to the caller.
      if (!out.empty() && glm::length(p - out.back()) < 0.1f) At(i).Fail("repeats the point before it");
      out.push_back(p);
    }
    return out;
  }
  engine::Color Colour() const {
    // A value that is not text becomes an empty string and fails the length test below. Each pair
    // of hex digits is one channel: 80 gives 128 / 255, about 0.5.
    std::string s = j_->is_string() ? j_->get<std::string>() : std::string();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    bool ok = s.size() == 7 && s[0] == '#';
    for (size_t i = 1; ok && i < 7; ++i) ok = hex(s[i]) >= 0;
    if (!ok) Fail("must be a colour \"#rrggbb\"");
    auto channel = [&](size_t i) { return static_cast<float>(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
    return {channel(1), channel(3), channel(5), 1};
  }

 private:
  std::string Child(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  const json* j_;
  std::string path_;
};

// Before parsing: the library's parser callback would cost time quadratic in a list's length.
void CheckDepth(std::string_view text) {
  // Counts the open brackets outside strings, so a bracket in the news text does not add to the
  // depth, and an escaped quote does not end a string. Brackets that do not match are left to the
  // parser.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) throw Bad{"", "is nested more than " + std::to_string(kMaxDepth) + " levels deep"};
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

json ParseJson(std::string_view text) {
  try {
    // The Bad thrown here is no parse_error, so it passes the catch below and keeps its own
    // message.
    CheckDepth(text);
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw Bad{"", "is not valid JSON (" + what + ")"};
  }
}

// (x, z) turned by angle degrees about the origin, the way a heading turns: +z towards +x.
glm::vec2 Turn(glm::vec2 p, float degrees) {
  float r = degrees * engine::Pi / 180;
  float c = std::cos(r), s = std::sin(r);
  // (0, 1) turned by 90 gives (1, 0), the same sense as DirectionOf, so the angles of grids and
  // rings turn the same way.
  return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

glm::vec2 OnCircle(glm::vec2 center, float radius, float compassDegrees) {
  return center + town::DirectionOf(compassDegrees) * radius;
}

std::vector<float> Spacings(Field f) {
  std::vector<float> out;
  if (f.Size() < 1) f.Fail("must list at least one block");
  if (f.Size() > kMaxGridBlocks) f.Fail("must list at most " + std::to_string(kMaxGridBlocks) + " blocks");
  for (size_t i = 0; i < f.Size(); ++i) out.push_back(static_cast<float>(f.At(i).Number(20, 2000)));
  return out;
}

RoadPlan ReadRoad(Field e) {
  // The shape of a road is known by which of these keys it has. Two of them together are an error,
  // and Only then leaves room for that key and the width alone.
  static constexpr std::string_view kinds[] = {"line", "loop", "grid", "ring", "arc"};
  std::string_view kind;
  for (std::string_view k : kinds)
    if (e.Has(k)) {
      if (!kind.empty()) e.Fail("has both " + std::string(kind) + " and " + std::string(k) + "; one road, one shape");
      kind = k;
    }
  if (kind.empty()) e.Fail("needs one of line, loop, grid, ring or arc");
  e.Only({kind, "width"});
  RoadPlan road;
  road.width = static_cast<float>(e["width"].Number(8, 40));
  Field f = e[kind];
  if (kind == "line") {
    road.lines.push_back({f.Points(2), false});
  } else if (kind == "loop") {
    road.lines.push_back({f.Points(3), true});
    // Points compares each point with the one before it and never the last with the first, so the
    // closing piece is tested here.
    if (glm::length(road.lines[0].points.front() - road.lines[0].points.back()) < 0.1f)
      f.Fail("must not repeat its first point at the end; a loop closes itself");
  } else if (kind == "grid") {
    f.Only({"origin", "columns", "rows", "angle"});
    glm::vec2 origin = f["origin"].Point();
    std::vector<float> columns = Spacings(f["columns"]), rows = Spacings(f["rows"]);
    float angle = f.Find("angle") ? static_cast<float>(f["angle"].Number(-360, 360)) : 0;
    // Block sizes become running positions: columns of 100 and 50 give x of 0, 100 and 150. There
    // is one more line than blocks each way, so with a single row this makes 3 + 2 = 5 lines. The
    // turn is about the first corner, which stays at origin.
    std::vector<float> xs{0}, zs{0};
    for (float c : columns) xs.push_back(xs.back() + c);
    for (float r : rows) zs.push_back(zs.back() + r);
    auto place = [&](float x, float z) { return origin + Turn({x, z}, angle); };
    for (float x : xs) road.lines.push_back({{place(x, 0), place(x, zs.back())}, false});
    for (float z : zs) road.lines.push_back({{place(0, z), place(xs.back(), z)}, false});
  } else if (kind == "ring") {
    f.Only({"center", "radius", "sides", "angle"});
    glm::vec2 center = f["center"].Point();
    float radius = static_cast<float>(f["radius"].Number(20, 2000));
    int sides = f["sides"].Int(static_cast<int>(360 / kArcStepDegrees), 256);
    float angle = f.Find("angle") ? static_cast<float>(f["angle"].Number(-360, 360)) : 0;
    Polyline ring{{}, true};
    // Stops short of the full turn, which would repeat the first point; the polyline is marked
    // closed instead.
    for (int k = 0; k < sides; ++k)
      ring.points.push_back(OnCircle(center, radius, angle + 360.0f * static_cast<float>(k) / static_cast<float>(sides)));
    road.lines.push_back(ring);
  } else {
    f.Only({"center", "radius", "from", "to", "sides"});
    glm::vec2 center = f["center"].Point();
    float radius = static_cast<float>(f["radius"].Number(20, 2000));
    float from = static_cast<float>(f["from"].Number(-720, 720));
    float to = static_cast<float>(f["to"].Number(-720, 720));
    float turn = std::fabs(to - from);
    if (turn < 1 || turn > 359) f["to"].Fail("must turn between 1 and 359 degrees from \"from\"");
    int sides = f["sides"].Int(1, 256);
    // A turn of 90 at 20 degrees a piece is 4.5 and needs 5 sides. The small subtraction keeps
    // rounding error from asking for a fourth side when a turn of 60 needs 3.
    int needed = static_cast<int>(std::ceil(turn / kArcStepDegrees - 1e-4f));
    if (sides < needed)
      f["sides"].Fail("must be at least " + std::to_string(needed) + " for a turn of " + Num(turn) + " degrees");
    Polyline arc;
    // An open arc has one point more than it has sides, both ends included. With "to" below "from"
    // the points run the other way round.
    for (int k = 0; k <= sides; ++k)
      arc.points.push_back(OnCircle(center, radius, from + (to - from) * static_cast<float>(k) / static_cast<float>(sides)));
    road.lines.push_back(arc);
  }
  return road;
}

// The one key of e among kinds, which says what the entry is.
std::string_view OneOf(const Field& e, std::initializer_list<std::string_view> kinds, const char* what) {
  // Refers to the characters of the callers' literals, so the result stays good after the list
  // itself is gone.
  std::string_view kind;
  for (std::string_view k : kinds)
    if (e.Has(k)) {
      if (!kind.empty()) e.Fail("has both " + std::string(kind) + " and " + std::string(k) + "; one entry, one kind");
      kind = k;
    }
  if (kind.empty()) e.Fail(std::string("needs one of ") + what);
  return kind;
}

// {"count", "seed"}: how many to scatter, the same for the same seed.
void ReadScatter(Field f, int maxCount, int& count, uint32_t& seed) {
  f.Only({"count", "seed"});
  // At least 1, and CheckStreet relies on it: a count above 0 is its mark of a scattered entry.
  // Without a seed the plan keeps its default one.
  count = f["count"].Int(1, maxCount);
  if (auto v = f.Find("seed")) seed = static_cast<uint32_t>(v->Int(0, std::numeric_limits<int>::max()));
}

town::StreetPlan ReadStreet(const Field& t) {
  town::StreetPlan street;
  if (auto walkers = t.Find("walkers")) {
    // Counts both kinds of entry over the whole list: a path is one passer-by, a scatter is as
    // many as its count. The limit is tested after each entry, so the message names the one that
    // went over it.
    int total = 0;
    for (size_t i = 0; i < walkers->Size(); ++i) {
      Field e = walkers->At(i);
      e.Object();
      town::WalkerPlan w;
      if (OneOf(e, {"path", "sidewalks"}, "path or sidewalks") == "path") {
        e.Only({"path", "speed", "move"});
        w.path = e["path"].Points(2);
        if (auto v = e.Find("speed")) w.speed = static_cast<float>(v->Number(0.2, 5));
        if (auto v = e.Find("move")) w.move = v->Bool();
        total += 1;
      } else {
        e.Only({"sidewalks"});
        ReadScatter(e["sidewalks"], town::kMaxWalkers, w.count, w.seed);
        total += w.count;
      }
      if (total > town::kMaxWalkers) e.Fail("makes more than " + std::to_string(town::kMaxWalkers) + " passers-by in the town");
      street.walkers.push_back(std::move(w));
    }
  }
  if (auto traffic = t.Find("traffic")) {
    int total = 0;
    for (size_t i = 0; i < traffic->Size(); ++i) {
      Field e = traffic->At(i);
      e.Object();
      town::TrafficPlan c;
      if (OneOf(e, {"loop", "streets"}, "loop or streets") == "loop") {
        e.Only({"loop", "speed", "start"});
        c.loop = e["loop"].Points(3);
        if (auto v = e.Find("speed")) c.speed = static_cast<float>(v->Number(1, 30));
        if (auto v = e.Find("start")) c.start = static_cast<float>(v->Number(0, 100000));
        total += 1;
      } else {
        e.Only({"streets"});
        ReadScatter(e["streets"], town::kMaxTraffic, c.count, c.seed);
        total += c.count;
      }
      if (total > town::kMaxTraffic) e.Fail("makes more than " + std::to_string(town::kMaxTraffic) + " traffic cars in the town");
      street.traffic.push_back(std::move(c));
    }
  }
  if (auto props = t.Find("props")) {
    int total = 0;
    for (size_t i = 0; i < props->Size(); ++i) {
      Field e = props->At(i);
      e.Object();
      town::PropPlan p;
      std::string_view kind = OneOf(e, {"trash", "crates", "fence", "sidewalks"}, "trash, crates, fence or sidewalks");
      e.Only({kind});
      Field f = e[kind];
      if (kind == "sidewalks") {
        ReadScatter(f, town::kMaxProps, p.count, p.seed);
        total += p.count;
      } else {
        p.kind = kind == "trash" ? town::PropKind::Trash : kind == "crates" ? town::PropKind::Crates : town::PropKind::Fence;
        // Yaw and pieces belong to fences; on trash or crates they are refused as unknown fields.
        // The place is read below for all three kinds.
        if (p.kind == town::PropKind::Fence) {
          f.Only({"at", "yaw", "pieces"});
          if (auto v = f.Find("yaw")) p.yaw = static_cast<float>(v->Number(-360, 360));
          if (auto v = f.Find("pieces")) p.pieces = v->Int(2, 10);
        } else {
          f.Only({"at"});
        }
        p.at = f["at"].Point();
        total += 1;
      }
      if (total > town::kMaxProps) e.Fail("makes more than " + std::to_string(town::kMaxProps) + " props in the town");
      street.props.push_back(p);
    }
  }
  return street;
}

TownPlan ReadTown(Field t) {
  // The last three are read by ReadStreet from this same object. A field added there has to be
  // listed here too, or it is refused as unknown.
  t.Only({"roads", "river", "buildings", "sidewalk", "margin", "ground", "navigation", "props", "walkers", "traffic"});
  TownPlan plan;
  Field roads = t["roads"];
  if (roads.Size() == 0) roads.Fail("a town needs at least one road");
  // Counts lines, not entries, since a single grid of 24 by 24 blocks lays 25 + 25 = 50 of them.
  size_t lines = 0;
  for (size_t i = 0; i < roads.Size(); ++i) {
    plan.roads.push_back(ReadRoad(roads.At(i)));
    lines += plan.roads.back().lines.size();
  }
  // Roads are checked against each other in pairs.
  if (lines > kMaxRoadLines)
    roads.Fail("make " + std::to_string(lines) + " streets; a town has at most " + std::to_string(kMaxRoadLines));

  if (auto river = t.Find("river")) {
    river->Only({"line", "width"});
    town::RiverPlan r;
    r.line.points = (*river)["line"].Points(2);
    r.width = static_cast<float>((*river)["width"].Number(10, 200));
    plan.river = std::move(r);
  }
  if (auto buildings = t.Find("buildings")) {
    for (size_t i = 0; i < buildings->Size(); ++i) {
      Field e = buildings->At(i);
      if (e.Has("box")) {
        e.Only({"box"});
        Field b = e["box"];
        b.Only({"at", "size", "height", "yaw", "color"});
        town::BuildingPlan s;
        // The index in the file's list, kept because boxes and frontage go to separate lists: in
        // the order box, frontage, box, the boxes get 0 and 2 and the frontage gets 1.
        s.source = static_cast<int>(i);
        s.at = b["at"].Point();
        s.size = b["size"].Pair(2, 400);
        s.height = static_cast<float>(b["height"].Number(2, 400));
        if (auto yaw = b.Find("yaw")) s.yaw = static_cast<float>(yaw->Number(-360, 360));
        if (auto color = b.Find("color")) s.color = color->Colour();
        plan.buildings.push_back(s);
      } else if (e.Has("frontage")) {
        e.Only({"frontage"});
        Field f = e["frontage"];
        f.Only({"seed", "height", "width", "depth", "gap", "setback", "chance", "palette"});
        town::FrontagePlan s;
        s.source = static_cast<int>(i);
        if (auto v = f.Find("seed")) s.seed = static_cast<uint32_t>(v->Int(0, std::numeric_limits<int>::max()));
        if (auto v = f.Find("height")) s.height = v->Range(2, 400);
        if (auto v = f.Find("width")) s.width = v->Range(4, 200);
        if (auto v = f.Find("depth")) s.depth = v->Range(4, 200);
        if (auto v = f.Find("gap")) s.gap = static_cast<float>(v->Number(0, 50));
        if (auto v = f.Find("setback")) s.setback = static_cast<float>(v->Number(0, 50));
        if (auto v = f.Find("chance")) s.chance = static_cast<float>(v->Number(0, 1));
        if (auto v = f.Find("palette")) {
          if (v->Size() == 0) v->Fail("must list at least one colour");
          for (size_t k = 0; k < v->Size(); ++k) s.palette.push_back(v->At(k).Colour());
        }
        plan.frontage.push_back(s);
      } else {
        e.Object();
        e.Fail("needs box or frontage");
      }
    }
  }
  // From here on, an absent field leaves the plan's own default in place.
  if (auto v = t.Find("sidewalk")) plan.sidewalk = static_cast<float>(v->Number(0, 6));
  if (auto v = t.Find("margin")) plan.margin = static_cast<float>(v->Number(0, 1000));
  if (auto v = t.Find("ground")) plan.ground = v->Colour();
  if (auto nav = t.Find("navigation")) {
    nav->Only({"cellSize", "tileSize"});
    if (auto v = nav->Find("cellSize")) plan.navCellSize = static_cast<float>(v->Number(0.2, 1));
    if (auto v = nav->Find("tileSize")) plan.navTileSize = v->Int(32, 1024);
  }
  plan.street = ReadStreet(t);
  return plan;
}

town::TownLayout LayOut(const TownPlan& plan) {
  // LayoutTown reports trouble through this text and an empty result. The Bad made of it carries
  // no path, so the text follows the file name directly.
  std::string error;
  auto layout = town::LayoutTown(plan, error);
  if (!layout) throw Bad{"", error};
  return std::move(*layout);
}

Item ReadItem(Field f) {
  std::string name = f.Text(false);
  // Compares with the names the game gives its items, from 0 up to Cop_4. An item numbered above
  // Cop_4 would need this bound moved and the message below extended.
  for (int i = 0; i <= static_cast<int>(Item::Cop_4); ++i) {
    std::string_view n = pursuit::Name(static_cast<Item>(i));
    if (n == name) return static_cast<Item>(i);
  }
  f.Fail("must be one of Cop_1, Cop_2, Cop_3, Cop_4, Shoot_1, Shoot_2, Shoot_3, Block_1, Block_2, Block_3");
}

RobberData ReadRobber(Field r) {
  r.Only({"health", "route", "loop", "start"});
  RobberData d;
  d.health = static_cast<float>(r["health"].Number(1, 1e6));
  d.route = r["route"].Points(2);
  d.loop = r["loop"].Bool();
  Field s = r["start"];
  s.Only({"point", "heading"});
  d.start = s["point"].Point();
  // Brings the heading to 0 or more and below 360: -90 becomes 270, and 360 becomes 0.
  d.heading = std::fmod(static_cast<float>(s["heading"].Number(-360, 360)) + 360.0f, 360.0f);
  return d;
}

bool LegOnRoad(const town::RoadNetwork& roads, glm::vec2 a, glm::vec2 b) {
  const float len = glm::length(b - a);
  // The way is sampled at steps of at most 1 m, both ends included: 12.3 m gives 13 steps and 14
  // samples. The max keeps one step for points that coincide, where the division below would
  // otherwise be by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(len)));
  for (int i = 0; i <= steps; ++i)
    if (!roads.OnRoad(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), kLegInset)) return false;
  return true;
}

void CheckRobber(RobberData& d, const town::RoadNetwork& roads) {
  auto path = [](size_t i) { return "robber.route[" + std::to_string(i) + "]"; };
  for (size_t i = 0; i < d.route.size(); ++i) {
    // Tested without an inset first, so that a point off the road and one merely too near its edge
    // get different messages.
    if (!roads.OnRoad(d.route[i])) throw Bad{path(i), "the point is not on a road"};
    if (!roads.OnRoad(d.route[i], kWaypointInset))
      throw Bad{path(i), "the point is too near the edge of the road (keep " + Num(kWaypointInset) + " m from it)"};
    if (i > 0 && !LegOnRoad(roads, d.route[i - 1], d.route[i]))
      throw Bad{path(i), "the way from " + path(i - 1) + " leaves the road"};
  }
  if (d.loop && !LegOnRoad(roads, d.route.back(), d.route.front()))
    throw Bad{"robber.loop", "the way from the last point back to the first leaves the road"};

  if (!roads.OnRoad(d.start)) throw Bad{"robber.start.point", "the point is not on a road"};
  // The leg the robber starts on: near the start, running the way it faces.
  const size_t legs = d.route.size() - (d.loop ? 0 : 1);
  int best = -1;
  // Larger than any result of HeadingDifference, so the first leg near enough is taken whatever
  // its direction, and a wrong heading is reported as such below.
  float bestTurn = 360;
  for (size_t i = 0; i < legs; ++i) {
    glm::vec2 a = d.route[i], b = d.route[(i + 1) % d.route.size()];
    if (town::DistanceToSegment(d.start, a, b) > kStartOffRoute) continue;
    // Several legs may pass the start, as where a route comes back along the same street. With
    // legs at 90 and 270 and a heading of 80, the turns are 10 and 170, and the first leg wins. On
    // a tie the earlier leg stays.
    float turn = town::HeadingDifference(town::HeadingOf(b - a), d.heading);
    if (turn < bestTurn) best = static_cast<int>(i), bestTurn = turn;
  }
  if (best < 0) throw Bad{"robber.start.point", "must lie on the route"};
  // The far end of the chosen leg. For the closing leg of a loop this wraps to 0; on an open route
  // the last leg ends at the last point, so nothing wraps.
  const size_t next = (static_cast<size_t>(best) + 1) % d.route.size();
  if (bestTurn > kStartHeadingSlack) {
    float along = town::HeadingOf(d.route[next] - d.route[static_cast<size_t>(best)]);
    throw Bad{"robber.start.heading",
              "must point along the route (it runs at " + std::to_string(static_cast<int>(std::lround(along))) + " degrees there)"};
  }
  d.startLeg = static_cast<int>(next);
}

// Passers-by keep off the roads; traffic keeps on them; a fence stands beside them.
void CheckStreet(const town::TownLayout& town) {
  const town::StreetPlan& street = town.street;
  auto field = [](const char* list, size_t i) { return std::string("town.") + list + "[" + std::to_string(i) + "]"; };
  for (size_t i = 0; i < street.walkers.size(); ++i) {
    const town::WalkerPlan& w = street.walkers[i];
    if (w.count > 0 && town.sidewalks.empty())
      throw Bad{field("walkers", i) + ".sidewalks", "the town has no sidewalks to scatter them on"};
    // The points are tested, not the way between them, so a path may cross a road.
    for (size_t k = 0; k < w.path.size(); ++k)
      if (town.roads.OnRoad(w.path[k]))
        throw Bad{field("walkers", i) + ".path[" + std::to_string(k) + "]", "the point is on a road; passers-by keep off them"};
  }
  for (size_t i = 0; i < street.traffic.size(); ++i) {
    const town::TrafficPlan& c = street.traffic[i];
    const std::string loop = field("traffic", i) + ".loop";
    auto at = [&](size_t k) { return loop + "[" + std::to_string(k) + "]"; };
    // The points are gone through before the legs. A leg that ends at a point off the road would
    // fail too, and its message would blame the way instead of the point.
    for (size_t k = 0; k < c.loop.size(); ++k)
      if (!town.roads.OnRoad(c.loop[k], kWaypointInset)) throw Bad{at(k), "the point is not on a road"};
    for (size_t k = 0; k < c.loop.size(); ++k)
      if (!LegOnRoad(town.roads, c.loop[k], c.loop[(k + 1) % c.loop.size()]))
        throw Bad{at(k), "the way on to the next point leaves the road"};
  }
  for (size_t i = 0; i < street.props.size(); ++i) {
    const town::PropPlan& p = street.props[i];
    if (p.count > 0 && town.sidewalks.empty())
      throw Bad{field("props", i) + ".sidewalks", "the town has no sidewalks to scatter them on"};
    // A scattered entry is given no kind or place of its own by ReadStreet, so the count is looked
    // at first. Trash and crates are not held to the roads here.
    if (p.count == 0 && p.kind == town::PropKind::Fence && town.roads.OnRoad(p.at))
      throw Bad{field("props", i) + ".fence.at", "the point is on a road; a fence stands beside it"};
  }
}

template <class T, class F>
Parsed<T> Guarded(std::string_view fileName, F&& read) {
  // The first Bad becomes the error, as in "level05.json: robber.start.point: must lie on the
  // route"; with an empty path the middle part is left out. The json tree lives inside read, so
  // what it returns must hold copies and no Field.
  try {
    return {read(), ""};
  } catch (const Bad& b) {
    return Parsed<T>::Fail(std::string(fileName) + ": " + (b.path.empty() ? "" : b.path + ": ") + b.message);
  }
}

}  // namespace

Parsed<LevelData> ParseLevel(std::string_view text, std::string_view fileName) {
  return Guarded<LevelData>(fileName, [&] {
    json j = ParseJson(text);
    Field root(j, "");
    root.Object();
    root.Only({"name", "stars", "money", "item", "itemAmount", "buttons", "news", "robber", "town"});
    LevelData d;
    d.fileName = std::string(fileName);
    d.name = root["name"].Text(true);
    d.stars = root["stars"].Int(0, 5);
    d.money = root["money"].Int(0, 1000000);
    d.item = ReadItem(root["item"]);
    Field amount = root["itemAmount"];
    d.itemAmount = static_cast<float>(amount.Number(0, 1));
    // Number lets its own bounds through, so 0 needs this test. It is made on the float, which
    // also refuses a positive number too small for one.
    if (d.itemAmount <= 0) amount.Fail("must be more than 0");
    Field buttons = root["buttons"];
    if (buttons.Size() != 4) buttons.Fail("must list 4 flags: police car, shooting, roadblock, tank");
    for (size_t i = 0; i < 4; ++i) d.buttons[i] = buttons.At(i).Bool();
    d.news = root["news"].Text(false);
    d.robber = ReadRobber(root["robber"]);
    // The checks after this ask the laid-out roads, so the town must come first. The robber's own
    // fields were read before it, so a problem in their form is reported ahead of any in the town.
    d.town = LayOut(ReadTown(root["town"]));
    CheckRobber(d.robber, d.town.roads);
    CheckStreet(d.town);
    return d;
  });
}

Parsed<HubData> ParseHub(std::string_view text, std::string_view fileName) {
  return Guarded<HubData>(fileName, [&] {
    json j = ParseJson(text);
    Field root(j, "");
    root.Object();
    // The hub's own places (stages, prison, paths) are read by the hub's builder.
    root.Only({"name", "town", "stages", "prison", "paths", "copCars"});
    HubData d;
    d.fileName = std::string(fileName);
    d.name = root["name"].Text(false);
    d.town = LayOut(ReadTown(root["town"]));
    // The street is held to the same rules as in a level. The hub's other fields were let through
    // by name above, and their contents are not examined here.
    CheckStreet(d.town);
    return d;
  });
}

}  // namespace pursuit::content
