#include "app/trace.h"

#include <nlohmann/json.hpp>

#include "content/game_host.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/record/data.h"

namespace pursuit::app {
namespace {

// The car named "Robber" among the roots of a loaded level scene, if any.
const engine::SceneObject* FindRobber(GameHost& host) {
  for (const auto& scene : host.engine().scenes()) {
    if (!scene->isLoaded() || !scene->name().starts_with("Level")) continue;
    for (const auto& root : scene->roots())
      if (!root->destroyed() && root->name == "Robber") return root.get();
  }
  return nullptr;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file) {
  out_.open(file, std::ios::trunc);
  if (!out_) engine::log::Error("cannot write the trace file " + file.string());
  return static_cast<bool>(out_);
}

void Trace::AfterFrame(GameHost& host) {
  if (!out_) return;
  // Unscaled: the trace keeps its pace while the chase is frozen.
  double t = engine::Time::unscaledTime;
  while (t + 1e-6 >= static_cast<double>(nextSecond_)) {
    nlohmann::ordered_json line;
    line["t"] = nextSecond_;
    line["scene"] = host.PlayScene();
    line["level"] = SLS::Data().Level.Value();
    line["timeScale"] = engine::Time::timeScale;
    if (const engine::SceneObject* robber = FindRobber(host)) {
      const glm::vec3 p = robber->transform().position();
      line["robber"]["pos"] = {p.x, p.y, p.z};
    }
    out_ << line.dump() << '\n';
    out_.flush();
    ++nextSecond_;
  }
}

}  // namespace pursuit::app
