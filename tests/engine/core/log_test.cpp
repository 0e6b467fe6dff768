/*
 * Checks that log lines go unadorned to a file and to in-memory sinks, and that a log file that
 * cannot be opened is reported. The log's settings are global, so each test switches stderr output
 * off and then on again. The process id in the file names keeps test processes that run side by
 * side apart. The log file is closed before it is read back, so that its whole content is there to
 * compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Log, PlainLinesReachTheFileAndEverySink) {
  auto file = std::filesystem::temp_directory_path() / ("pursuit-log-" + std::to_string(::getpid()) + ".txt");
  log::SetStderr(false);
  ASSERT_TRUE(log::SetFile(file));
  {
    log::MemorySink outer;
    log::MemorySink inner;
    log::Info("start hub 3");
    log::Warning("resetLevel");
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"start hub 3", "resetLevel"}));
    EXPECT_EQ(outer.Count("resetLevel"), 1u);
  }
  log::Error("after the sinks");  // no sink left: must not touch a dead one
  log::CloseFile();
  log::SetStderr(true);

  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "start hub 3\nresetLevel\nafter the sinks\n");
  std::filesystem::remove(file);
}

TEST(Log, DebugLinesAreDroppedUntilSwitchedOnAndReachTheFileThen) {
  auto file = std::filesystem::temp_directory_path() / ("pursuit-log-debug-" + std::to_string(::getpid()) + ".txt");
  log::SetStderr(false);
  ASSERT_TRUE(log::SetFile(file));
  log::MemorySink sink;
  EXPECT_FALSE(log::DebugEnabled());
  log::Debug("hidden");
  log::SetDebug(true);
  log::Debug("shown");
  // Debug output is a global switch: it goes back off here, which also leaves later tests the
  // default they may expect.
  log::SetDebug(false);
  log::Debug("hidden again");
  log::Info("plain");
  log::CloseFile();
  log::SetStderr(true);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"shown", "plain"}));
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "shown\nplain\n");
  std::filesystem::remove(file);
}

TEST(Log, AFileThatCannotBeOpenedIsReported) {
  // A regular file where the log's directory should be: no one can create the log there.
  auto blocker = std::filesystem::temp_directory_path() / ("pursuit-log-blocker-" + std::to_string(::getpid()));
  std::ofstream(blocker) << "x";
  auto file = blocker / "log.txt";
  log::MemorySink sink;
  log::SetStderr(false);
  EXPECT_FALSE(log::SetFile(file));
  log::SetStderr(true);
  // The failed call logs a line naming the full path, which the sink catches.
  EXPECT_TRUE(sink.Contains(file.string()));
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace engine
