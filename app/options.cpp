#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

#include "content/host/game_host.h"
#include "content/scenes.h"
#include "engine/core/format.h"

namespace pursuit::app {
namespace {

// Values end up in messages; a huge one would make an unreadable line.
std::string Shown(std::string_view value) {
  if (value.size() <= 40) return "'" + std::string(value) + "'";
  return "'" + std::string(value.substr(0, 40)) + "...' (" + std::to_string(value.size()) + " characters)";
}

// Plain decimal only: no hex, no infinity or NaN, nothing after the number.
std::optional<double> Decimal(std::string_view text) {
  std::optional<double> v = engine::ParseDouble(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// The type sets the range: from_chars reports an overflow as an error instead of wrapping, and
// takes no minus sign for an unsigned type. For 12x it stops at the x, short of end, and the text
// is refused.
template <class Int>
std::optional<Int> Whole(std::string_view text) {
  Int v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v, 10);
  if (text.empty() || res.ec != std::errc() || res.ptr != end) return std::nullopt;
  return v;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  CLI::App cli{"Pursuit: a police chase in a small town.", "pursuit"};
  cli.add_flag("--headless", o.headless, "Run the same game without a window");
  std::string seconds, fps, seed, level, adSeconds;
  cli.add_option("--seconds", seconds, "Stop after this many seconds of game time")->type_name("S");
  cli.add_option("--fps", fps, "Frames per second of game time (headless frame time is 1/fps)")->type_name("F");
  auto* seedOpt =
      cli.add_option("--seed", seed, "Seed of the random generator (0 to 18446744073709551615)")->type_name("N");
  auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir, "Where the saved progress lives");
  auto* logOpt = cli.add_option("--log", o.logFile, "Also write the log to this file");
  auto* traceOpt = cli.add_option("--trace", o.traceFile, "Write one JSON line per game second to this file");
  auto* levelOpt = cli.add_option("--level", level, "Start straight in this level (development)")->type_name("N");
  cli.add_flag("--dev", o.dev, "Show the developer panel (development)");
  std::string ads = "ready";
  cli.add_option("--ads", ads, "How the local publisher fills advertisements")
      ->check(CLI::IsMember({"ready", "never", "slow"}));
  cli.add_option("--ad-seconds", adSeconds, "Real seconds an advertisement runs before it pays")->type_name("S");
  std::string autoplay;
  auto* autoplayOpt = cli.add_option("--autoplay", autoplay, "A bot plays: win (the default) or lose")
                          ->expected(0, 1)
                          ->check(CLI::IsMember({"win", "lose"}));
  auto* screenshotOpt = cli.add_option("--screenshot", o.screenshot, "Save the frame after --seconds of game time as a PNG, then quit");
  auto* tourOpt = cli.add_option("--tour", o.tour, "Like --screenshot, saving a PNG of each new screen into this directory");
  std::string size;
  cli.add_option("--size", size, "Window size WxH, each from 16 to 8192 (default 540x960)");
  auto* dumpStore = cli.add_flag("--dump-store", o.dumpStore, "Print the saved progress (key, kind, value) and quit");
  cli.add_flag("--dump-reports", o.dumpReports, "Print the analytics reports (time, kind, arguments) and quit")
      ->excludes(dumpStore);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (what.size() > 200) what = what.substr(0, 200) + "... (" + std::to_string(what.size()) + " characters)";
    return {std::nullopt, 2, what + "\n" + cli.help()};
  }
  auto bad = [&](const std::string& message) { return ParseResult{std::nullopt, 2, message + "\n" + cli.help()}; };

  // A year at most: the frame count must fit the counter.
  const struct {
    const char* name;
    const std::string& text;
    double min, max;
    double* into;
  } numbers[] = {{"--seconds", seconds, 0, 365.0 * 24 * 3600, nullptr},
                 {"--fps", fps, 1, 1000, &o.fps},
                 {"--ad-seconds", adSeconds, 0, 600, &o.adSeconds}};
  for (const auto& n : numbers) {
    if (cli.get_option(n.name)->count() == 0) continue;
    std::optional<double> v = Decimal(n.text);
    if (!v) return bad(std::string(n.name) + ": " + Shown(n.text) + " is not a number");
    if (*v < n.min || *v > n.max)
      return bad(std::string(n.name) + ": " + Shown(n.text) + " is not between " + engine::ShortestDouble(n.min) +
                 " and " + engine::ShortestDouble(n.max));
    if (n.into) *n.into = *v;
    else o.seconds = *v;
  }
  if (seedOpt->count() > 0) {
    std::optional<uint64_t> v = Whole<uint64_t>(seed);
    if (!v) return bad("--seed: " + Shown(seed) + " is not a whole number from 0 to 18446744073709551615");
    o.seed = *v;
  }
  if (levelOpt->count() > 0) {
    std::optional<int> v = Whole<int>(level);
    if (!v || *v < 1 || *v > content::LevelsCount)
      return bad("--level: " + Shown(level) + " is not a level from 1 to " + std::to_string(content::LevelsCount));
    o.level = *v;
  }
  for (auto [option, path] : {std::pair{dataDirOpt, &o.dataDir}, {logOpt, &o.logFile}, {traceOpt, &o.traceFile},
                              {screenshotOpt, &o.screenshot}, {tourOpt, &o.tour}})
    if (option->count() > 0 && path->empty()) return bad(option->get_name() + ": needs a path, not an empty one");
  if (autoplayOpt->count() > 0) o.autoplay = autoplay.empty() ? "win" : autoplay;
  if (cli.get_option("--size")->count() > 0) {
    const size_t x = size.find_first_of("xX");
    std::optional<int> w = Whole<int>(std::string_view(size).substr(0, x));
    std::optional<int> h = x == std::string::npos ? std::nullopt : Whole<int>(std::string_view(size).substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
      return bad("--size: " + Shown(size) + " is not WxH with each from 16 to 8192, such as 540x960");
    o.width = *w;
    o.height = *h;
  }
  o.ads = engine::ParseAdMode(ads).value_or(engine::AdMode::Ready);
  return {o, 0, ""};
}

std::optional<std::string> OutputOntoStore(const Options& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path store = o.dataDir / "store.db";
  const fs::path storeDir = fs::weakly_canonical(o.dataDir, ec);
  for (auto [name, path] : {std::pair{"--log", &o.logFile}, {"--trace", &o.traceFile}, {"--screenshot", &o.screenshot}}) {
    if (path->empty()) continue;
    const fs::path out = fs::weakly_canonical(*path, ec);
    // The store, its side files and the stores moved aside all begin so.
    bool onto = !ec && out.parent_path() == storeDir && out.filename().string().starts_with("store.db");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      fs::path file = store;
      file += suffix;
      onto = onto || fs::equivalent(*path, file, ec);  // also through links
    }
    if (onto)
      return std::string(name) + ": " + path->string() + " is one of the files of the saved progress in " +
             o.dataDir.string() + "; writing it would destroy them";
  }
  return std::nullopt;
}

GameOptions GameOptionsOf(const Options& o) {
  GameOptions g;
  g.dataDir = o.dataDir;
  g.startLevel = o.level;
  g.seed = o.seed;
  g.ads = o.ads;
  g.adSeconds = o.adSeconds;
  g.dev = o.dev;
  return g;
}

}  // namespace pursuit::app
