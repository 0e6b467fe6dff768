// Broken level files: each gives one message naming the file and the field.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "content/town/level_file.h"

namespace pursuit {
namespace {

using nlohmann::json;

// A 3 x 3 grid of 70 m blocks with 12 m streets at -105, -35, 35 and 105 each way, and a
// robber going round four blocks.
json Valid() {
  // The cases below lean on these numbers. The origin at -105 plus three blocks of 70 puts the
  // streets at -105, -35, 35 and 105, and a width of 12 puts their edges 6 m to either side. The
  // route is a square of 140 m, and the start lies on its first side, heading 90, which is towards
  // growing x. Each call parses a fresh copy, so a test may damage its own freely.
  return json::parse(R"({
    "name": "Test", "stars": 1, "money": 100, "item": "Cop_2", "itemAmount": 0.5,
    "buttons": [true, false, false, true], "news": "[NEWS] test",
    "robber": {"health": 100, "route": [[-105, -105], [35, -105], [35, 35], [-105, 35]], "loop": true,
               "start": {"point": [-70, -105], "heading": 90}},
    "town": {
      "roads": [{"grid": {"origin": [-105, -105], "columns": [70, 70, 70], "rows": [70, 70, 70]}, "width": 12}],
      "buildings": [{"frontage": {"seed": 3}}],
      "props": [], "walkers": [], "traffic": []
    }
  })");
}

// One way to spoil the valid file and the complaint expected for it; breakIt changes the document
// in place, and what only labels a failure.
struct Case {
  const char* what;
  std::function<void(json&)> breakIt;
  std::string message;  // after "level05.json: "
};

TEST(LevelErrors, TheValidFileParses) {
  auto parsed = content::ParseLevel(Valid().dump(), "level05.json");
  ASSERT_TRUE(parsed) << parsed.error;
  // The start (-70, -105) lies between route[0] at x -105 and route[1] at x 35, so the robber is
  // on the leg that ends at route[1].
  EXPECT_EQ(parsed->robber.startLeg, 1);
  // The single frontage entry grows into many buildings while parsing. Error messages still count
  // the entries of the file, which is why a box added after it is reported as buildings[1].
  EXPECT_GT(parsed->town.buildings.size(), 20u);
}

TEST(LevelErrors, StreetLifeByHandAndScattered) {
  json j = Valid();
  // Each list mixes an entry placed by hand with one that is scattered by count and seed. The
  // walker's path at x -27.5 runs 1.5 m outside the edge of the street centred on -35, since
  // walkers must keep off the roads.
  j["town"]["walkers"] = json::parse(R"([{"path": [[-27.5, -20], [-27.5, 20]], "speed": 1.5, "move": false}, {"sidewalks": {"count": 12, "seed": 4}}])");
  // The loop closes by itself from its last point to its first, so all four sides have to run
  // along streets.
  j["town"]["traffic"] = json::parse(R"([{"loop": [[-105, -105], [-105, 35], [35, 35], [35, -105]], "speed": 9, "start": 20}, {"streets": {"count": 3}}])");
  // Trash at (-35, 0) lies in the middle of a street and is accepted; a fence at the same point is
  // refused in the cases below.
  j["town"]["props"] = json::parse(R"([{"trash": {"at": [-35, 0]}}, {"fence": {"at": [0, 0], "yaw": 90, "pieces": 5}}, {"sidewalks": {"count": 9, "seed": 2}}])");
  auto parsed = content::ParseLevel(j.dump(), "level05.json");
  ASSERT_TRUE(parsed) << parsed.error;
  const auto& street = parsed->town.street;
  ASSERT_EQ(street.walkers.size(), 2u);
  EXPECT_FALSE(street.walkers[0].move);
  EXPECT_FLOAT_EQ(street.walkers[0].speed, 1.5f);
  // Parsing keeps a scattered entry as one record with its count, so twelve walkers are still a
  // single element here.
  EXPECT_EQ(street.walkers[1].count, 12);
  EXPECT_EQ(street.walkers[1].seed, 4u);
  ASSERT_EQ(street.traffic.size(), 2u);
  EXPECT_FLOAT_EQ(street.traffic[0].start, 20);
  EXPECT_EQ(street.traffic[1].count, 3);
  ASSERT_EQ(street.props.size(), 3u);
  EXPECT_EQ(street.props[1].kind, content::town::PropKind::Fence);
  EXPECT_EQ(street.props[1].pieces, 5);
  EXPECT_EQ(street.props[2].count, 9);
}

// Each case damages a fresh copy of the valid file and compares the whole message, so a change of
// wording, of field path or of which check speaks first shows up here.
TEST(LevelErrors, EachBrokenFieldIsNamed) {
  // Several values sit just past a limit. The line to (55, -128) falls 23 m over 160 m, about 8
  // degrees. The road at z -100 crosses streets 5 m from their junctions at z -105. The box at x
  // -22 is 10 m wide, so its near face at -27 is 2 m off the road's edge, on the sidewalk. The
  // route point (-100, -95) is 5 m from the middle of its street, leaving 1 m to the edge where 2
  // m are needed. Crowds of 30 and 11 make 41, and the entry that passes 40 is blamed.
  const Case cases[] = {
      {"missing", [](json& j) { j.erase("news"); }, "news: is missing"},
      {"unknown top", [](json& j) { j["colour"] = 1; }, "colour: is not a known field"},
      {"typo", [](json& j) { j["town"]["roads"][0]["witdh"] = 12; },
       "town.roads[0].witdh: is not a field of town.roads[0]"},
      {"narrow", [](json& j) { j["town"]["roads"][0]["width"] = 6; }, "town.roads[0].width: must be at least 8"},
      {"text width", [](json& j) { j["town"]["roads"][0]["width"] = "wide"; }, "town.roads[0].width: must be a number"},
      {"no shape", [](json& j) { j["town"]["roads"][0].erase("grid"); },
       "town.roads[0]: needs one of line, loop, grid, ring or arc"},
      {"small block", [](json& j) { j["town"]["roads"][0]["grid"]["rows"][1] = 10; },
       "town.roads[0].grid.rows[1]: must be at least 20"},
      {"coarse ring",
       [](json& j) { j["town"]["roads"].push_back({{"ring", {{"center", {0, 0}}, {"radius", 200}, {"sides", 12}}}, {"width", 12}}); },
       "town.roads[1].ring.sides: must be at least 18"},
      {"coarse arc",
       [](json& j) {
         // The ring of this radius needs 18 sides, 20 degrees each; a quarter turn at that rate
         // takes 4.5, which rounds up to the 5 in the message. In these literals a brace list
         // becomes a JSON object if every element is a pair led by a string, and an array
         // otherwise.
         j["town"]["roads"].push_back(
             {{"arc", {{"center", {0, 0}}, {"radius", 200}, {"from", 0}, {"to", 90}, {"sides", 3}}}, {"width", 12}});
       },
       "town.roads[1].arc.sides: must be at least 5 for a turn of 90 degrees"},
      {"point", [](json& j) { j["town"]["roads"].push_back({{"line", {{0, 0}, {"x", 1}}}, {"width", 12}}); },
       "town.roads[1].line[1]: must be a point [x, z]"},
      {"repeat", [](json& j) { j["town"]["roads"].push_back({{"line", {{0, 200}, {0, 200}}}, {"width", 12}}); },
       "town.roads[1].line[1]: repeats the point before it"},
      {"along", [](json& j) { j["town"]["roads"].push_back({{"line", {{-105, -105}, {0, -105}}}, {"width", 12}}); },
       "town.roads[1]: runs along town.roads[0]"},
      {"too close",
       [](json& j) { j["town"]["roads"].push_back({{"line", {{-95, -60}, {-95, -40}}}, {"width", 12}}); },
       "town.roads[1]: comes too close to town.roads[0] away from a junction"},
      {"sharp", [](json& j) { j["town"]["roads"].push_back({{"line", {{-105, -105}, {55, -128}}}, {"width", 12}}); },
       "town.roads[1]: meets town.roads[0] at too sharp an angle (8 degrees)"},
      {"junctions close", [](json& j) { j["town"]["roads"].push_back({{"line", {{-160, -100}, {160, -100}}}, {"width", 12}}); },
       "town.roads[1]: two junctions only 5 m apart on town.roads[0]; they need at least 9 m"},
      {"junction in river",
       [](json& j) { j["town"]["river"] = {{"line", {{-300, -35}, {300, -35}}}, {"width", 30}}; },
       "town.roads[0]: has a junction in the river; roads may only cross it"},
      {"on road",
       [](json& j) { j["town"]["buildings"].push_back({{"box", {{"at", {-35, 0}}, {"size", {10, 10}}, {"height", 20}}}}); },
       "town.buildings[1]: stands on town.roads[0]"},
      {"on sidewalk",
       [](json& j) { j["town"]["buildings"].push_back({{"box", {{"at", {-22, 0}}, {"size", {10, 10}}, {"height", 20}}}}); },
       "town.buildings[1]: stands on the sidewalk of town.roads[0]"},
      {"colour", [](json& j) { j["town"]["ground"] = "green"; }, "town.ground: must be a colour \"#rrggbb\""},
      {"range", [](json& j) { j["town"]["buildings"][0]["frontage"]["height"] = {30, 10}; },
       "town.buildings[0].frontage.height: must be a range [min, max] with min no more than max"},
      {"item", [](json& j) { j["item"] = "Cop_9"; },
       "item: must be one of Cop_1, Cop_2, Cop_3, Cop_4, Shoot_1, Shoot_2, Shoot_3, Block_1, Block_2, Block_3"},
      {"no amount", [](json& j) { j["itemAmount"] = 0; }, "itemAmount: must be more than 0"},
      {"big amount", [](json& j) { j["itemAmount"] = 1.5; }, "itemAmount: must be at most 1"},
      {"stars", [](json& j) { j["stars"] = 2.5; }, "stars: must be a whole number"},
      {"buttons", [](json& j) { j["buttons"].erase(3); },
       "buttons: must list 4 flags: police car, shooting, roadblock, tank"},
      {"button", [](json& j) { j["buttons"][2] = "yes"; }, "buttons[2]: must be true or false"},
      {"off road", [](json& j) { j["robber"]["route"][2] = {0, 0}; }, "robber.route[2]: the point is not on a road"},
      {"edge", [](json& j) { j["robber"]["route"][0] = {-100, -95}; },
       "robber.route[0]: the point is too near the edge of the road (keep 2 m from it)"},
      {"short cut", [](json& j) { j["robber"]["route"][1] = {35, -35}; },
       "robber.route[1]: the way from robber.route[0] leaves the road"},
      {"loop back", [](json& j) { j["robber"]["route"][3] = {35, 105}; },
       "robber.loop: the way from the last point back to the first leaves the road"},
      {"start off route", [](json& j) { j["robber"]["start"]["point"] = {105, 0}; },
       "robber.start.point: must lie on the route"},
      {"start off road", [](json& j) { j["robber"]["start"]["point"] = {-70, -70}; },
       "robber.start.point: the point is not on a road"},
      {"backwards", [](json& j) { j["robber"]["start"]["heading"] = 270; },
       "robber.start.heading: must point along the route (it runs at 90 degrees there)"},
      {"health", [](json& j) { j["robber"]["health"] = 0; }, "robber.health: must be at least 1"},
      {"no route", [](json& j) { j["robber"]["route"] = {{0, 0}}; }, "robber.route: must have at least 2 points"},
      {"props", [](json& j) { j["town"]["props"] = 3; }, "town.props: must be a list"},
      {"walker on road", [](json& j) { j["town"]["walkers"] = json::parse(R"([{"path": [[0, 0], [-35, 0]]}])"); },
       "town.walkers[0].path[1]: the point is on a road; passers-by keep off them"},
      {"walker kind", [](json& j) { j["town"]["walkers"] = json::parse(R"([{"speed": 1}])"); },
       "town.walkers[0]: needs one of path or sidewalks"},
      {"walker speed", [](json& j) { j["town"]["walkers"] = json::parse(R"([{"path": [[0, 0], [0, 10]], "speed": 9}])"); },
       "town.walkers[0].speed: must be at most 5"},
      {"crowd", [](json& j) { j["town"]["walkers"] = json::parse(R"([{"sidewalks": {"count": 30}}, {"sidewalks": {"count": 11}}])"); },
       "town.walkers[1]: makes more than 40 passers-by in the town"},
      {"traffic off road", [](json& j) { j["town"]["traffic"] = json::parse(R"([{"loop": [[-105, -105], [0, 0], [35, -105]]}])"); },
       "town.traffic[0].loop[1]: the point is not on a road"},
      {"traffic short cut", [](json& j) { j["town"]["traffic"] = json::parse(R"([{"loop": [[-105, -105], [-105, 35], [35, 35]]}])"); },
       "town.traffic[0].loop[2]: the way on to the next point leaves the road"},
      {"traffic count", [](json& j) { j["town"]["traffic"] = json::parse(R"([{"streets": {"count": 0}}])"); },
       "town.traffic[0].streets.count: must be at least 1"},
      {"prop both", [](json& j) { j["town"]["props"] = json::parse(R"([{"trash": {"at": [0, 0]}, "fence": {"at": [0, 0]}}])"); },
       "town.props[0]: has both trash and fence; one entry, one kind"},
      {"fence on road", [](json& j) { j["town"]["props"] = json::parse(R"([{"fence": {"at": [-35, 0], "yaw": 0}}])"); },
       "town.props[0].fence.at: the point is on a road; a fence stands beside it"},
      {"pile typo", [](json& j) { j["town"]["props"] = json::parse(R"([{"crates": {"at": [0, 0], "size": 3}}])"); },
       "town.props[0].crates.size: is not a field of town.props[0].crates"},
      {"no sidewalks", [](json& j) {
         // The valid file gives no sidewalk width and still gets sidewalks, so the width must be
         // set to 0 for the scattered props to have nowhere to go.
         j["town"]["sidewalk"] = 0;
         j["town"]["props"] = json::parse(R"([{"sidewalks": {"count": 3}}])");
       },
       "town.props[0].sidewalks: the town has no sidewalks to scatter them on"},
  };
  for (const Case& c : cases) {
    // Built anew for every case; damage carried over from an earlier one would be reported in
    // place of the field under test.
    json j = Valid();
    c.breakIt(j);
    auto parsed = content::ParseLevel(j.dump(), "level05.json");
    EXPECT_FALSE(parsed) << c.what;
    // The error is compared even when parsing wrongly succeeds, so a failure shows both the case's
    // label and the message that came back.
    EXPECT_EQ(parsed.error, "level05.json: " + c.message) << c.what;
  }
}

TEST(LevelErrors, TextThatIsNoJsonOrNoObject) {
  auto broken = content::ParseLevel("{\"name\": ", "level02.json");
  // The text is 9 characters long, so the parser gives up at column 10, one past its end.
  // Searching backwards from position 0 tests for a prefix and leaves the rest of the JSON
  // library's wording open.
  EXPECT_EQ(broken.error.rfind("level02.json: is not valid JSON (parse error at line 1, column 10", 0), 0u) << broken.error;
  EXPECT_EQ(content::ParseLevel("[1, 2]", "level02.json").error, "level02.json: must be an object");
  // Empty text has to come back as an ordinary error with the file's name, like any other text
  // that cannot be parsed.
  EXPECT_EQ(content::ParseLevel("", "level02.json").error.rfind("level02.json: is not valid JSON", 0), 0u);
}

// Hostile sizes are refused before they can exhaust the stack, the time or the memory.
TEST(LevelErrors, DeepNestingAndHugeListsAreRefused) {
  // A valid file but for one prop nested 100,000 deep.
  std::string deep = Valid().dump();
  // dump() writes no spaces, so this exact text is present in the output; a version printed with
  // indentation would not match.
  const size_t at = deep.find("\"props\":[]");
  ASSERT_NE(at, std::string::npos);
  // The quoted name, the colon and the opening bracket take 9 characters, so the insertion lands
  // between the two brackets of the empty list.
  deep.insert(at + 9, std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_EQ(content::ParseLevel(deep, "level03.json").error, "level03.json: is nested more than 16 levels deep");
  // The same text also has fields that a hub file may not hold, yet the nesting is what gets
  // reported: depth is checked before any field.
  EXPECT_EQ(content::ParseHub(deep, "hub.json").error, "hub.json: is nested more than 16 levels deep");

  json grid = Valid();
  json blocks = json::array();
  for (int i = 0; i < 190; ++i) blocks.push_back(20);  // 3.8 km of 20 m blocks
  // Blocks of 20 m are just large enough to be allowed, which leaves the length of the list as the
  // one thing wrong with the grid.
  grid["town"]["roads"][0]["grid"]["columns"] = blocks;
  EXPECT_EQ(content::ParseLevel(grid.dump(), "level03.json").error,
            "level03.json: town.roads[0].grid.columns: must list at most 24 blocks");

  json grids = Valid();
  json most = json::array();
  for (int i = 0; i < 24; ++i) most.push_back(20);
  // 24 blocks is the most one grid may list, so each grid passes by itself. It has 25 streets each
  // way, 50 in total, and three such grids make the 150 in the message.
  grids["town"]["roads"][0]["grid"]["columns"] = grids["town"]["roads"][0]["grid"]["rows"] = most;
  // The copies lie exactly on the first grid, which would also count as roads running along each
  // other. The count is reported instead, so it is checked before streets are compared with one
  // another.
  for (int i = 0; i < 2; ++i) grids["town"]["roads"].push_back(grids["town"]["roads"][0]);
  EXPECT_EQ(content::ParseLevel(grids.dump(), "level03.json").error,
            "level03.json: town.roads: make 150 streets; a town has at most 128");

  json props = Valid();
  props["town"]["props"] = json::array();
  // Each empty object names no kind of prop and would be an error of its own; the message about
  // the list's length shows that the size is checked before the elements.
  for (int i = 0; i < 100000; ++i) props["town"]["props"].push_back(json::object());
  EXPECT_EQ(content::ParseLevel(props.dump(), "level03.json").error,
            "level03.json: town.props: has 100000 elements; at most 256");
}

TEST(LevelErrors, TheHubFileHasATownAndNoChase) {
  json hub = {{"name", "Hub"}, {"town", Valid()["town"]}};
  auto parsed = content::ParseHub(hub.dump(), "hub.json");
  ASSERT_TRUE(parsed) << parsed.error;
  // The robber block is valid in a level file, so it is refused here purely because a hub has no
  // such field.
  hub["robber"] = Valid()["robber"];
  EXPECT_EQ(content::ParseHub(hub.dump(), "hub.json").error, "hub.json: robber: is not a known field");
}

}  // namespace
}  // namespace pursuit
