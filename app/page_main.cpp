// pursuit in a browser page. Its options come from the page's address: app/web/pre.js turns
// "?seed=3&autoplay" into "--seed 3 --autoplay"; "?dump-store" prints the saved progress.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/page_runner.h"
#include "app/store_dump.h"
#include "engine/core/log.h"
#include "engine/platform/browser_storage.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pursuit::app::ParseResult parsed = pursuit::app::ParseOptions(args);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return parsed.exitCode;
  }
  using engine::BrowserStorage;
  // "?dump-store": the saved progress to the console, as the desktop prints it, and no game.
  if (parsed.options->dumpStore)
    return pursuit::app::DumpStore(std::filesystem::path(BrowserStorage::DataDir()) / "store.db", std::cout);
  switch (BrowserStorage::Found()) {
    case BrowserStorage::State::Persisting:
      engine::log::Info("browser storage: progress is kept in this browser's storage");
      break;
    case BrowserStorage::State::Unavailable:
    case BrowserStorage::State::OtherTab:
      break;  // the game says once that it will not be saved
  }
  return pursuit::app::RunPage(*parsed.options);
}
