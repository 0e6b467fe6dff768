// The chase-length table the levels' robber health is tuned by: the bot calls police cars
// alone, as the win table test does, from the hub into each level, several chases a level,
// and this prints how long each took and how it ended: its health run down, or the robber
// boxed in and caught by its progress check (marked bN, N the second of that catch).
//   pursuit_chase_table [--levels A-B] [--seeds N] [--first-seed S]
//                       [--units 1]          the win bot with every unit instead
//                       [--health-scale F]   every robber's health times F, to find the slope
//                       [--health H]         every robber's health H (a large H: how soon the
//                                            progress check catches a robber the police box in)
//                       [--verbose 1]        each second of the chase, and each car in and out
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "content/host/action_queries.h"
#include "content/host/game_host.h"
#include "content/host/game_queries.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform_info.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/view/particle_effect.h"
#include "game/record/data.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
namespace {

constexpr float kFrame = 1.0f / 40;
constexpr int kLevels = 12;

struct Chase {
  double catchAt = -1;  // game seconds in the level when the robber was caught; -1 never
  double inLevel = 0;   // seconds of frames in the level until the next level was set
  bool boxedIn = false;
  bool otherUnits = false;
  bool won = false;
};

bool verbose = false;
bool withUnits = false;
float hpOverride = 0;  // 0: the level's own
float hpScale = 1;
RobberCar* tuned = nullptr;  // the robber whose health was set
std::map<PoliceCar*, float> lastHealth;  // what each car had at the last frame, for --verbose

void Watch(double t, RobberCar& robber) {
  const glm::vec3 rp = robber.transform().position();
  for (int i = 0; i < Car::MaxCopsCount; ++i) {
    PoliceCar* cop = Car::Cops[i].Get();
    if (!cop) continue;
    auto [it, fresh] = lastHealth.try_emplace(cop, -1.0f);
    const float d = glm::distance(cop->transform().position(), rp);
    if (fresh) std::printf("%6.2f  + %s slot %d at %.1f m\n", t, cop->object().name.c_str(), i, d);
    if (it->second > 0 && cop->Health <= 0) std::printf("%6.2f  - slot %d %s at %.1f m\n", t, i, d > cop->maxDistance ? "leashed" : "destroyed", d);
    it->second = cop->Health;
  }
  if (static_cast<int>(t / kFrame + 0.5) % 40 != 0) return;
  std::printf("%6.2f  robber (%.1f %.1f) hd %.0f %.1f m/s hp %.1f %s want %.1f wp %d |", t, rp.x, rp.z,
              std::atan2(robber.transform().forward().x, robber.transform().forward().z) * 57.3f, robber.rb ? glm::length(robber.rb->velocity()) : 0.0f, robber.Health,
              robber.aiDriver ? std::string(engine::AIDriver::Name(robber.aiDriver->state())).c_str() : "-",
              robber.aiDriver ? robber.aiDriver->wantedSpeed() : 0.0f, robber.aiDriver ? robber.aiDriver->waypoint() : -1);
  for (int i = 0; i < Car::MaxCopsCount; ++i) {
    PoliceCar* cop = Car::Cops[i].Get();
    if (!cop || cop->Health <= 0) continue;
    const glm::vec3 rel = glm::inverse(robber.transform().rotation()) * (cop->transform().position() - rp);
    std::printf(" %d:%.1fm(%+.1f,%+.1f)/%.0f", i, glm::distance(cop->transform().position(), rp), rel.x, rel.z, cop->Health);
  }
  std::printf("\n");
}

// A person does not press at the same frame each time: the n-th chase of a level holds its
// presses in the level back by n tenths of a second at its start, so each chase plays out a
// little differently (the seed alone changes little in a chase).
Chase Play(int level, uint64_t seed, int n) {
  lastHealth.clear();
  tuned = nullptr;
  engine::Layers::Reset();
  engine::PlatformInfo::ClearOverride();
  Car::ResetRegistry();
  engine::Time::Reset();
  GameOptions options;
  options.ads = engine::AdMode::Instant;
  options.seed = seed;
  auto host = std::make_unique<GameHost>(options);
  Data& record = SLS::Data();
  record.TutorDone.SetValue(1);
  record.TimerLoseTutorDone.SetValue(1);
  record.Level.SetValue(level);
  host->Start();
  app::Autoplay bot(withUnits ? app::AutoplayMode::Win : app::AutoplayMode::PoliceCars);
  const int next = level % kLevels + 1;
  Chase c;
  for (int frame = 0; frame < 40 * 320; ++frame) {
    const bool inLevel = GameQueries(*host).Play().kind == SceneKind::Level;
    if (!inLevel || c.inLevel >= 0.1 * n) bot.BeforeFrame(*host);
    host->Frame(kFrame);
    const GameQueries game(*host);
    if (game.Play().kind == SceneKind::Level) {
      c.inLevel += kFrame;
      RobberCar* robber = Car::Robber.Get();
      if (robber && (hpOverride > 0 || hpScale != 1) && robber != tuned) {
        tuned = robber;
        robber->MaxHealth = robber->Health = hpOverride > 0 ? hpOverride : robber->MaxHealth * hpScale;
      }
      if (c.catchAt < 0 && robber && robber->Over() && robber->Health <= 0) {
        c.catchAt = c.inLevel;
        // The killing hit plays the death effect; the progress check does not.
        bool played = false;
        for (auto& fx : robber->OnDeathParticle)
          if (fx && fx->isPlaying()) played = true;
        c.boxedIn = !played;
      }
      if (!content::UnitsAlive().empty()) c.otherUnits = true;
      if (verbose && robber) Watch(c.inLevel, *robber);
    }
    if (record.Level.Value() == next) {
      c.won = true;
      break;
    }
    if (c.inLevel > 300) break;
  }
  host.reset();
  Car::ResetRegistry();
  return c;
}

}  // namespace
}  // namespace pursuit

int main(int argc, char** argv) {
  int first = 2, last = 12, seeds = 15;
  uint64_t firstSeed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--levels") {
      const size_t dash = v.find('-');
      first = std::atoi(v.substr(0, dash).c_str());
      last = dash == std::string::npos ? first : std::atoi(v.substr(dash + 1).c_str());
    } else if (a == "--health-scale") {
      pursuit::hpScale = static_cast<float>(std::atof(v.c_str()));
    } else if (a == "--health") {
      pursuit::hpOverride = static_cast<float>(std::atof(v.c_str()));
    } else if (a == "--units") {
      pursuit::withUnits = v == "1";
    } else if (a == "--verbose") {
      pursuit::verbose = v == "1";
    } else if (a == "--seeds") {
      seeds = std::atoi(v.c_str());
    } else if (a == "--first-seed") {
      firstSeed = std::strtoull(v.c_str(), nullptr, 10);
    }
  }
  engine::log::SetStderr(false);
  std::printf("level  median  min    max  boxed-in  lost  each chase's seconds in the level, seed %llu first\n",
              static_cast<unsigned long long>(firstSeed));
  for (int level = first; level <= last; ++level) {
    std::vector<double> times;
    int boxed = 0, lost = 0, other = 0;
    std::string each;
    for (int s = 0; s < seeds; ++s) {
      const pursuit::Chase c = pursuit::Play(level, firstSeed + static_cast<uint64_t>(s), static_cast<int>(firstSeed) - 1 + s);
      times.push_back(c.won ? c.inLevel : 999);
      if (c.boxedIn) ++boxed;
      if (!c.won) ++lost;
      if (c.otherUnits) ++other;
      char buf[32];
      if (c.boxedIn) std::snprintf(buf, sizeof buf, " %.0fb%.0f", c.won ? c.inLevel : 999.0, c.catchAt);
      else std::snprintf(buf, sizeof buf, " %.0f", c.won ? c.inLevel : 999.0);
      each += buf;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%5d  %6.0f  %3.0f  %5.0f  %8d  %4d %s%s\n", level, sorted[sorted.size() / 2], sorted.front(), sorted.back(),
                boxed, lost, each.c_str(), other && !pursuit::withUnits ? "  (other units came into play)" : "");
    std::fflush(stdout);
  }
  return 0;
}
