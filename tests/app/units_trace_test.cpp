// Every unit in a played chase: with every item opened, plenty of energy and each shooting
// variant chosen in turn, the bot's run shows the units in the trace and the robber hurt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/key_value_store.h"
#include "game/record/data.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

int RunPursuit(const std::string& args) {
  std::string command = std::string(PURSUIT_BINARY) + " " + args + " >/dev/null 2>&1";
  return WEXITSTATUS(std::system(command.c_str()));
}

// A record past the tutorial with every item opened, lots of energy and these choices.
void Seed(const fs::path& dataDir, int shooting) {
  fs::create_directories(dataDir);
  auto store = engine::KeyValueStore::Open(dataDir / "store.db");
  engine::KeyValueStore::SetCurrent(store.get());
  SLS::Reset();
  Data& d = SLS::Data();
  d.TutorDone.SetValue(1);
  d.TimerLoseTutorDone.SetValue(1);
  d.Energy.SetValue(2000);
  d.Items.SetValues(std::vector<float>(10, 2));
  d.ActiveActions.SetValues({0, shooting, shooting, 0});
  SLS::Reset();
  engine::KeyValueStore::SetCurrent(nullptr);
}

TEST(UnitsInAChase, EachShootingVariantShowsItsUnitTheTankAndRoadblocksAndHurtsTheRobber) {
  const fs::path dir = fs::temp_directory_path() / ("pursuit-units-" + std::to_string(::getpid()));
  const char* unitOf[] = {"aim", "rocket", "helicopter"};
  for (int variant = 0; variant < 3; ++variant) {
    fs::remove_all(dir);
    Seed(dir / "data", variant);
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(RunPursuit("--headless --autoplay --seconds 240 --level 5 --data-dir " + (dir / "data").string() + " --trace " +
                  trace.string()),
              0);
    std::set<std::string> seen;
    float first = -1, last = -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      // Level 5 falls quickly; the run goes on into the next levels.
      for (const auto& u : j["units"]) seen.insert(u.get<std::string>().substr(0, u.get<std::string>().find(' ')));
      if (j["scene"] != "Level5") continue;
      if (j["robber"].contains("health")) {
        if (first < 0) first = j["robber"]["health"];
        last = j["robber"]["health"];
      }
    }
    EXPECT_TRUE(seen.contains(unitOf[variant])) << variant;
    EXPECT_TRUE(seen.contains("tank")) << variant;
    EXPECT_TRUE(seen.contains("roadblocks")) << variant;
    EXPECT_GT(first, 0);
    EXPECT_EQ(last, 0) << "caught in level 5, variant " << variant;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pursuit::app
