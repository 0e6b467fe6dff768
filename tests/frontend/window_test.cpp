// The real window under a display (Xvfb in CI), driven the way a player does: the pointer
// is moved and clicked by xdotool on the hub's start and play buttons, the window is hidden and shown
// again, and the game is closed during the level. The store it leaves must read back. A new
// player clicks through the tutorial's first step.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <glm/vec2.hpp>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::pair<int, std::string> Shell(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, ""};
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls the log until it holds text; false after the timeout.
bool WaitForLog(const fs::path& log, const std::string& text, std::chrono::seconds timeout) {
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
    if (Read(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test runs this under xvfb-run)";
    if (Shell("command -v xdotool").first != 0) GTEST_SKIP() << "xdotool is not installed";
    dir = fs::temp_directory_path() / ("pursuit-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  // A player past the tutorial, so the game opens on the hub.
  void PastTheTutorial() {
    auto store = engine::KeyValueStore::Open(dir / "data" / "store.db");
    ASSERT_TRUE(store);
    store->SetInt("1", 1);
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (!dir.empty()) fs::remove_all(dir);
  }

  void Launch() {
    log = dir / "game.log";
    pid = fork();
    if (pid == 0) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("LP_NUM_THREADS", "2", 1);
      // Under the sanitizers: Mesa's and D-Bus's allocations at exit are not the game's.
      setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
      std::string data = (dir / "data").string(), logFile = log.string();
      execl(PURSUIT_BINARY, PURSUIT_BINARY, "--data-dir", data.c_str(), "--log", logFile.c_str(), "--seconds", "120",
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // The exit code once it has gone, within the timeout; -1 if it would not go.
  int WaitForExit(std::chrono::seconds timeout) {
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

  // The window's id once it has shown its first frame; empty if it did not.
  std::string Window() {
    if (!WaitForLog(log, "window: first frame", 30s)) return "";
    auto [found, wid] = Shell("xdotool search --sync --name '^Pursuit$' | head -n 1");
    return found == 0 ? wid.substr(0, wid.find('\n')) : "";
  }

  fs::path dir, log;
  pid_t pid = -1;
};

// The last "tutorial: the hand points at X Y" of the log, in reference-canvas points.
std::optional<glm::vec2> HandPoint(const std::string& logText) {
  const std::string key = "tutorial: the hand points at ";
  size_t at = logText.rfind(key);
  if (at == std::string::npos) return std::nullopt;
  glm::vec2 p;
  if (std::sscanf(logText.c_str() + at + key.size(), "%f %f", &p.x, &p.y) != 2) return std::nullopt;
  return p;
}

TEST_F(RealWindow, AClickOnPlayLoadsTheLevelAndClosingDuringItKeepsTheStore) {
  PastTheTutorial();
  Launch();
  ASSERT_TRUE(WaitForLog(log, "start hub", 30s)) << Read(log);
  const std::string wid = Window();
  ASSERT_FALSE(wid.empty()) << Read(log);
  // At 540×960 the canvas scale is 0.5. The start button sits 760 reference pixels below the
  // centre, at (270, 860); it flies the camera to the preview, whose set-up panel's play button
  // is then at (340, 870). A player clicks play until the flight has ended and the level loads.
  auto [moved, out] = Shell("xdotool mousemove --window " + wid + " 270 860 click 1");
  ASSERT_EQ(moved, 0) << out;
  bool loaded = false;
  for (int i = 0; i < 30 && !loaded; ++i) {
    std::this_thread::sleep_for(1s);
    Shell("xdotool mousemove --window " + wid + " 340 870 click 1");
    loaded = WaitForLog(log, "Loaded race", 1s);
  }
  ASSERT_TRUE(loaded) << Read(log);

  // Hidden, as when the player switches away, then back.
  ASSERT_EQ(Shell("xdotool windowunmap --sync " + wid).first, 0);
  ASSERT_TRUE(WaitForLog(log, "window: paused", 10s)) << Read(log);
  ASSERT_EQ(Shell("xdotool windowmap --sync " + wid).first, 0);
  ASSERT_TRUE(WaitForLog(log, "window: resumed", 10s)) << Read(log);

  // The window's close and the desktop's end of session both arrive as SDL's quit.
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(20s), 0) << Read(log);
  EXPECT_NE(Read(log).find("frames, drawing"), std::string::npos) << "it quit through its own path";

  auto [code, dump] = Shell(std::string(PURSUIT_BINARY) + " --dump-store --data-dir " + (dir / "data").string());
  EXPECT_EQ(code, 0) << dump;
  EXPECT_NE(dump.find("1\tint\t1\n"), std::string::npos) << dump;
  auto [rcode, reports] = Shell(std::string(PURSUIT_BINARY) + " --dump-reports --data-dir " + (dir / "data").string());
  EXPECT_EQ(rcode, 0);
  EXPECT_NE(reports.find("level_start"), std::string::npos) << "the level's start was kept:\n" << reports;
  // Checkpointed at quit: nothing waits in the write-ahead log.
  const fs::path wal = dir / "data" / "store.db-wal";
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << fs::file_size(wal) << " bytes left in the WAL";
}

// A new player's first minute: the game opens level 1 on its own, stops after 2 s with the hand
// over the police button, and a click on that button calls a police car and moves the lesson on.
TEST_F(RealWindow, ANewPlayerClicksThePoliceButtonTheHandPointsAt) {
  Launch();
  const std::string wid = Window();
  ASSERT_FALSE(wid.empty()) << Read(log);
  ASSERT_TRUE(WaitForLog(log, "1 Loaded race", 30s)) << Read(log);
  ASSERT_TRUE(WaitForLog(log, "tutorial: the hand points at", 30s)) << Read(log);
  const std::optional<glm::vec2> hand = HandPoint(Read(log));
  ASSERT_TRUE(hand) << Read(log);
  EXPECT_EQ(Read(log).find("tutorial step 1"), std::string::npos) << "nothing pressed yet";

  // Canvas points to window pixels as the canvas scales (match 0.5 between width and height),
  // with the reference width centred as the action bar is. The hand points straight down at the
  // button under it; a player clicks that button, at its middle height.
  auto [geometryFound, geometry] = Shell("xdotool getwindowgeometry --shell " + wid);
  ASSERT_EQ(geometryFound, 0) << geometry;
  int width = 0, height = 0;
  for (std::istringstream lines(geometry); std::getline(lines, geometry);) {
    std::sscanf(geometry.c_str(), "WIDTH=%d", &width);
    std::sscanf(geometry.c_str(), "HEIGHT=%d", &height);
  }
  ASSERT_GT(width * height, 0) << geometry;
  const float scale = std::sqrt(static_cast<float>(width) / 1080 * static_cast<float>(height) / 1920);
  const float buttonMiddle = 40 + 220 / 2;
  const int x = static_cast<int>(static_cast<float>(width) / 2 + (hand->x - 540) * scale);
  const int y = static_cast<int>(static_cast<float>(height) - buttonMiddle * scale);
  auto [clicked, out] = Shell("xdotool mousemove --window " + wid + " " + std::to_string(x) + " " + std::to_string(y) +
                              " click 1");
  ASSERT_EQ(clicked, 0) << out;
  EXPECT_TRUE(WaitForLog(log, "tutorial step 1", 20s)) << "clicked at " << x << "," << y << "\n" << Read(log);

  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(20s), 0) << Read(log);
  auto [code, dump] = Shell(std::string(PURSUIT_BINARY) + " --dump-store --data-dir " + (dir / "data").string());
  EXPECT_EQ(code, 0) << dump;
  // The record was saved, and it holds the tutorial as not done after its first step.
  EXPECT_EQ(dump.rfind("0\tint\t", 0), 0u) << dump;
  EXPECT_NE(dump.find("\n1\tint\t0\n"), std::string::npos) << dump;
}

}  // namespace
