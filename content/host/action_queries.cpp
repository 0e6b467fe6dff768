/*
 * Reads the running level's units afresh on each call and reports them as text or as points in
 * screen pixels. Units() and ViewCamera() are the way in: they go from the GameScript singleton to
 * the level's units and its following camera, and give null when a link is missing, so callers
 * test before use. The robber and the police cars come from Car's static slots, the roadblock
 * window from MainScript.
 */
#include "content/host/action_queries.h"

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/view/camera.h"
#include "game/actions/block_timer.h"
#include "game/actions/blocks.h"
#include "game/actions/helicopter.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/actions/tank_fire.h"
#include "game/core/game_script.h"
#include "game/core/main_script.h"
#include "game/util/game_layers.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"

namespace pursuit::content {
namespace {

// The pointer leads into the GameScript, so use it within the call and do not keep it.
LevelUnits* Units() {
  GameScript* game = GameScript::Instance();
  return game && !game->destroyed() ? &game->Units : nullptr;
}

engine::Camera* ViewCamera() {
  LevelUnits* units = Units();
  CameraForwarding* follow = units ? units->Camera.Get() : nullptr;
  return follow ? follow->Camera.Get() : nullptr;
}

}  // namespace

// Two tanks give "tank" twice, while roadblocks share one entry with their count. A helicopter is
// listed in whatever state it is.
std::vector<std::string> UnitsAlive() {
  std::vector<std::string> out;
  LevelUnits* units = Units();
  if (!units) return out;
  if (Sniper* sniper = units->Sniper.Get(); sniper && sniper->object().activeInHierarchy()) out.push_back("aim");
  if (std::string heli = HelicopterState(); !heli.empty()) out.push_back("helicopter " + heli);
  if (Rocket* rocket = units->Rocket.Get(); rocket && !rocket->Ready()) out.push_back("rocket");
  for (int i = 0; i < Car::MaxCopsCount; ++i)
    if (PoliceCar* cop = Car::Cops[i].Get(); cop && cop->Health > 0 && cop->object().GetComponentInChildren<TankFire>())
      out.push_back("tank");
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    size_t blocks = e->FindObjectsOfType<Blocks>().size();
    if (blocks > 0) out.push_back("roadblocks " + std::to_string(blocks));
  }
  return out;
}

std::string HelicopterState() {
  LevelUnits* units = Units();
  Helicopter* heli = units ? units->Helicopter.Get() : nullptr;
  return heli ? std::string(Name(heli->State())) : std::string();
}

std::optional<AimView> Aim() {
  LevelUnits* units = Units();
  Sniper* sniper = units ? units->Sniper.Get() : nullptr;
  engine::Camera* camera = ViewCamera();
  RobberCar* robber = Car::Robber.Get();
  if (!sniper || !sniper->object().activeInHierarchy() || sniper->shooted || !camera || !robber) return std::nullopt;
  AimView view;
  // The viewport position is a fraction of the view: 0.5 across 1080 pixels gives 540, the same
  // scale as the robber's point below.
  view.reticle = sniper->ReticleViewport() * camera->pixelSize();
  glm::vec3 at = camera->WorldToScreenPoint(robber->transform().position());
  view.robber = {at.x, at.y};
  view.rocket = sniper->ShootMode == ShootMode::Rocket;
  return view;
}

bool RocketReady() {
  LevelUnits* units = Units();
  Rocket* rocket = units ? units->Rocket.Get() : nullptr;
  return !rocket || rocket->Ready();
}

std::vector<glm::vec2> RoadblockSpots() {
  std::vector<glm::vec2> out;
  MainScript* main = MainScript::Instance();
  BlockTimer* window = main ? main->BlockTimer.Get() : nullptr;
  engine::Camera* camera = ViewCamera();
  RobberCar* robber = Car::Robber.Get();
  if (!window || !window->isGoing || !camera || !robber) return out;
  // Along the way from the robber to the window's centre, where the robber will pass.
  glm::vec3 ahead = window->start_pos - robber->transform().position();
  // Flattened, so a difference in height neither tilts the offsets nor counts as distance.
  ahead.y = 0;
  // A robber right at the centre gives no direction, so its own heading serves. If that is
  // vertical there is none either, and normalizing a zero vector would give NaN.
  if (glm::length(ahead) < 1e-4f) ahead = robber->transform().forward(), ahead.y = 0;
  if (glm::length(ahead) < 1e-4f) return out;
  ahead = glm::normalize(ahead);
  glm::vec3 side{ahead.z, 0, -ahead.x};
  // Minus leads back towards the robber: from 30 away, the first spot lies 22 ahead of it. With
  // ahead (0, 0, 1), side is (1, 0, 0), so the third and fourth spots lie 2.5 to either side of
  // the line.
  const glm::vec3 offsets[] = {-ahead * 8.0f, glm::vec3(0.0f), -ahead * 4.0f + side * 2.5f,
                               -ahead * 4.0f - side * 2.5f, ahead * 5.0f, -ahead * 12.0f};
  constexpr uint32_t ground = GameLayers::Mask(GameLayers::Road);
  for (glm::vec3 o : offsets) {
    engine::RaycastHit hit;
    // Starts 5 above the centre's height and reaches 20 down, so it finds road up to 15 below;
    // colliders on other layers do not stop it.
    glm::vec3 from = window->start_pos + o + glm::vec3(0, 5, 0);
    if (!engine::Physics::Raycast(from, {0, -1, 0}, hit, 20, ground)) continue;
    if (!window->CanPlaceAt(hit.point)) continue;
    glm::vec3 s = camera->WorldToScreenPoint(hit.point);
    // Behind the camera the projected x and y mark no visible place.
    if (s.z <= 0) continue;
    out.push_back({s.x, s.y});
  }
  return out;
}

}  // namespace pursuit::content
