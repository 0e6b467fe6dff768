/*
 * Turns the plain car into the robber's car and the police vehicles. Each builder calls BuildCar,
 * then sets the name and tag, adds the game's car component with its ports and balance numbers,
 * and hangs the driver, health bar and death effect on it as children. The police cars and the
 * tank share MakePolice and are registered as templates, while the robber is built straight into
 * the scene. Each builder sets the layer again at its end, since BuildCar's own pass came before
 * these children existed.
 */
#include "content/vehicles/chase_cars.h"

#include <array>
#include <string>

#include "content/actions/action_templates.h"
#include "content/balance.h"
#include "content/effects.h"
#include "content/palette.h"
#include "content/vehicles/car_template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/animator.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "game/core/main_script.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "game/vehicles/health_bar.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "game/view/face_camera.h"
#include "game/view/hidden_marker.h"

namespace pursuit::content {
namespace {

// Takes the scene from parent and turns shadows off for these add-ons; BuildCar's own parts keep
// the renderer's default.
engine::SceneObject& Part(engine::SceneObject& parent, const std::string& name, const std::string& mesh,
                          glm::vec3 position, glm::vec3 size, engine::Color color) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(size);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  r.castShadows = false;
  return o;
}

// A node with no renderer and no scale of its own, so what hangs on it is not stretched by it.
engine::SceneObject& Empty(engine::SceneObject& parent, const std::string& name, glm::vec3 position) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(position);
  return o;
}

// A bar above the roof, square to the camera: a dark back and the fill in front of it. On
// top, it is drawn over whatever stands in front of it.
void AddHealthBar(engine::SceneObject& car, float height, engine::Color fillColor, bool onTop = false) {
  engine::SceneObject& root = Empty(car, "HealthBar", {0, height, 0});
  root.AddComponent<FaceCamera>();
  auto& bar = root.AddComponent<HealthBar>();
  bar.width = 2.2f;  // a car's width and a little more: a glance reads it at phone size
  // The back is larger than the fill by 0.16 m across and 0.14 m in height, which leaves a rim of
  // 0.08 m at the sides and 0.07 m above and below. In depth the back spans 0 to 0.02 and the fill
  // -0.02 to 0.02, so on the -z side the fill's face lies 0.02 m in front and the two do not
  // flicker.
  engine::SceneObject& back = Part(root, "Back", "box", {0, 0, 0.01f}, {bar.width + 0.16f, 0.44f, 0.02f}, palette::BarBack);
  bar.fill = Part(root, "Fill", "box", {0, 0, 0}, {bar.width, 0.3f, 0.04f}, fillColor);
  back.GetComponent<engine::MeshRenderer>()->onTop = bar.fill->GetComponent<engine::MeshRenderer>()->onTop = onTop;
}

// The car's body again, drawn over the view while something hides the car.
void AddXRay(engine::SceneObject& car, engine::Color color) {
  // Needs the Body that BuildCar made; without one the car gets no marker. The copy takes Body's
  // mesh, position and scale as they are now, so any reshaping of Body has to come before this
  // call.
  const engine::Transform* body = car.transform().Find("Body");
  if (!body) return;
  engine::SceneObject& xray = Part(car, "XRay", body->object().GetComponent<engine::MeshRenderer>()->mesh,
                                   body->localPosition(), body->localScale(), color);
  xray.GetComponent<engine::MeshRenderer>()->onTop = true;
  // Starts inactive, so nothing is drawn over the view until it is switched on.
  xray.SetActive(false);
  car.AddComponent<HiddenMarker>().marker = xray;
}

// The figure sits at x -0.4, on the side AddHands calls left. The caller keeps the returned
// animator as the car's anim.
engine::Animator& AddDriver(engine::SceneObject& car) {
  engine::SceneObject& figure = Part(car, "Driver", "person", {-0.4f, 0.5f, -0.2f}, {1, 1, 1}, palette::Person);
  return figure.AddComponent<engine::Animator>();
}

void AddHands(Car& c, engine::SceneObject& car) {
  for (int side = 0; side < 2; ++side) {
    // The plain box is 0.95 m to each side and a gun is 0.12 m wide, so at 1.05 its inner face is
    // at 0.99, clear of the box by 0.04 m.
    float x = side == 0 ? -1.05f : 1.05f;
    engine::SceneObject& hand = Part(car, side == 0 ? "LeftHand" : "RightHand", "box", {x, 1.25f, 0.2f},
                                     {0.12f, 0.12f, 0.6f}, palette::Gun);
    // The hand is scaled, so 0.5 here means half of its 0.6 m length: the muzzle lands 0.3 m from
    // the hand's centre, at the +z end of the barrel.
    Empty(hand, "Muzzle", {0, 0, 0.5f});
    (side == 0 ? c.leftHand : c.rightHand) = hand;
  }
}

void AddDeathEffect(Car& c, engine::SceneObject& car) {
  engine::SceneObject& o = Empty(car, "DeathEffect", {0, 1, 0});
  auto& fx = o.AddComponent<engine::ParticleEffect>();
  fx.kind = "explosion";
  fx.color = palette::Explosion;
  fx.duration = 1;
  fx.size = 4;
  // Keeps the explosion from going off as soon as the car appears; it waits to be played through
  // OnDeathParticle.
  fx.playOnAwake = false;
  // A plain pointer, good only while the effect lives; it sits on a child of the same car.
  c.OnDeathParticle.push_back(&fx);
}

// The ports of every chase car, from the main scene's registry (none without a main scene).
void HandCarPorts(Car& c, MainScript* main) {
  c.chaseCamera = main;
  c.templates = main;
}

struct PoliceLook {
  const char* mesh;
  engine::Color band;
  float length;  // metres
};

// A row's index is the variant, which also picks the unit's balance entry. The mesh name doubles
// as the template's and the object's name, so it has to be unique.
const std::array<PoliceLook, 4> kPolice = {{
    {"police_car_0", palette::BandSky, 4.4f},
    {"police_car_1", palette::BandGreen, 4.4f},
    {"police_car_2", palette::BandPurple, 5.2f},
    {"police_car_3", palette::BandYellow, 4.8f},
}};

// The police part of a car: its PoliceCar with the catalogue's health and damage, the
// driver after the robber, the lights.
PoliceCar& MakePolice(engine::SceneObject& car, const ActionBalance& unit, engine::Color band) {
  const Balance& b = GameBalance();
  auto& cop = car.AddComponent<PoliceCar>();
  MainScript* main = MainScript::Instance();
  HandCarPorts(cop, main);
  cop.loseTimer = main;
  cop.actionBar = main;
  cop.tutorial = main;
  // Both are set together, so the car starts at full health.
  cop.MaxHealth = cop.Health = unit.health;
  cop.DamageOut = unit.damageOut;
  cop.damageOnCollisionMult = b.policeCollisionMult;
  cop.maxDistance = b.policeMaxDistance;
  cop.anim = AddDriver(car);
  AddDeathEffect(cop, car);
  AddHealthBar(car, 3.8f, palette::Good);
  engine::SceneObject& lights = Part(car, "Lights", "light_bar", {0, 1.62f, -0.2f}, {1.3f, 0.15f, 0.35f}, palette::PoliceBlue);
  cop.Lights = lights;
  // At 1.92 m it is slightly wider than the 1.9 m a police car's body is scaled to, so it stands
  // out 0.01 m on each side instead of sharing its faces.
  Part(car, "Band", "box", {0, 0.95f, 0}, {1.92f, 0.18f, 3.0f}, band);
  auto* controller = car.GetComponent<engine::CarController>();
  controller->collisionEffect = &SparksTemplate();
  controller->topSpeed = b.policeTopSpeed;
  controller->maxMotorForce = 7500;
  auto* driver = car.GetComponent<engine::AIDriver>();
  driver->targetSpeed = b.policeTargetSpeed;
  driver->cornerSpeed = b.policeCornerSpeed;
  driver->keepBack = b.policeKeepBack;
  driver->followGap = b.policeFollowGap;
  return cop;
}

engine::SceneObject& BuildPolice(engine::Scene& scene, engine::Transform* parent, int variant) {
  const PoliceLook& look = kPolice[variant];
  engine::SceneObject& car = BuildCar(scene, parent, palette::PoliceWhite, look.mesh);
  car.name = look.mesh;
  car.tag = "CopCar";
  // The table uses the same 4.4f literal, so the comparison is exact. Variants 2 and 3 get boxes
  // 5.2 and 4.8 m long.
  if (look.length != 4.4f) {
    auto* box = car.GetComponent<engine::BoxCollider>();
    box->size.z = look.length;
  }
  PoliceCar& cop = MakePolice(car, GameBalance().Action(ActionSlot::PoliceCar, variant), look.band);
  // The two heavier cars carry a gunner.
  if (variant >= 2) AddHands(cop, car);
  car.SetLayerRecursively(GameLayers::Car);
  return car;
}

}  // namespace

engine::SceneObject& BuildRobberCar(engine::Scene& scene, glm::vec3 position, glm::quat rotation, float health) {
  engine::SceneObject& car = BuildCar(scene, nullptr, palette::Robber, "robber_car");
  car.name = "Robber";
  car.tag = "Player";
  car.transform().SetPositionAndRotation(position, rotation);
  Part(car, "Stripe", "box", {0, 0.95f, 0}, {1.92f, 0.15f, 4.0f}, palette::RobberStripe);
  car.GetComponent<engine::CarController>()->collisionEffect = &SparksTemplate();
  auto& robber = car.AddComponent<RobberCar>();
  MainScript* main = MainScript::Instance();
  HandCarPorts(robber, main);
  robber.tutorial = main;
  robber.loseTimer = main;
  robber.chaseEnd = main;
  robber.MaxHealth = robber.Health = health;
  robber.DamageOut = GameBalance().robberDamageOut;
  robber.shootTimer = GameBalance().robberShootTimer;
  robber.damageOnCollisionMult = GameBalance().robberCollisionMult;
  robber.heightOnExit = 0.0f;
  robber.anim = AddDriver(car);
  AddHands(robber, car);
  AddTriggerActivator(car);
  AddDeathEffect(robber, car);
  // The robber and its health never drop out of sight.
  AddHealthBar(car, 3.8f, palette::Warning, true);
  AddXRay(car, palette::RobberXRay);
  car.SetLayerRecursively(GameLayers::Car);
  return car;
}

const engine::Template& PoliceCarTemplate(int variant) {
  // Variants above 3 wrap round: 5 gives the name police_car_1 here and 5 % 4 = 1 in the builder,
  // so name and look agree.
  const std::string name = kPolice[static_cast<size_t>(variant) % kPolice.size()].mesh;
  if (const engine::Template* t = engine::Templates::Find(name)) return *t;
  return engine::Templates::Add(name, [variant](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    return BuildPolice(scene, parent, variant % 4);
  });
}

const engine::Template& TankTemplate() {
  if (const engine::Template* t = engine::Templates::Find("tank")) return *t;
  return engine::Templates::Add("tank", [](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    engine::SceneObject& car = BuildCar(scene, parent, palette::Tank, "tank");
    car.name = "tank";
    car.tag = "CopCar";
    auto* box = car.GetComponent<engine::BoxCollider>();
    box->size = {3.4f, 1.6f, 7.0f};
    box->center = {0, 1.0f, 0};
    if (auto* body = car.transform().Find("Body")) {
      body->SetLocalScale({3.4f, 2.0f, 7.0f});
      body->SetLocalPosition({0, 1.1f, 0});
    }
    car.GetComponent<engine::Rigidbody>()->mass = 6000;
    // The turret is unscaled, so its gun keeps its own proportions; the mesh is a child.
    engine::SceneObject& turret = Empty(car, "Turret", {0, 2.4f, -0.3f});
    // 0.8 m tall about the turret's 2.4, it starts at 2.0 m, while the hull's top is at 1.1 + 1.0
    // = 2.1. The overlap of 0.1 m leaves no gap between them.
    Part(turret, "TurretBody", "tank_turret", {0, 0, 0}, {2.0f, 0.8f, 2.6f}, palette::TankTurret);
    AddTankGun(turret);
    // Has to run before the lines below, because it writes maxMotorForce and keepBack itself;
    // called after them it would put 7500 back over the tank's 30000.
    MakePolice(car, GameBalance().Action(ActionSlot::Tank, 0), palette::TankTurret);
    auto* controller = car.GetComponent<engine::CarController>();
    // Five times the plain car's mass with four times a police car's force: 30000 / 6000 = 5 per
    // unit of mass against 7500 / 1200 = 6.25, so the tank pulls away more slowly.
    controller->maxMotorForce = 30000;
    // Brakes for its weight, so it keeps its distance when the robber slows.
    controller->maxBrakeForce = 60000;
    car.GetComponent<engine::AIDriver>()->keepBack = GameBalance().units.tankKeepBack;
    car.SetLayerRecursively(GameLayers::Car);
    return car;
  });
}

}  // namespace pursuit::content
