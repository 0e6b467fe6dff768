// The whole loop of the game played by the bot from a new record, and the record surviving a
// kill -9 of that run at a random moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/key_value_store.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

// A failing run can be repeated by putting its seed in the environment variable. The value must
// start with a number, since std::stoul throws otherwise.
unsigned TestSeed() {
  if (const char* s = std::getenv("PURSUIT_TEST_SEED")) return static_cast<unsigned>(std::stoul(s));
  return std::random_device{}();
}

// Starts the program with args (quiet) and returns its process id.
pid_t Spawn(const std::vector<std::string>& args) {
  pid_t pid = fork();
  // The child's argv points into its own copy of args, which stays valid until execv replaces the
  // process image.
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(PURSUIT_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    execv(PURSUIT_BINARY, argv.data());
    // Reached only when execv fails. _exit ends the child at once, so it neither goes on with the
    // parent's tests nor runs its exit handlers.
    _exit(127);
  }
  return pid;
}

// Reaps the child and folds both ways of ending into one number, as a shell does: a normal exit
// gives its code, a death by signal gives 128 plus the signal, so SIGKILL (9) gives 137.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that can't be opened gives an empty vector, as the first getline already fails.
std::vector<nlohmann::json> TraceLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  // A run killed while writing may leave half a line at the end.
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded()) out.push_back(j);
  return out;
}

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's directories.
    dir = fs::temp_directory_path() / ("pursuit-loop-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A new record with the tutorial done: the game opens in the hub.
    auto store = engine::KeyValueStore::Open(dir / "data" / "store.db");
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("1", 1));
  }
  void TearDown() override { fs::remove_all(dir); }
  // Only builds the arguments; Spawn starts the program. Runs within one test share the data
  // directory, so a later run continues the record of an earlier one, while each names its own
  // trace.
  std::vector<std::string> Run(double seconds, const std::string& trace) {
    return {"--headless", "--autoplay", "--seconds", std::to_string(seconds), "--data-dir", (dir / "data").string(),
            "--trace", (dir / trace).string()};
  }
  fs::path dir;
};

TEST_F(LoopTest, TheBotPlaysLevelAfterLevelEarningSpendingGrowingTheTownAndCollectingItems) {
  ASSERT_EQ(Wait(Spawn(Run(1800, "trace.jsonl"))), 0);
  std::vector<nlohmann::json> lines = TraceLines(dir / "trace.jsonl");
  // One trace line is expected for each second of game time.
  ASSERT_EQ(lines.size(), 1800u);
  int maxLevel = 0, maxStage = 0, spends = 0, gains = 0;
  bool hub = false, newItemOpened = false, chosen = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& l = lines[i];
    maxLevel = std::max(maxLevel, l["level"].get<int>());
    maxStage = std::max(maxStage, l["progress"]["stage"].get<int>());
    hub = hub || l["scene"] == "Hab";
    const std::vector<float> items = l["progress"]["items"].get<std::vector<float>>();
    // Items 0, 3 and 6 are left out, so the flag needs a value of 2 in some other item.
    for (size_t k = 0; k < items.size(); ++k)
      newItemOpened = newItemOpened || (k != 0 && k != 3 && k != 6 && items[k] == 2);
    for (int a : l["progress"]["active"].get<std::vector<int>>()) chosen = chosen || a != 0;
    // Counts the seconds in which money changed, not the amounts: 150 followed by 165 adds one
    // gain. A gain and an equal spend between two lines cancel out and count as neither.
    if (i > 0) {
      const int before = lines[i - 1]["money"].get<int>(), now = l["money"].get<int>();
      spends += now < before;
      gains += now > before;
    }
  }
  EXPECT_TRUE(hub);
  EXPECT_GT(maxLevel, 5);
  EXPECT_GE(maxStage, 2) << "at least one town stage reached";
  EXPECT_GT(gains, 0);
  EXPECT_GT(spends, 0) << "money spent on boosters";
  EXPECT_TRUE(newItemOpened) << "an item collected and opened";
  EXPECT_TRUE(chosen) << "an opened item chosen for its action";
}

TEST_F(LoopTest, AKillAtARandomMomentLosesNothingAndTheNextRunGoesOn) {
  const unsigned seed = TestSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set PURSUIT_TEST_SEED to repeat)");
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterMs(200, 3000);
  // The data directory is kept between rounds, so the second and third runs start from what a
  // killed run left behind.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string trace = "trace" + std::to_string(round) + ".jsonl";
    // A game day: still running at the kill, however fast the game runs headless.
    pid_t pid = Spawn(Run(86400, trace));
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
    kill(pid, SIGKILL);
    // 137 proves that the signal ended the run; one that had finished or failed by itself would
    // give another number. Waiting also ensures that the process is gone before its store is
    // opened here.
    ASSERT_EQ(Wait(pid), 128 + SIGKILL);

    // Every traced second was saved before it was traced: the store holds at least as much.
    std::vector<nlohmann::json> lines = TraceLines(dir / trace);
    auto store = engine::KeyValueStore::Open(dir / "data" / "store.db");
    ASSERT_NE(store, nullptr);
    // An early kill can come before the first whole trace line, which leaves nothing to compare.
    if (!lines.empty()) {
      const nlohmann::json& last = lines.back()["progress"];
      EXPECT_GE(store->GetInt("6"), last["stage"].get<int>());
      const std::string boosters = store->GetString("A4");
      int sum = 0, traced = 0;
      // Adds up the numbers between backslashes: for 3\0\5 the pieces start at 0, 2 and 4 and the
      // sum is 8. For the last piece find gives npos, substr stops at the end of the string, and
      // the loop breaks.
      for (size_t at = 0; at <= boosters.size();) {
        size_t end = boosters.find('\\', at);
        sum += std::stoi(boosters.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
      }
      for (int b : last["boosters"].get<std::vector<int>>()) traced += b;
      EXPECT_GE(sum, traced);
    }
    store.reset();
    for (const auto& entry : fs::directory_iterator(dir / "data"))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  // A new run starts from what was saved and goes on.
  auto before = engine::KeyValueStore::Open(dir / "data" / "store.db");
  const int stage = before->GetInt("6");
  // The handle is let go before the next run opens the same store.
  before.reset();
  ASSERT_EQ(Wait(Spawn(Run(120, "after.jsonl"))), 0);
  std::vector<nlohmann::json> lines = TraceLines(dir / "after.jsonl");
  ASSERT_EQ(lines.size(), 120u);
  // Two minutes may not be enough for a new stage, so the stage only has to be no lower than
  // before.
  EXPECT_GE(lines.back()["progress"]["stage"].get<int>(), stage);
}

}  // namespace
}  // namespace pursuit::app
