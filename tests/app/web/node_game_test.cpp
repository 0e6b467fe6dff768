// The web build's headless game, run under Node: the same wasm core as the page, with the
// headless runner. A same-seed run gives the same trace twice, and the bot wins every level
// that the native table test has it win (see tests/app/autoplay_test.cpp). Skipped where the
// web build is not there (scripts/web makes it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;

fs::path NodeGame() {
  const char* dir = std::getenv("PURSUIT_WEB_DIR");
  return fs::path(dir && *dir ? dir : PURSUIT_WEB_DIR) / "app" / "pursuit.js";
}

class NodeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(NodeGame())) GTEST_SKIP() << "no web build at " << NodeGame() << " (scripts/web builds it)";
    if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no node";
    dir_ = fs::temp_directory_path() / ("pursuit-node-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the game headless under Node; the trace's text, or "" when the run failed.
  std::string Run(const std::string& name, const std::string& options) {
    const fs::path trace = dir_ / (name + ".jsonl");
    // Node 20's global fetch misleads Emscripten 3.1.6's loader into a browser's path.
    const std::string command = "node --no-experimental-fetch " + NodeGame().string() + " --headless " + options +
                                " --data-dir " + (dir_ / name).string() + " --trace " + trace.string() + " > " +
                                (dir_ / (name + ".log")).string() + " 2>&1";
    if (std::system(command.c_str()) != 0) {
      ADD_FAILURE() << command << " failed:\n" << Text(dir_ / (name + ".log"));
      return "";
    }
    return Text(trace);
  }
  static std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(NodeGameTest, ASameSeedRunGivesTheSameTraceTwice) {
  const std::string options = "--autoplay --seconds 150 --seed 7";
  const std::string first = Run("first", options);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, Run("second", options));
  // And it is a game: the bot went through the tutorial into the hub.
  EXPECT_NE(first.find("\"scene\":\"Hab\""), std::string::npos);
}

class NodeGameLevel : public NodeGameTest, public ::testing::WithParamInterface<int> {};

// As the native table: from the hub with both lessons done, the bot catches the robber of the
// level within four minutes of the level and comes back with the next one.
TEST_P(NodeGameLevel, TheBotWinsTheLevel) {
  const int level = GetParam();
  {
    auto store = engine::KeyValueStore::Open(dir_ / "run" / "store.db");
    ASSERT_TRUE(store);
    store->SetInt("0", level);  // Level
    store->SetInt("1", 1);      // TutorDone
    store->SetInt("2", 1);      // TimerLoseTutorDone
  }
  std::istringstream trace(Run("run", "--autoplay --seconds 300"));
  const int next = level % 12 + 1;
  int inLevel = 0;
  bool won = false;
  for (std::string line; !won && std::getline(trace, line);) {
    const nlohmann::json l = nlohmann::json::parse(line);
    if (l["scene"] == "Level" + std::to_string(level)) ++inLevel;
    won = l["level"] == next;
  }
  EXPECT_TRUE(won) << "no win of level " << level;
  EXPECT_LE(inLevel, 241) << "seconds in the level";
}

INSTANTIATE_TEST_SUITE_P(Levels, NodeGameLevel, ::testing::Range(2, 13),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
