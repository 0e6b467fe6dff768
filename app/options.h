#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/local_publisher.h"

namespace pursuit {
struct GameOptions;
}

namespace pursuit::app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  double fps = 40;
  uint64_t seed = 1;
  std::filesystem::path dataDir;  // empty: the platform's per-user directory
  std::filesystem::path logFile;
  std::filesystem::path traceFile;
  int level = 0;
  bool dev = false;
  bool dumpStore = false;
  bool dumpReports = false;
  engine::AdMode ads = engine::AdMode::Ready;
  double adSeconds = 3;
  std::optional<std::string> autoplay;  // "win" or "lose"
  std::filesystem::path screenshot;  // the frame after --seconds, as a PNG
  std::filesystem::path tour;        // a PNG of each new screen, into this directory
  int width = 540;                   // window size in points, portrait by default
  int height = 960;
};

struct ParseResult {
  std::optional<Options> options;  // none: exit with exitCode
  int exitCode = 0;
  std::string message;  // usage or error text for the exit
};

ParseResult ParseOptions(const std::vector<std::string>& args);  // without the program name

// Why an output file (--log, --trace, --screenshot) would overwrite the saved progress in o.dataDir, if it
// would: it is one of the store's files, or a link to one.
std::optional<std::string> OutputOntoStore(const Options& o);

// What the command line asks of the game itself, the data directory as given.
GameOptions GameOptionsOf(const Options& o);

}  // namespace pursuit::app
