/*
 * Supplies the building recipes for the rocket, helicopter, roadblocks, tank shell and small
 * effects, and fits a gun or a trigger box onto vehicles built elsewhere. Each template getter
 * looks its name up in engine::Templates and registers a builder only if none is there, so
 * repeated calls share one template. The builders run later, when something is instantiated, and
 * read the game balance and MainScript::Instance() at that moment, so the main script has to exist
 * by then for the units to get their ports.
 */
#include "content/actions/action_templates.h"

#include <array>
#include <string>

#include "content/balance.h"
#include "content/palette.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "game/actions/block_part.h"
#include "game/actions/blocks.h"
#include "game/actions/helicopter.h"
#include "game/actions/rocket.h"
#include "game/actions/rotatorfly.h"
#include "game/actions/tank_fire.h"
#include "game/core/main_script.h"
#include "game/util/lifetime.h"
#include "game/vehicles/bullet_tank.h"

namespace pursuit::content {
namespace {

using engine::SceneObject;

SceneObject& Child(SceneObject& parent, const std::string& name, glm::vec3 position) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(position);
  return o;
}

// The size goes on the mesh's own child object, so it does not stretch the parent's colliders or
// the mesh's siblings. Anything hung under the returned object does inherit that scale.
SceneObject& Mesh(SceneObject& parent, const std::string& name, const std::string& mesh, glm::vec3 position,
                  glm::vec3 size, engine::Color color, bool shadows = true) {
  SceneObject& o = Child(parent, name, position);
  o.transform().SetLocalScale(size);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  r.castShadows = shadows;
  return o;
}

// Leaves looping alone; callers that want a lasting effect set loop on the returned reference.
// With playOnAwake false, the component given the effect has to start it.
engine::ParticleEffect& Effect(SceneObject& o, const char* kind, engine::Color color, float duration, float size,
                               bool playOnAwake) {
  auto& fx = o.AddComponent<engine::ParticleEffect>();
  fx.kind = kind;
  fx.color = color;
  fx.duration = duration;
  fx.size = size;
  fx.playOnAwake = playOnAwake;
  return fx;
}

// The name alone identifies the template: a second call with the same name and a different look
// gets the first one back. The builder keeps the name and kind as bare pointers, so pass string
// literals or other text that outlives the registration.
const engine::Template& OneShot(const char* name, const char* kind, engine::Color color, float duration, float size) {
  if (const engine::Template* t = engine::Templates::Find(name)) return *t;
  return engine::Templates::Add(name, [=](engine::Scene& scene, engine::Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject(name, parent);
    Effect(o, kind, color, duration, size, true);
    // A tenth of a second over the effect's length, so the effect can finish first: the shell
    // blast plays for 0.8 s and gets 0.9 s.
    o.AddComponent<Lifetime>().seconds = duration + 0.1f;
    return o;
  });
}

const engine::Template& ShellBlastTemplate() {
  return OneShot("shell_blast", "explosion", palette::Explosion, 0.8f, 3.0f);
}

SceneObject& BuildRocket(engine::Scene& scene, engine::Transform* parent) {
  const UnitBalance& u = GameBalance().units;
  SceneObject& root = scene.CreateObject("rocket", parent);
  auto& body = root.AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, so the simulation does not move the rocket and its script can.
  // The trigger sphere reports contact without pushing what it touches.
  body.SetKinematic(true);
  body.useGravity = false;
  auto& trigger = root.AddComponent<engine::SphereCollider>();
  trigger.radius = 0.5f;
  trigger.SetTrigger(true);
  auto& rocket = root.AddComponent<Rocket>();
  MainScript* main = MainScript::Instance();
  rocket.chaseCamera = main;
  rocket.actionBar = main;
  rocket.supportUnits = main;
  rocket.Model = Mesh(root, "Model", "rocket", {0, 0, 0}, {0.35f, 0.35f, 1.6f}, palette::Rocket);
  // The trail hangs under the scaled model, so its -0.6 becomes 0.6 * 1.6 = 0.96 m behind the
  // rocket's centre. It disappears with the model, while the explosion below hangs on the root and
  // can still play once the model is hidden.
  Effect(Child(rocket.Model->transform().object(), "Trail", {0, 0, -0.6f}), "puff", palette::Puff, 0.4f, 0.8f, true).loop = true;
  rocket.Effect = &Effect(Child(root, "Explosion", {0, 0, 0}), "explosion", palette::Explosion, 1.0f, 8.0f, false);
  rocket.Damage = u.rocketDamage;
  rocket.explosionRadius = u.rocketRadius;
  rocket.Speed = u.rocketSpeed;
  rocket.ExplodeTimeOut = u.rocketTimeOut;
  // Instances come out switched off as a whole, with everything under them.
  root.SetActive(false);
  return root;
}

SceneObject& BuildHelicopter(engine::Scene& scene, engine::Transform* parent) {
  const UnitBalance& u = GameBalance().units;
  SceneObject& root = scene.CreateObject("helicopter", parent);
  auto& heli = root.AddComponent<Helicopter>();
  MainScript* main = MainScript::Instance();
  heli.chaseCamera = main;
  heli.templates = main;
  heli.damagePerDist = u.helicopterDamagePerDist;
  heli.shootTimer = u.helicopterShootTimer;
  heli.lifeTime = u.helicopterLifeTime;
  // Flying 11.5 m above the robber and a little to its side, so that with the lag behind a
  // robber at speed it stays in firing range (8 to 15 m in a straight line).
  heli.speed = 3;
  // Together with the height this puts the helicopter about 12.2 m from the robber in a straight
  // line (the root of 11.5² + 4²), near the middle of the firing range.
  heli.offsetX = 4;
  heli.startPos = {-25, 11.5f, -25};
  SceneObject& model = Child(root, "Model", {0, 0, 0});
  Mesh(model, "Body", "helicopter", {0, 0, 0}, {2.4f, 2.6f, 9.0f}, palette::White);  // its mesh is painted
  // The pivot's z runs up the shaft; the blades lie flat under it.
  SceneObject& pivot = Child(model, "RotorPivot", {0, 1.6f, 0.4f});
  pivot.transform().SetLocalRotation(engine::Euler(-90, 0, 0));
  pivot.AddComponent<Rotatorfly>();
  // The blades' +90 degrees cancels the pivot's -90, which leaves the thin 10 by 10 mesh level.
  // Change one angle and the other has to follow.
  Mesh(pivot, "Rotor", "helicopter_rotor", {0, 0, 0}, {10, 0.15f, 10}, palette::Rotor, false)
      .transform()
      .SetLocalRotation(engine::Euler(90, 0, 0));
  heli.model = model;
  heli.bulletOut = Child(model, "Muzzle", {0, -1.2f, 4.8f});
  // Only the model is hidden, not the root as with the rocket, so the Helicopter component stays
  // on an active object.
  model.SetActive(false);
  return root;
}

// Collider and mesh sizes are separate because they differ on purpose: the spikes are 0.15 m high
// to look at, but their collider is 0.9 m high.
struct RoadblockLook {
  const char* name;
  const char* mesh;
  BlockType type;
  int pieces;
  float spacing;     // metres between pieces, along the block's local z (across the road)
  // Mines use only x, as the radius of their sphere.
  glm::vec3 size;    // of one piece's collider
  glm::vec3 visual;  // of its mesh, standing on the road
  engine::Color color;  // white: the meshes carry their own paint
  float mass;        // 0: it stands fixed
};

const std::array<RoadblockLook, 3> kRoadblocks = {{
    {"barriers", "barrier", BlockType::Barriers, 3, 2.6f, {0.4f, 1.0f, 2.5f}, {0.4f, 1.0f, 2.5f}, palette::White, 60},
    {"spikes", "spikes", BlockType::Spikes, 3, 1.35f, {0.3f, 0.9f, 1.3f}, {0.5f, 0.15f, 1.3f}, palette::White, 15},
    {"mines", "mine", BlockType::Mines, 3, 2.6f, {0.9f, 0, 0}, {0.8f, 0.25f, 0.8f}, palette::White, 0},
}};

// Indexes the table without a check; RoadblockTemplate brings the subtype into range before it
// gets here.
SceneObject& BuildRoadblock(engine::Scene& scene, engine::Transform* parent, int subtype) {
  const RoadblockLook& look = kRoadblocks[static_cast<size_t>(subtype)];
  const UnitBalance& u = GameBalance().units;
  SceneObject& root = scene.CreateObject(look.name, parent);
  auto& blocks = root.AddComponent<Blocks>();
  blocks.BlockType = look.type;
  blocks.Damage = look.type == BlockType::Spikes ? u.spikesDamage : look.type == BlockType::Mines ? u.minesDamage : 0;
  // One body on the root for the whole roadblock, not one per piece. Mines have no mass and so get
  // no body.
  if (look.mass > 0) root.AddComponent<engine::Rigidbody>().mass = look.mass;
  MainScript* main = MainScript::Instance();
  for (int i = 0; i < look.pieces; ++i) {
    // Centres the row on the root: three barriers land at z -2.6, 0 and 2.6.
    float z = (static_cast<float>(i) - static_cast<float>(look.pieces - 1) / 2) * look.spacing;
    SceneObject& piece = Child(root, "Piece" + std::to_string(i), {0, 0, z});
    if (look.type == BlockType::Mines) {
      // A fixed trigger reaching from the road up into a car's body.
      auto& sphere = piece.AddComponent<engine::SphereCollider>();
      // 0.9 m around a centre 0.6 m up reaches from 0.3 m below the road to 1.5 m above it.
      sphere.radius = look.size.x;
      sphere.SetTrigger(true);
    } else {
      auto& box = piece.AddComponent<engine::BoxCollider>();
      box.size = look.size;
    }
    auto& part = piece.AddComponent<BlockPart>();
    part.Parent = blocks;
    part.type = look.type;
    part.templates = main;
    // The mesh stands on the road the piece was dropped above (0.6 m).
    float drop = look.mass > 0 ? look.visual.y / 2 - look.size.y / 2 : look.visual.y / 2 - 0.6f;
    part.mesh = Mesh(piece, "Mesh", look.mesh, {0, drop, 0}, look.visual, look.color).GetComponent<engine::MeshRenderer>();
    if (look.type == BlockType::Mines) {
      Effect(Child(piece, "Light", {0, drop + 0.15f, 0}), "glow", palette::Accent, 1.0f, 0.6f, true).loop = true;
    }
  }
  // One explosion at the centre serves all the mines of a block; barriers and spikes leave Effect
  // unset.
  if (look.type == BlockType::Mines)
    blocks.Effect = &Effect(Child(root, "Explosion", {0, 0, 0}), "explosion", palette::Explosion, 1.0f, 6.0f, false);
  return root;
}

}  // namespace

const engine::Template& RocketTemplate() {
  if (const engine::Template* t = engine::Templates::Find("rocket")) return *t;
  return engine::Templates::Add("rocket", BuildRocket);
}

const engine::Template& HelicopterTemplate() {
  if (const engine::Template* t = engine::Templates::Find("helicopter")) return *t;
  return engine::Templates::Add("helicopter", BuildHelicopter);
}

const engine::Template& RoadblockTemplate(int subtype) {
  // Anything outside 0 to 2 becomes barriers, so 7 and -1 both share the "roadblock_barriers"
  // template. The builder captures this corrected number, not the argument.
  const int s = subtype < 0 || subtype > 2 ? 0 : subtype;
  const std::string name = std::string("roadblock_") + kRoadblocks[static_cast<size_t>(s)].name;
  if (const engine::Template* t = engine::Templates::Find(name)) return *t;
  return engine::Templates::Add(name, [s](engine::Scene& scene, engine::Transform* parent) -> SceneObject& {
    return BuildRoadblock(scene, parent, s);
  });
}

const engine::Template& ShellTemplate() {
  if (const engine::Template* t = engine::Templates::Find("shell")) return *t;
  return engine::Templates::Add("shell", [](engine::Scene& scene, engine::Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject("shell", parent);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = "shell";
    mesh.color = palette::MuzzleFlash;
    mesh.castShadows = false;
    o.transform().SetLocalScale({0.25f, 0.25f, 0.9f});
    auto& shell = o.AddComponent<BulletTank>();
    shell.speed = 60;
    // The blast template is registered when the first shell is built, not when the shell's own
    // template is.
    shell.shotParticle = &ShellBlastTemplate();
    return o;
  });
}

const engine::Template& BlockMarkerTemplate() {
  if (const engine::Template* t = engine::Templates::Find("block_marker")) return *t;
  return engine::Templates::Add("block_marker", [](engine::Scene& scene, engine::Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject("block_marker", parent);
    // Loops and carries no Lifetime, unlike the one-shot effects, so whoever places the marker
    // also has to remove it.
    Effect(o, "marker", palette::Accent, 1.0f, 6.0f, true).loop = true;
    return o;
  });
}

const engine::Template& HitSparkTemplate() { return OneShot("hit_spark", "sparks", palette::Sparks, 0.25f, 0.6f); }

// The component goes on the turret object itself, which is what it turns; the barrel and muzzle
// are children and swing with it.
void AddTankGun(SceneObject& turret) {
  const UnitBalance& u = GameBalance().units;
  auto& gun = turret.AddComponent<TankFire>();
  Mesh(turret, "Gun", "box", {0, 0.1f, 2.6f}, {0.3f, 0.3f, 4.0f}, palette::TankTurret);
  // A child of the turret, not of the gun mesh, whose scale would multiply the offset. The barrel
  // is 4 m long around 2.6 and ends at 4.6, so shells start just clear of it.
  SceneObject& muzzle = Child(turret, "Muzzle", {0, 0.1f, 4.8f});
  gun.bulletOut = muzzle;
  gun.shotEffect = &Effect(muzzle, "shot", palette::MuzzleFlash, 0.2f, 1.6f, false);
  // The gun keeps a pointer to the registered template, so the registry must not move or drop it
  // while a tank is around.
  gun.bullet = &ShellTemplate();
  gun.chaseCamera = MainScript::Instance();
  gun.damagePerDist = u.tankDamagePerDist;
  gun.shootTimer = u.tankShootTimer;
}

void AddTriggerActivator(SceneObject& robber) {
  SceneObject& o = Child(robber, "TriggerActivator", {0, 0, 0});
  o.tag = "TriggerActivator";
  // Copied once, so the robber must already be on its final layer when this is called.
  o.SetLayer(robber.layer());
  // Inside the body's box, so it touches nothing the body would not.
  auto& box = o.AddComponent<engine::BoxCollider>();
  // In the robber's own space the box runs from 0.45 to 1.05 m up, 0.8 m to each side and 2 m to
  // front and back.
  box.center = {0, 0.75f, 0};
  box.size = {1.6f, 0.6f, 4.0f};
}

}  // namespace pursuit::content
