#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cmath>

#include "content/scenes.h"

namespace pursuit::app {

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  CLI::App cli{"Pursuit: a police chase in a small town.", "pursuit"};
  cli.add_flag("--headless", o.headless, "Run the same game without a window");
  double seconds = 0;
  // Up to a year: the frame count must fit the counter.
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after this many seconds of game time")
                         ->check(CLI::Range(0.0, 365.0 * 24 * 3600));
  cli.add_option("--fps", o.fps, "Frames per second of game time (headless frame time is 1/fps)")
      ->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--data-dir", o.dataDir, "Where the saved progress lives");
  cli.add_option("--log", o.logFile, "Also write the log to this file");
  cli.add_option("--trace", o.traceFile, "Write one JSON line per game second to this file");
  cli.add_option("--level", o.level, "Start straight in this level (development)")
      ->check(CLI::Range(1, content::LevelsCount));
  std::string ads = "ready";
  cli.add_option("--ads", ads, "How the local publisher fills advertisements")
      ->check(CLI::IsMember({"ready", "never", "slow"}));
  cli.add_option("--ad-seconds", o.adSeconds, "Real seconds an advertisement runs before it pays")
      ->check(CLI::Range(0.0, 600.0));
  std::string autoplay;
  auto* autoplayOpt = cli.add_option("--autoplay", autoplay, "A bot plays: win (the default) or lose")
                          ->expected(0, 1)
                          ->check(CLI::IsMember({"win", "lose"}));
  auto* dumpStore = cli.add_flag("--dump-store", o.dumpStore, "Print the saved progress (key, kind, value) and quit");
  cli.add_flag("--dump-reports", o.dumpReports, "Print the analytics reports (time, kind, arguments) and quit")
      ->excludes(dumpStore);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string(e.what()) + "\n" + cli.help()};
  }
  // NaN passes every range check.
  for (auto [name, value] : {std::pair{"--seconds", seconds}, {"--fps", o.fps}, {"--ad-seconds", o.adSeconds}})
    if (!std::isfinite(value)) return {std::nullopt, 2, std::string(name) + ": not a number\n" + cli.help()};
  if (secondsOpt->count() > 0) o.seconds = seconds;
  if (autoplayOpt->count() > 0) o.autoplay = autoplay.empty() ? "win" : autoplay;
  o.ads = engine::ParseAdMode(ads).value_or(engine::AdMode::Ready);
  return {o, 0, ""};
}

}  // namespace pursuit::app
