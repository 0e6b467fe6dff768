// The same seed gives the same chase: two headless runs of a level write the same trace,
// byte for byte, also when only one of them has music on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/trace.h"
#include "content/host/game_host.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/record/data.h"

namespace pursuit {
namespace {

struct Outcome {
  std::string trace;
  float nextRandom = 0;  // what the game's generator would give next
};

Outcome RunLevel(int level, uint64_t seed, bool music, const std::filesystem::path& file) {
  engine::log::SetStderr(false);
  Outcome run;
  {
    GameOptions options;
    options.startLevel = level;
    options.seed = seed;
    GameHost host(options);
    SLS::Data().MusicEnabled.SetValue(music);
    app::Trace trace;
    EXPECT_TRUE(trace.Open(file));
    host.Start();
    for (int i = 0; i < 12 * 40; ++i) {
      host.Frame(1.0f / 40);
      trace.AfterFrame(host);
    }
    host.Quit();
    run.nextRandom = engine::Random::Value();
  }
  engine::log::SetStderr(true);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  run.trace = text.str();
  return run;
}

TEST(TraceDeterminismTest, SameSeedSameTraceWithMusicOnOrOff) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pursuit-trace-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    const Outcome first = RunLevel(level, 42, true, dir / "a.jsonl");
    const Outcome again = RunLevel(level, 42, true, dir / "b.jsonl");
    const Outcome silent = RunLevel(level, 42, false, dir / "c.jsonl");
    ASSERT_FALSE(first.trace.empty());
    EXPECT_NE(first.trace.find("\"scene\":\"Level" + std::to_string(level) + "\""), std::string::npos);
    EXPECT_EQ(first.trace, again.trace);
    EXPECT_EQ(first.trace, silent.trace);
    EXPECT_EQ(first.nextRandom, silent.nextRandom);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pursuit
