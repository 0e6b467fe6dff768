// How a run saves, or says once that it cannot: a disk that fills during play, a store another
// running game holds, the signals that end a headless run, and no home directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "tests/app/program_fixture.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

// Runs a command line through the shell; its exit code.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<std::tuple<std::string, std::string>> Entries(const engine::KeyValueStore& store) {
  std::vector<std::tuple<std::string, std::string>> entries;
  for (const auto& e : store.All()) entries.emplace_back(e.key, e.value);
  return entries;
}

// Every line of a log but those named.
std::string Without(const std::string& log, const std::vector<std::string>& starts) {
  std::string kept;
  size_t from = 0;
  for (size_t end; (end = log.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = log.substr(from, end + 1 - from);
    bool drop = false;
    for (const std::string& s : starts) drop = drop || line.find(s) != std::string::npos;
    if (!drop) kept += line;
  }
  return kept;
}

// A disk that fills a moment into the run: the files may not grow past 50 kB (dash counts
// ulimit -f in blocks of 512 bytes), which the store's log passes in the first minute of play.
TEST_F(ProgramTest, AWriteThatFailsDuringPlaySaysSoOncePlaysOnAndEndsWithOne) {
  const fs::path seed = dir / "seed", full = dir / "full", room = dir / "room";
  ASSERT_EQ(RunPursuit("--headless --autoplay --seconds 30 --data-dir " + seed.string()).first, 0);
  fs::copy(seed, full);
  fs::copy(seed, room);
  const std::string run = std::string(PURSUIT_BINARY) + " --headless --autoplay --seconds 200 --data-dir ";
  const int code = Shell("trap '' XFSZ; ulimit -f 100; exec " + run + full.string() + " 2>" + (dir / "full.txt").string());
  EXPECT_EQ(code, 1);
  const std::string log = ReadFile(dir / "full.txt");
  EXPECT_EQ(Count(log, "will not be saved"), 1u) << log;
  EXPECT_EQ(Count(log, "cannot "), 1u) << log;
  EXPECT_EQ(Count(log, "checkpoint"), 0u) << log;
  // From memory the game plays exactly as it would with room on the disk.
  ASSERT_EQ(Shell(run + room.string() + " 2>" + (dir / "room.txt").string()), 0);
  const std::string played = Without(log, {"will not be saved", "headless: "});
  EXPECT_TRUE(played == Without(ReadFile(dir / "room.txt"), {"headless: "})) << "the runs differ";
  EXPECT_GT(Count(played, "Loaded race"), 3u);
  // What was saved is a store that opens, and saves again once there is room.
  const std::string saved = RunPursuit("--dump-store --data-dir " + full.string()).second;
  EXPECT_NE(saved, "");
  EXPECT_NE(saved, RunPursuit("--dump-store --data-dir " + room.string()).second) << "the last changes are lost";
  EXPECT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + full.string()).first, 0);
}

// A signal ends a headless run as a quit does: the quit path runs and the log is folded in.
TEST_F(ProgramTest, ASignalQuitsAHeadlessRunAsAQuitDoes) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path data = dir / std::to_string(signal), log = dir / (std::to_string(signal) + ".txt");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(99);
      execl(PURSUIT_BINARY, PURSUIT_BINARY, "--headless", "--autoplay", "--seconds", "3600", "--data-dir",
            data.c_str(), static_cast<char*>(nullptr));
      _exit(98);
    }
    // Into the first level, with saves behind it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(log).find("Loaded race") == std::string::npos && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Count(ReadFile(log), "quitting"), 1u) << ReadFile(log);
    const fs::path wal = data / "store.db-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "the log is folded into the store";
  }
}

// A second game on the same data directory plays from the first one's progress and writes
// nothing; the dumps read it all the same.
TEST_F(ProgramTest, ASecondGameOnTheDataDirectoryPlaysWithoutSaving) {
  const fs::path data = dir / "data";
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --level 5 --data-dir " + data.string()).first, 0);
  {
    auto first = engine::KeyValueStore::Open(data / "store.db");
    ASSERT_TRUE(first && first->Saving());
    const auto before = Entries(*first);
    const int code = Shell(std::string(PURSUIT_BINARY) + " --headless --autoplay --seconds 60 --data-dir " +
                           data.string() + " --trace " + (dir / "trace.jsonl").string() + " 2>" +
                           (dir / "second.txt").string());
    EXPECT_EQ(code, 0);
    const std::string log = ReadFile(dir / "second.txt");
    EXPECT_EQ(Count(log, "in use by another running game"), 1u) << log;
    EXPECT_EQ(Count(log, "will not be saved"), 1u) << log;
    EXPECT_EQ(ReadFile(dir / "trace.jsonl").find("{\"t\":1,\"scene\":\"Level5\",\"level\":5"), 0u);
    EXPECT_EQ(Entries(*first), before);
    auto [dumpCode, dump] = RunPursuit("--dump-store --data-dir " + data.string());
    EXPECT_EQ(dumpCode, 0);
    EXPECT_NE(dump.find("0\tint\t5\n"), std::string::npos) << dump;
  }
  ASSERT_EQ(Shell(std::string(PURSUIT_BINARY) + " --headless --seconds 1 --data-dir " + data.string() + " 2>" +
                  (dir / "alone.txt").string()),
            0);
  EXPECT_EQ(Count(ReadFile(dir / "alone.txt"), "in use"), 0u);
}

TEST_F(ProgramTest, WithoutAHomeTheDataDirectoryIsNamedOnce) {
  const int code = Shell("cd " + dir.string() + " && env -u HOME -u XDG_DATA_HOME " + PURSUIT_BINARY +
                         " --headless --seconds 1 --log log.txt 2>/dev/null");
  EXPECT_EQ(code, 0);
  const fs::path data = fs::canonical(dir) / "pursuit-data";
  EXPECT_TRUE(fs::exists(data / "store.db"));
  const std::string log = ReadFile(dir / "log.txt");
  EXPECT_EQ(Count(log, "the data directory is " + data.string() + "\n"), 1u) << log;
}

}  // namespace
}  // namespace pursuit::app
