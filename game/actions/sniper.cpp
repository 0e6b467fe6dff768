/*
 * Moves the aim reticle and resolves its one shot per opening. LateUpdate eases the reticle
 * towards the robber's place on the canvas plus a sweeping offset, and Shoot turns that position
 * back into a viewport point and casts a ray through the chase camera. A hit launches the rocket
 * or goes to ShootCar, depending on ShootMode. SetActiveSniper opens and closes the overlay, and
 * opening it is what allows the next shot.
 */
#include "game/actions/sniper.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/camera.h"
#include "game/actions/rocket.h"
#include "game/actions/skid.h"
#include "game/audio/sound_manager.h"
#include "game/util/haptics.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {
namespace {

void PlaySound(SoundCollection clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}

}  // namespace

engine::Camera* Sniper::ViewCamera() const {
  CameraForwarding* follow = ChaseCameraOf(chaseCamera);
  return follow ? follow->Camera.Get() : nullptr;
}

void Sniper::OnEnable() { LookUpRects(); }

// Called again from LateUpdate while rectTransform is unset. The canvas is accepted from the
// direct parent alone, not from further up.
void Sniper::LookUpRects() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  if (!canvasRect)
    if (engine::SceneObject* parent = object().parent(); parent && parent->GetComponent<engine::Canvas>())
      canvasRect = parent->GetComponent<engine::RectTransform>();
}

// Each side is at least 1, so ReticleViewport cannot divide by zero.
glm::vec2 Sniper::CanvasSize() const {
  if (!canvasRect) return {1080, 1920};
  engine::Rect r = canvasRect->rect();
  return {std::max(r.width, 1.0f), std::max(r.height, 1.0f)};
}

// Closing restores the camera's field of view but leaves the hint text showing; Shoot hides that
// itself.
void Sniper::SetActiveSniper(bool active, pursuit::ShootMode mode) {
  ShootMode = mode;
  if (Image) Image->sprite = AimSprites[static_cast<size_t>(mode)];
  object().SetActive(active);
  CameraForwarding* camera = ChaseCameraOf(chaseCamera);
  if (active) {
    if (supportUnits) supportUnits->ShowSniperText(true);
    shooted = false;
    if (camera) camera->TargetFOV = FOV;
  } else if (camera) {
    camera->TargetFOV = camera->startFOV;
  }
}

void Sniper::LateUpdate() {
  RobberCar* robber = Car::Robber.Get();
  engine::Camera* camera = ViewCamera();
  if (!rectTransform) LookUpRects();
  if (!robber || !camera || !rectTransform) return;
  glm::vec3 v = camera->WorldToViewportPoint(robber->transform().position());
  glm::vec2 size = CanvasSize();
  // On a 1080 by 1920 canvas, a robber at viewport (0.5, 0.5) with a sweep offset of 200 gives
  // (740, 960).
  glm::vec2 target{v.x * size.x + currentX.x, v.y * size.y + currentX.y};
  // At speed 5 a 0.02 s frame closes a tenth of the gap; the clamp keeps a long frame from passing
  // the target.
  float t = std::clamp(engine::Time::deltaTime * speed, 0.0f, 1.0f);
  rectTransform->anchoredPosition += (target - rectTransform->anchoredPosition) * t;
  float step = engine::Time::deltaTime * speedX;
  // Past an edge the offset steps back whatever goRight said, so an overshoot of up to one step
  // corrects itself. At the defaults the first edge is reached after about two seconds.
  if (currentX.x >= rangeX) {
    goRight = false;
    currentX.x -= step;
  } else if (currentX.x <= -rangeX) {
    goRight = true;
    currentX.x += step;
  } else {
    currentX.x += goRight ? step : -step;
  }
}

glm::vec2 Sniper::ReticleViewport() const {
  glm::vec2 at = rectTransform ? rectTransform->anchoredPosition : glm::vec2(0.0f);
  return at / CanvasSize();
}

void Sniper::Shoot() {
  if (shooted) return;
  shooted = true;
  if (tutorial && tutorial->TutorPresent()) tutorial->TutorNextStep();
  engine::Camera* camera = ViewCamera();
  // Read before the kick below moves the reticle, or the ray would pass through a point
  // offsetOnShoot higher.
  glm::vec2 aim = ReticleViewport();
  if (rectTransform) rectTransform->anchoredPosition.y += offsetOnShoot;
  PlaySound(SoundCollection::SNIPER_SHOOT);
  Car* car = nullptr;
  bool launched = false;
  engine::RaycastHit hit;
  // A miss still uses up the shot: car stays null, launched stays false, and the overlay closes as
  // usual.
  if (camera && engine::Physics::Raycast(camera->ViewportPointToRay(aim), hit)) {
    if (ShootMode == pursuit::ShootMode::Rocket) {
      LevelUnits* units = supportUnits ? supportUnits->Units() : nullptr;
      if (Rocket* rocket = units ? units->Rocket.Get() : nullptr) {
        rocket->CallOn();
        launched = true;
      }
    } else {
      car = ShootCar(hit);
    }
  }
  if (!isActiveAndEnabled() || ShootMode == pursuit::ShootMode::Rocket) {
    // A rocket gives the buttons back when it explodes; with none in the air nothing
    // else would.
    if (ShootMode == pursuit::ShootMode::Rocket && !launched && actionBar) actionBar->RestoreButtons(-1);
    // This also sets ShootMode back to Sniper, so the rocket test has to come before it.
    SetActiveSniper(false, pursuit::ShootMode::Sniper);
  } else {
    // The overlay stays open for a moment after a sniper shot, which needs an active object to run
    // the routine on.
    StartRoutine(HideAfterShoot(car));
  }
  if (supportUnits) supportUnits->ShowSniperText(false);
}

// The tag comes from the root of the hit object and the Car from the hit body, so a collider on a
// child part counts for its vehicle. The result is null for other tags or a body without a Car.
Car* Sniper::ShootCar(const engine::RaycastHit& hit) {
  if (!hit.object) return nullptr;
  const std::string& tag = hit.object->transform().root().object().tag;
  engine::SceneObject* body = hit.body();
  Car* car = body ? body->GetComponent<Car>() : nullptr;
  Car* shot = nullptr;
  if (tag == "Player" || tag == "PlayerHelper") {
    engine::log::Info("Shooted Robber!");
    Haptics::Light();
    shot = car;
  }
  if (tag == "CopCar") {
    engine::log::Info("Shooted Cop!");
    shot = car;
  }
  if (shot) {
    StartRoutine(ShakeThatCar(shot, hit));
    shot->TakeDamage(damage);
  }
  return shot;
}

engine::Routine Sniper::ShakeThatCar(engine::Ref<Car> car, engine::RaycastHit hit) {
  const engine::Template* particle = templates ? templates->ShootParticleTemplate() : nullptr;
  Car* c = car.Get();
  if (particle) {
    engine::SceneObject& fx =
        engine::Instantiate(*particle, hit.point, glm::quat(1, 0, 0, 0), c ? &c->transform() : nullptr);
    // Turns the effect's up axis onto the surface normal, so it points away from the surface that
    // was hit.
    fx.transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), hit.normal));
  }
  if (!c) co_return;
  StartSkid(*c);
  co_await engine::WaitSeconds(timerGiveControl);
  // The car is fetched again because it may have gone during the wait; EndSkid accepts null.
  EndSkid(car.Get());
}

engine::Routine Sniper::HideAfterShoot(engine::Ref<Car> car) {
  co_await engine::WaitRealSeconds(0.5);
  // Closing the overlay ends ShakeThatCar too, possibly before its wait is over: half a real
  // second against one game second by default. Control is therefore given back here.
  EndSkid(car.Get());
  // The buttons come back before the overlay's object goes, which ends this routine.
  if (actionBar) actionBar->RestoreButtons(-1);
  SetActiveSniper(false, pursuit::ShootMode::Sniper);
}

}  // namespace pursuit
