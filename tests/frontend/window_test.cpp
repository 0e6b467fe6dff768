// The real window under a display (Xvfb in CI), driven the way a player does: the pointer
// is moved and clicked by xdotool on the hub's start and play buttons, the window is hidden and shown
// again, and the game is closed during the level. The store it leaves must read back. A new
// player clicks through the tutorial's first step. The test waits on the lines the game writes
// (with a timeout, never a fixed sleep) and clicks where they say the buttons are, so a slow
// machine only makes it slower.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/key_value_store.h"
#include "tests/support/reference_canvas.h"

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

// The game's output as it comes (its log goes to stderr): a reader thread collects it and
// wakes the waits, which end at the line they wait for, at the game's end or at the timeout.
class GameOutput {
 public:
  ~GameOutput() { Join(); }
  // Takes the read end of the game's output.
  void Start(int fd) {
    fd_ = fd;
    reader_ = std::thread([this] { Collect(); });
  }
  // Once the game has gone: its output has ended.
  void Join() {
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  // The first whole line that holds text, once written; nothing if it is not within the timeout.
  std::optional<std::string> WaitForLine(std::string_view text, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> line;
    changed_.wait_for(lock, timeout, [&] { return (line = LineWith(text)) || ended_; });
    return line;
  }
  bool Wait(std::string_view text, std::chrono::seconds timeout) { return WaitForLine(text, timeout).has_value(); }

 private:
  void Collect() {
    char buf[4096];
    for (;;) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard lock(mutex_);
      if (n <= 0) {
        ended_ = true;
        changed_.notify_all();
        return;
      }
      text_.append(buf, static_cast<size_t>(n));
      changed_.notify_all();
    }
  }
  std::optional<std::string> LineWith(std::string_view text) const {
    const size_t at = text_.find(text);
    if (at == std::string::npos) return std::nullopt;
    const size_t end = text_.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // the rest is still being written
    const size_t begin = text_.rfind('\n', at);
    return text_.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
  }

  int fd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  bool ended_ = false;
};

// A button where the game says the window shows it ("ui: button NAME at X Y W H", window
// points from the top left).
struct ButtonRect {
  int x = 0, y = 0, width = 0, height = 0;
  glm::ivec2 centre() const { return {x + width / 2, y + height / 2}; }
};

std::optional<ButtonRect> ParseButton(const std::string& line) {
  ButtonRect r;
  const size_t at = line.find(" at ");
  if (at == std::string::npos || std::sscanf(line.c_str() + at, " at %d %d %d %d", &r.x, &r.y, &r.width, &r.height) != 4)
    return std::nullopt;
  return r;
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
    output.Join();
    if (gone >= 0) close(gone);
    if (!dir.empty()) fs::remove_all(dir);
  }

  // The game in its window, with options of the test's own after the usual ones.
  void Launch(std::vector<std::string> extra = {}) {
    log = dir / "game.log";
    std::vector<std::string> args = {PURSUIT_BINARY, "--data-dir", (dir / "data").string(), "--log", log.string(),
                                     "--seconds", "120"};
    args.insert(args.end(), extra.begin(), extra.end());
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    pid = fork();
    if (pid == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      dup2(pipeFds[1], STDERR_FILENO);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("LP_NUM_THREADS", "2", 1);
      // Under the sanitizers: Mesa's and D-Bus's allocations at exit are not the game's.
      setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(PURSUIT_BINARY, argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
    ASSERT_GT(pid, 0);
    output.Start(pipeFds[0]);
    gone = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(gone, 0) << "pidfd_open";
  }
  // The exit code once it has gone, within the timeout; -1 if it would not go.
  int WaitForExit(std::chrono::seconds timeout) {
    pollfd p{gone, POLLIN, 0};
    const int ms = static_cast<int>(std::chrono::milliseconds(timeout).count());
    int ready;
    do ready = poll(&p, 1, ms);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The window's id once it has shown its first frame; empty if it did not.
  std::string Window() {
    if (!output.Wait("window: first frame", 30s)) return "";
    auto [found, wid] = Shell("xdotool search --sync --name '^Pursuit$' | head -n 1");
    return found == 0 ? wid.substr(0, wid.find('\n')) : "";
  }
  // Where the game says the named button is, once it has shown it.
  std::optional<ButtonRect> Button(const std::string& name, std::chrono::seconds timeout) {
    std::optional<std::string> line = output.WaitForLine("ui: button " + name + " at ", timeout);
    return line ? ParseButton(*line) : std::nullopt;
  }
  std::pair<int, std::string> Click(const std::string& wid, glm::ivec2 at) {
    return Shell("xdotool mousemove --window " + wid + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                 " click 1");
  }

  fs::path dir, log;
  pid_t pid = -1;
  int gone = -1;  // readable once the game has exited
  GameOutput output;
};

TEST_F(RealWindow, AClickOnPlayLoadsTheLevelAndClosingDuringItKeepsTheStore) {
  PastTheTutorial();
  Launch();
  ASSERT_TRUE(output.Wait("start hub", 30s)) << output.Text();
  const std::string wid = Window();
  ASSERT_FALSE(wid.empty()) << output.Text();
  // The start button flies the camera to the preview; the set-up panel's play button shows
  // when the flight has ended, and a click on it loads the level.
  const std::optional<ButtonRect> start = Button("StartButton", 30s);
  ASSERT_TRUE(start) << output.Text();
  auto [clicked, out] = Click(wid, start->centre());
  ASSERT_EQ(clicked, 0) << out;
  const std::optional<ButtonRect> play = Button("PlayButton", 60s);
  ASSERT_TRUE(play) << output.Text();
  ASSERT_EQ(Click(wid, play->centre()).first, 0);
  ASSERT_TRUE(output.Wait("Loaded race", 60s)) << output.Text();

  // Hidden, as when the player switches away, then back.
  ASSERT_EQ(Shell("xdotool windowunmap --sync " + wid).first, 0);
  ASSERT_TRUE(output.Wait("window: paused", 20s)) << output.Text();
  ASSERT_EQ(Shell("xdotool windowmap --sync " + wid).first, 0);
  ASSERT_TRUE(output.Wait("window: resumed", 20s)) << output.Text();

  // The window's close and the desktop's end of session both arrive as SDL's quit.
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(30s), 0) << output.Text();
  EXPECT_NE(Read(log).find("frames, drawing"), std::string::npos) << "it quit through its own path, and its log says so";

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
// over the police button, and a click where the log says to press calls a police car and
// moves the lesson on.
TEST_F(RealWindow, ANewPlayerClicksThePoliceButtonTheHandPointsAt) {
  Launch();
  const std::string wid = Window();
  ASSERT_FALSE(wid.empty()) << output.Text();
  ASSERT_TRUE(output.Wait("1 Loaded race", 30s)) << output.Text();
  const std::optional<std::string> line = output.WaitForLine("tutorial: press at ", 30s);
  ASSERT_TRUE(line) << output.Text();
  const std::optional<glm::vec2> press = pursuit::testing::LastLoggedPoint(*line, "tutorial: press at ");
  ASSERT_TRUE(press) << *line;
  EXPECT_EQ(output.Text().find("tutorial step 1"), std::string::npos) << "nothing pressed yet";

  // The reference point in the window, whose points count from the top left.
  auto [geometryFound, geometry] = Shell("xdotool getwindowgeometry --shell " + wid);
  ASSERT_EQ(geometryFound, 0) << geometry;
  int width = 0, height = 0;
  for (std::istringstream lines(geometry); std::getline(lines, geometry);) {
    std::sscanf(geometry.c_str(), "WIDTH=%d", &width);
    std::sscanf(geometry.c_str(), "HEIGHT=%d", &height);
  }
  ASSERT_GT(width * height, 0) << geometry;
  const glm::vec2 at = pursuit::testing::ReferenceToScreen(*press, glm::vec2(width, height));
  const glm::ivec2 click(static_cast<int>(at.x), static_cast<int>(static_cast<float>(height) - at.y));
  auto [clicked, out] = Click(wid, click);
  ASSERT_EQ(clicked, 0) << out;
  EXPECT_TRUE(output.Wait("tutorial step 1", 30s)) << "clicked at " << click.x << "," << click.y << "\n" << output.Text();

  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(30s), 0) << output.Text();
  auto [code, dump] = Shell(std::string(PURSUIT_BINARY) + " --dump-store --data-dir " + (dir / "data").string());
  EXPECT_EQ(code, 0) << dump;
  // The record was saved, and it holds the tutorial as not done after its first step.
  EXPECT_EQ(dump.rfind("0\tint\t", 0), 0u) << dump;
  EXPECT_NE(dump.find("\n1\tint\t0\n"), std::string::npos) << dump;
}

// The bot plays in the window as it does headless, and the trace is written there too: a new
// player's first level, its tutorial's hand followed, one JSON line per game second.
TEST_F(RealWindow, TheBotPlaysInTheWindowAndTheTraceIsWritten) {
  const fs::path trace = dir / "trace.jsonl";
  Launch({"--autoplay", "--trace", trace.string()});
  ASSERT_FALSE(Window().empty()) << output.Text();
  EXPECT_TRUE(output.Wait("tutorial step 1", 60s)) << "the bot pressed where the hand points\n" << output.Text();
  ASSERT_TRUE(output.Wait("tutorial step 2", 60s)) << output.Text();
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(30s), 0) << output.Text();
  const std::string lines = Read(trace);
  EXPECT_NE(lines.find("{\"t\":1,\"scene\":\"Level1\""), std::string::npos) << lines.substr(0, 400);
  EXPECT_NE(lines.find("{\"t\":3,"), std::string::npos) << lines.substr(0, 400);
}

}  // namespace
