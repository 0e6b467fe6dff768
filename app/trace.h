#pragma once
#include <filesystem>
#include <fstream>

namespace pursuit {
class GameHost;
}

namespace pursuit::app {

// One JSON object per line and per second of game time, for bots, bug reports and checks.
class Trace {
 public:
  bool Open(const std::filesystem::path& file);
  // Called after every frame; writes a line whenever a whole second has passed.
  void AfterFrame(GameHost& host);
  // A line could not be written (a full disk): the trace is incomplete.
  bool Failed() const { return out_.is_open() && !out_.good(); }

 private:
  std::ofstream out_;
  long long nextSecond_ = 1;
};

}  // namespace pursuit::app
