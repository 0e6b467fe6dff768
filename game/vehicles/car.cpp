/*
 * Runs what the chase cars share: health and its bar, damage from collisions and blasts, the
 * gunner's shots, and the driver figure stepping out. Awake finds the parts that the later methods
 * use, Start begins the timed routines, and Update does the work of each frame. The static
 * registry of robbers and police is common to all cars, and ShootEffect reads it before firing.
 */
#include "game/vehicles/car.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/animator.h"
#include "engine/view/particle_effect.h"
#include "game/audio/sound_manager.h"
#include "game/util/game_layers.h"
#include "game/vehicles/bullet.h"
#include "game/vehicles/health_bar.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

engine::Ref<RobberCar> Car::Robber;
std::array<engine::Ref<RobberCar>, Car::RobSlots> Car::RobCars;
int Car::RobCount = 0;
int Car::MaxCopsCount = 0;
std::array<engine::Ref<PoliceCar>, Car::CopSlots> Car::Cops;
int Car::CopsCount = 0;

namespace {

// True for vectors shorter than about 0.00001; callers use it to avoid normalizing a vector with
// no direction.
bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 1e-10f; }

}  // namespace

void Car::ResetRegistry() {
  Robber.Reset();
  for (auto& r : RobCars) r.Reset();
  for (auto& c : Cops) c.Reset();
  RobCount = MaxCopsCount = CopsCount = 0;
}

void Car::Awake() {
  carController = GetComponent<engine::CarController>();
  aiDriver = GetComponent<engine::AIDriver>();
  if (HealthBar* bar = object().GetComponentInChildren<HealthBar>(true)) {
    canvas = bar->object();
    // A slider assigned beforehand is kept, whereas canvas is replaced by the bar's object.
    if (!slider) slider = bar;
  }
  rb = GetComponent<engine::Rigidbody>();
  // Kept in world space and added back unrotated in UpdateBar, so the bar does not swing round as
  // the car turns.
  if (canvas) canvasOffset = canvas->transform().position() - transform().position();
  // The muzzles are the hands' first children, and are taken only if both hands have one.
  if (leftHand && leftHand->transform().childCount() > 0 && rightHand && rightHand->transform().childCount() > 0) {
    bulletLeftOutPos = leftHand->transform().GetChild(0).object();
    bulletRightOutPos = rightHand->transform().GetChild(0).object();
  }
}

void Car::Start() {
  StartRoutine(DamageTimer());
  if (leftHand) StartRoutine(ShootTimer());
  if (rb) rb->SetVelocity(transform().forward() * startVel);
}

engine::Routine Car::DamageTimer() {
  for (;;) {
    co_await engine::WaitSeconds(1);
    GiveDamage();
  }
}

// With an offset of 1 and a timer of 2, the first shot comes after 3 seconds and the next ones 2
// seconds apart. Once the chase is found lost, the routine ends for good.
engine::Routine Car::ShootTimer() {
  co_await engine::WaitSeconds(shootTimerOffset);
  for (;;) {
    if (chaseCamera && chaseCamera->ChaseLost()) co_return;
    co_await engine::WaitSeconds(shootTimer);
    ShootEffect();
  }
}

void Car::Update() {
  KeepDeathEffectUpright();
  UpdateBar();
  ApplyCollisionDamage();
  MoveDriverFigure();
}

void Car::KeepDeathEffectUpright() {
  if (OnDeathParticle.empty() || !OnDeathParticle.front()) return;
  engine::Transform& t = OnDeathParticle.front()->transform();
  glm::vec3 f = t.forward();
  f.y = 0;
  // A forward that is almost vertical leaves no heading once flattened, so the rotation is then
  // left alone.
  if (glm::dot(f, f) > 1e-8f) t.SetRotation(engine::LookRotation(glm::normalize(f)));
}

void Car::UpdateBar() {
  if (slider) slider->SetFillAmount(MaxHealth > 0 ? Health / MaxHealth : 0);
  if (!canvas) return;
  engine::Transform& bar = canvas->transform();
  if (chaseCamera)
    if (const engine::Transform* view = chaseCamera->ViewTransform()) bar.SetRotation(view->rotation());
  bar.SetPosition(transform().position() + canvasOffset);
}

void Car::ApplyCollisionDamage() {
  // One collision a frame: a later one in the same frame has overwritten the strength.
  if (!carController || carController->damage <= 0) return;
  float strength = carController->damage;
  // Cleared so that the same hit is not charged again next frame.
  carController->damage = 0;
  TakeDamage(strength * damageOnCollisionMult);
}

void Car::MoveDriverFigure() {
  // A zero targetPedPos stands for no target set by StartOffset yet.
  if (!anim || IsZero(targetPedPos)) return;
  engine::Transform& figure = anim->transform();
  glm::vec3 from = figure.position();
  glm::vec3 to{targetPedPos.x, from.y, targetPedPos.z};
  // The share of the remaining distance covered this frame: 0.02 s at speed 5 gives a tenth, so
  // the figure slows as it nears. The upper clamp stops a long frame from overshooting.
  float k = std::clamp(engine::Time::deltaTime * currentOffsetSpeed, 0.0f, 1.0f);
  figure.SetPosition(from + (to - from) * k);
}

float Car::DistanceDamage(float d) const {
  // Falls linearly with distance but not to zero: with DamageOut 10, damagePerDist 0.1 and
  // maxDistance 20 it gives 20 at distance 1 or less, and 1 at 20 or beyond. The inner max keeps
  // the clamp's bounds in order when maxDistance is below 1.
  return DamageOut * damagePerDist * (maxDistance + 1 - std::clamp(d, 1.0f, std::max(1.0f, maxDistance)));
}

glm::vec3 Car::position() const { return rb ? rb->position() : transform().position(); }

void Car::ShootEffect() {
  RobberCar* robber = Robber.Get();
  if (Health <= 0 || !robber || robber->Health <= 0 || CopsCount < 1) return;
  // A target not chosen yet, or gone, is not shot at.
  Car* target = shootTarget.Get();
  if (!target || !leftHand || !rightHand) return;
  glm::vec3 T = target->position();
  glm::vec3 R = transform().right();
  float toLeft = glm::distance(T, leftHand->transform().position());
  float toRight = glm::distance(T, rightHand->transform().position());
  bool left = toLeft < toRight;  // ties go to the right hand
  engine::SceneObject& hand = left ? *leftHand : *rightHand;
  const engine::Ref<engine::SceneObject>& muzzle = left ? bulletLeftOutPos : bulletRightOutPos;
  // Only the hand is turned by this point, 4 units to the side of the target; the bullet gets its
  // own direction below.
  glm::vec3 aim = left ? T - R * 4.0f : T + R * 4.0f;
  glm::vec3 handPos = hand.transform().position();
  if (!IsZero(aim - handPos)) hand.transform().SetRotation(engine::LookRotation(glm::normalize(aim - handPos)));

  const engine::Template* bullet = templates ? templates->BulletTemplate() : nullptr;
  if (bullet && muzzle) {
    glm::vec3 from = muzzle->transform().position();
    engine::SceneObject& b = engine::Instantiate(*bullet, from, glm::quat(1, 0, 0, 0));
    if (Bullet* flight = b.GetComponent<Bullet>()) flight->Shooter = transform().root().object();
    // Leads the target by one unit along its forward.
    glm::vec3 dir = T + target->transform().forward() - from;
    if (!IsZero(dir)) b.transform().SetRotation(engine::LookRotation(glm::normalize(dir)));
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::GUN_SHOOT);
}

glm::vec3 Car::StartOffset(float leftOffset, float offsetSpeed) {
  currentOffsetSpeed = offsetSpeed;
  if (!anim) return targetPedPos;
  const engine::Transform& figure = anim->transform();
  // A negative leftOffset puts the target on the figure's right. MoveDriverFigure then slides the
  // figure there over the following frames.
  targetPedPos = figure.position() - figure.right() * leftOffset;
  return targetPedPos;
}

void Car::Explode(int Damage, float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                  float upwardsModifier) {
  // Damage is the full amount anywhere inside the radius; at the radius itself or beyond, nothing
  // happens.
  if (glm::distance(transform().position(), explosionPosition) >= explosionRadius) return;
  TakeDamage(static_cast<float>(Damage));
  if (rb)
    rb->AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                          engine::ForceMode::Impulse);
}

bool Car::StepOut(float leftOffset, float offsetSpeed, float heightOnExit) {
  if (!anim) return false;
  glm::vec3 spot = StartOffset(leftOffset, offsetSpeed);
  engine::RaycastHit hit;
  bool ground = engine::Physics::Raycast(spot, {0, -1, 0}, hit, 10, GameLayers::GroundAndRoad);
  engine::Transform& figure = anim->transform();
  // Without ground under the spot the figure stays attached to the car, though its animation state
  // still changes; the result tells the caller which happened.
  if (ground) {
    figure.SetParent(nullptr, true);
    figure.SetPosition(hit.point + hit.normal * heightOnExit);
  }
  anim->SetInteger("State", 2);
  return ground;
}

}  // namespace pursuit
