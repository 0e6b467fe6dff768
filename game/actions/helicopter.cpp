/*
 * Flies the support helicopter that chases and fires at the robber. CallOn places it and starts
 * the WorkTime countdown, which ends in goaway; from then on Move eases it off until Hide. In each
 * Update, Move chooses the state from the distance to the robber, SetHeight adjusts the climb and
 * Rotation poses the model to match. ShootTimer runs beside this and shoots only while the state
 * is fire. SetState starts the sounds, and droning_ and bursting_ record which loops are on.
 */
#include "game/actions/helicopter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "game/audio/sound_manager.h"
#include "game/util/game_layers.h"
#include "game/vehicles/bullet.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
namespace {

void Play(SoundCollection clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}
void Stop(SoundCollection clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Stop(clip);
}

// Turns from towards to, at most maxDegrees, reaching it exactly when closer.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  // The absolute value is needed because q and -q are the same rotation, and the cap at 1 because
  // rounding could push the dot product past what acos accepts.
  float cosHalf = std::min(std::abs(glm::dot(from, to)), 1.0f);
  float angle = glm::degrees(2 * std::acos(cosHalf));
  // The second test also keeps the division below away from an angle of zero.
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace

std::string_view Name(HelicopterState s) {
  switch (s) {
    case HelicopterState::Follow: return "Follow";
    case HelicopterState::fire: return "fire";
    case HelicopterState::end: return "end";
    case HelicopterState::goaway: return "goaway";
    case HelicopterState::hide: return "hide";
  }
  return "?";
}

void Helicopter::SetState(HelicopterState s) {
  // Move sets a state on nearly every frame; without this check the loops would restart each time.
  if (s == _state) return;
  _state = s;
  engine::log::Info("HelicopterState " + std::string(Name(s)));
  switch (s) {
    case HelicopterState::Follow:
      Play(SoundCollection::HELICOPTER);
      droning_ = true;
      break;
    case HelicopterState::fire:
      // The state still becomes fire, only without the sound, once the robber is caught or the
      // chase is lost.
      if (ChaseOver()) break;
      Play(SoundCollection::BURST_SHOOT_LOOP);
      bursting_ = true;
      break;
    case HelicopterState::goaway:
      StopBurst();
      break;
    default:
      break;
  }
}

void Helicopter::Start() { StartRoutine(ShootTimer()); }

bool Helicopter::ChaseLost() const { return chaseCamera && chaseCamera->ChaseLost(); }

bool Helicopter::ChaseOver() const {
  RobberCar* robber = Car::Robber.Get();
  return ChaseLost() || !robber || robber->Health <= 0;
}

void Helicopter::CallOn() {
  if (!car) car = Car::Robber;
  RobberCar* robber = car.Get();
  if (robber) transform().SetPosition(robber->transform().position() + startPos);
  // Read after the placement, as this is the base altitude that Approach and the departure add
  // offsetHeight to.
  height = transform().position().y;
  SetState(HelicopterState::Follow);
  if (model) model->SetActive(true);
  StartRoutine(WorkTime());
}

engine::Routine Helicopter::WorkTime() {
  co_await engine::WaitSeconds(lifeTime);
  SetState(HelicopterState::goaway);
}

// Started once from Start, it ends for good when the chase is over.
engine::Routine Helicopter::ShootTimer() {
  co_await engine::WaitSeconds(0.5);
  for (;;) {
    if (ChaseOver()) co_return;
    co_await engine::WaitSeconds(shootTimer);
    // No burst at a robber caught during the wait.
    if (ChaseOver()) co_return;
    if (_state == HelicopterState::fire) ShootEffect();
  }
}

void Helicopter::Update() {
  // Move does not leave fire just because the chase ended, so the sound loop is ended here.
  if (bursting_ && ChaseOver()) StopBurst();
  Move();
  SetHeight();
  Rotation();
}

void Helicopter::Move() {
  RobberCar* robber = car.Get();
  if (!robber) return;
  glm::vec3 R = robber->transform().position();
  // Measured afresh at each call, because the steps below move the helicopter.
  auto d = [&] { return glm::distance(R, transform().position()); };
  bool away = _state == HelicopterState::goaway || _state == HelicopterState::hide;
  // Below 8 it circles, between 8 and 15 it fires, and beyond 15 it follows. At exactly 8 or 15 no
  // branch applies and the state stays as it was.
  if (d() < 8) {
    StopMove();
    SetState(HelicopterState::end);
  } else if (float dist = d(); dist > 8 && dist < 15 && !away) {
    LookAtCar();
    rotateX = 0;
    SetState(HelicopterState::fire);
    Approach(R, speed);
  } else if (d() > 15 && !away) {
    LookAtCar();
    SetState(HelicopterState::Follow);
    Approach(R, speed);
  }
  if (_state == HelicopterState::goaway) {
    // The goal is about 42 away on the flat (30 on both axes), past the 30 at which it hides, so
    // easing towards it does reach that distance.
    glm::vec3 goal{R.x - 30, height + offsetHeight, R.z - 30};
    float k = std::clamp(engine::Time::deltaTime * speed / 5, 0.0f, 1.0f);
    transform().SetPosition(transform().position() + (goal - transform().position()) * k);
  }
  if (d() > 30 && _state == HelicopterState::goaway) Hide();
}

void Helicopter::Approach(glm::vec3 robber, float rate) {
  glm::vec3 goal{robber.x + offsetX, height + offsetHeight, robber.z};
  // Covers a share of the remaining way: 0.02 s at rate 5 moves it by a tenth. The cap at 1 keeps
  // a long frame from overshooting.
  float k = std::clamp(engine::Time::deltaTime * rate, 0.0f, 1.0f);
  transform().SetPosition(transform().position() + (goal - transform().position()) * k);
}

void Helicopter::Hide() {
  SetState(HelicopterState::hide);
  if (model) model->SetActive(false);
  // Out of sight is out of hearing: the rotor's loop would drone on into the panels.
  StopDrone();
}

void Helicopter::StopDrone() {
  // Disabling and then destroying both end up here; the flag makes the second call do nothing.
  if (!droning_) return;
  droning_ = false;
  Stop(SoundCollection::HELICOPTER);
  StopBurst();
}

void Helicopter::StopBurst() {
  bursting_ = false;
  Stop(SoundCollection::BURST_SHOOT_LOOP);
}

void Helicopter::OnDisable() { StopDrone(); }
void Helicopter::OnDestroy() { StopDrone(); }

void Helicopter::StopMove() {
  RobberCar* robber = car.Get();
  if (!robber) return;
  glm::vec3 centre = robber->transform().position();
  // Circles the robber at 20 degrees a second. The same turn is applied to the offset and to the
  // rotation, so the helicopter keeps the same side towards the robber.
  glm::quat turn = glm::angleAxis(glm::radians(20.0f * engine::Time::deltaTime), glm::vec3(0, -1, 0));
  transform().SetPositionAndRotation(centre + turn * (transform().position() - centre), turn * transform().rotation());
}

void Helicopter::LookAtCar() {
  RobberCar* robber = car.Get();
  if (!robber) return;
  glm::vec3 R = robber->transform().position();
  glm::vec3 p = transform().position();
  glm::vec3 flat{R.x - p.x, 0, R.z - p.z};
  // Straight above the robber there is no flat direction to face, so the old rotation stays.
  if (glm::length(flat) > 1e-5f) transform().SetRotation(engine::LookRotation(glm::normalize(flat)));
}

bool Helicopter::Probe(glm::vec3 direction) const {
  return engine::Physics::Raycast(transform().position(), direction, 35, GameLayers::GroundAndRoad);
}
bool Helicopter::CheckForwardRoadAndGround() const { return Probe(transform().forward()); }
bool Helicopter::CheckLeftRoadAndGround() const { return Probe(-transform().right()); }
bool Helicopter::CheckRightRoadAndGround() const { return Probe(transform().right()); }

void Helicopter::SetHeight() {
  // A surface within 35 ahead, left or right raises the offset by 0.5; with all three clear it
  // sinks by the same step while above zero.
  if (CheckForwardRoadAndGround() || CheckLeftRoadAndGround() || CheckRightRoadAndGround()) {
    offsetHeight += 0.5f;
  } else if (offsetHeight > 0) {
    offsetHeight -= 0.5f;
  }
}

void Helicopter::Rotation() {
  if (!model) return;
  glm::quat target;
  switch (_state) {
    case HelicopterState::Follow:
    case HelicopterState::goaway:
      target = engine::Euler(rotateX, 0, 0);
      break;
    case HelicopterState::fire:
      target = engine::Euler(0, 45, 0);
      break;
    default:
      // The end and hide states keep the pose the model already has.
      return;
  }
  engine::Transform& t = model->transform();
  // At most 60 degrees a second, so the 45 degree turn for firing takes about 0.75 s.
  t.SetLocalRotation(RotateTowards(t.localRotation(), target, engine::Time::deltaTime * 60));
}

void Helicopter::ShootEffect() {
  RobberCar* robber = Car::Robber.Get();
  const engine::Template* bullet = templates ? templates->BulletTemplate() : nullptr;
  if (bullet && bulletOut && robber) {
    glm::vec3 from = bulletOut->transform().position();
    engine::SceneObject& b = engine::Instantiate(*bullet, from, glm::quat(1, 0, 0, 0));
    // Aims one unit ahead of the robber's position, along its forward.
    glm::vec3 dir = robber->transform().position() + robber->transform().forward() - from;
    if (glm::length(dir) > 1e-5f) b.transform().SetRotation(engine::LookRotation(glm::normalize(dir)));
    if (Bullet* flight = b.GetComponent<Bullet>()) flight->Shooter = transform().root().object();
  }
  // Damage depends on distance and not on the bullet, so it is dealt even when no bullet could be
  // created.
  GiveDamage();
}

float Helicopter::BurstDamage(float a) const {
  // Falls off with distance: 20 up to a distance of 1, 10 at 11, and 1 from 20 on, so it does not
  // reach zero or turn negative.
  float factor = a < 1 ? 20 : 21 - std::min(a, 20.0f);
  return DamageOut * factor * damagePerDist;
}

void Helicopter::GiveDamage() {
  RobberCar* robber = Car::Robber.Get();
  if (!robber || robber->Health <= 0) return;
  robber->TakeDamage(BurstDamage(glm::distance(transform().position(), robber->transform().position())));
}

}  // namespace pursuit
