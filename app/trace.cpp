/*
 * Appends a snapshot of the game's state to a file for each whole second of unscaled time, with
 * `nextSecond_` remembering which second is still owed between calls.
 */
#include "app/trace.h"

#include <nlohmann/json.hpp>

#include "content/host/action_queries.h"
#include "content/host/game_host.h"
#include "content/host/game_queries.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/record/data.h"

namespace pursuit::app {

bool Trace::Open(const std::filesystem::path& file) {
  out_.open(file, std::ios::trunc);
  if (!out_) engine::log::Error("cannot write the trace file " + file.string());
  return static_cast<bool>(out_);
}

void Trace::AfterFrame(GameHost& host) {
  // A failed write leaves the stream bad, so later frames write nothing and Failed() reports it.
  if (!out_) return;
  // Unscaled: the trace keeps its pace while the chase is frozen.
  double t = engine::Time::unscaledTime;
  while (t + 1e-6 >= static_cast<double>(nextSecond_)) {
    const GameQueries game(host);
    nlohmann::ordered_json line;
    line["t"] = nextSecond_;
    line["scene"] = game.Play().name;
    line["level"] = SLS::Data().Level.Value();
    line["timeScale"] = engine::Time::timeScale;
    if (std::optional<RobberView> robber = game.Robber()) {
      const glm::vec3 p = robber->position;
      line["robber"]["pos"] = {p.x, p.y, p.z};
      line["robber"]["health"] = robber->health;
    } else if (std::optional<glm::vec3> p = game.RobberPosition()) {
      line["robber"]["pos"] = {p->x, p->y, p->z};
    }
    line["cops"] = game.CopsAlive();
    // Left out when there is no value, so readers must allow for a missing key.
    if (std::optional<float> energy = game.Energy()) line["energy"] = *energy;
    line["money"] = SLS::Data().Money.Value();
    line["panels"] = game.ShownPanels();
    line["units"] = content::UnitsAlive();
    const Data& data = SLS::Data();
    line["progress"] = {{"stage", data.Stage.Value()},
                        {"boosters", data.BoostersLvl.Values()},
                        {"items", data.Items.Values()},
                        {"active", data.ActiveActions.Values()}};
    out_ << line.dump() << '\n';
    // Flushed line by line, so a full disk shows at once and a crash keeps the earlier lines.
    out_.flush();
    ++nextSecond_;
  }
}

}  // namespace pursuit::app
