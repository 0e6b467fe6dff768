// The same seed gives the same chase: two headless runs of a level write the same trace,
// byte for byte, whatever the music and sound switches say, also with the bot at play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/trace.h"
#include "content/host/game_host.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/record/data.h"
#include "game/vehicles/car.h"

namespace pursuit {
namespace {

struct Outcome {
  std::string trace;
  float nextRandom = 0;  // what the game's generator would give next
};

struct Chase {
  int level = 1;
  uint64_t seed = 42;
  double seconds = 12;
  bool bot = false;  // the win bot plays, from a record past the tutorial
  bool music = true;
  bool sound = true;
  bool vibration = true;
};

Outcome RunLevel(const Chase& run, const std::filesystem::path& file) {
  engine::log::SetStderr(false);
  Car::ResetRegistry();
  Outcome outcome;
  {
    GameOptions options;
    options.startLevel = run.level;
    options.seed = run.seed;
    GameHost host(options);
    Data& record = SLS::Data();
    if (run.bot) {
      // Police cars, the helicopter and the roadblocks opened: walkers fall, loops sound.
      record.TutorDone.SetValue(1);
      record.TimerLoseTutorDone.SetValue(1);
      record.Energy.SetValue(1000);
      record.Items.SetValues({2, 2, 0, 2, 2, 2, 2, 2, 0, 0});
      record.ActiveActions.SetValues({1, 2, 1, 0});
    }
    record.MusicEnabled.SetValue(run.music);
    record.SoundEnabled.SetValue(run.sound);
    record.VibrationEnabled.SetValue(run.vibration);
    app::Trace trace;
    EXPECT_TRUE(trace.Open(file));
    app::Autoplay bot(app::AutoplayMode::Win);
    host.Start();
    for (int i = 0; i < static_cast<int>(run.seconds * 40); ++i) {
      if (run.bot) bot.BeforeFrame(host);
      host.Frame(1.0f / 40);
      trace.AfterFrame(host);
    }
    host.Quit();
    outcome.nextRandom = engine::Random::Value();
  }
  Car::ResetRegistry();
  engine::log::SetStderr(true);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  outcome.trace = text.str();
  return outcome;
}

// "" when the traces agree, else the first line where they part.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string p, q;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(x, p)), moreToo = static_cast<bool>(std::getline(y, q));
    if (!more && !moreToo) return "";
    if (more != moreToo || p != q) return "line " + std::to_string(line) + ":\n" + p + "\n" + q;
  }
}

class TraceDeterminismTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pursuit-trace-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(TraceDeterminismTest, SameSeedSameTraceWithMusicOnOrOff) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    const Outcome first = RunLevel({.level = level}, dir / "a.jsonl");
    const Outcome again = RunLevel({.level = level}, dir / "b.jsonl");
    const Outcome silent = RunLevel({.level = level, .music = false}, dir / "c.jsonl");
    ASSERT_FALSE(first.trace.empty());
    EXPECT_NE(first.trace.find("\"scene\":\"Level" + std::to_string(level) + "\""), std::string::npos);
    EXPECT_EQ(first.trace, again.trace);
    EXPECT_EQ(first.trace, silent.trace);
    EXPECT_EQ(first.nextRandom, silent.nextRandom);
  }
}

// With the bot the passers-by fall under the cars and their parts meet the roadblocks, so a
// walker placed differently moves the chase; music, which draws its track only while it is
// on, once shifted where they stood.
TEST_F(TraceDeterminismTest, TheBotsChaseIsTheSameWithMusicAndSoundOnOrOff) {
  const Chase played{.level = 5, .seed = 7, .seconds = 120, .bot = true};
  const Outcome first = RunLevel(played, dir / "a.jsonl");
  ASSERT_NE(first.trace.find("\"scene\":\"Level5\""), std::string::npos);
  ASSERT_NE(first.trace.find("helicopter"), std::string::npos);
  struct Switches {
    bool music, sound, vibration;
  };
  for (const Switches s : {Switches{true, true, true}, Switches{false, true, true}, Switches{true, false, true},
                           Switches{false, false, true}, Switches{true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "music " << s.music << ", sound " << s.sound << ", vibration " << s.vibration);
    Chase run = played;
    run.music = s.music, run.sound = s.sound, run.vibration = s.vibration;
    const Outcome other = RunLevel(run, dir / "b.jsonl");
    EXPECT_EQ(FirstDifference(first.trace, other.trace), "");
    EXPECT_EQ(first.nextRandom, other.nextRandom);
  }
}

}  // namespace
}  // namespace pursuit
