/*
 * Stores builder functions in engine::Templates, by name, for the short effects, the money drop
 * and the bullet. A getter looks its name up first and registers a builder only when none is
 * found, so calling it again is cheap. The builder makes the object in the scene and under the
 * parent it is given. Puff, sparks and shot differ only in their values and share Effect; the coin
 * and the bullet add a mesh and a movement of their own.
 */
#include "content/effects.h"

#include <string>

#include "content/palette.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "game/core/main_script.h"
#include "game/economy/money_drop_move.h"
#include "game/util/lifetime.h"
#include "game/vehicles/bullet.h"
#include "game/view/face_camera.h"

namespace pursuit::content {
namespace {

engine::ParticleEffect& AddEffect(engine::SceneObject& o, const char* kind, engine::Color color, float duration,
                                  float size) {
  auto& fx = o.AddComponent<engine::ParticleEffect>();
  fx.kind = kind;
  fx.color = color;
  fx.duration = duration;
  fx.size = size;
  return fx;
}

// The name is the key: a later call with a known name returns the first template and ignores the
// other arguments. The builder keeps name and kind as bare pointers, so pass string literals,
// which outlive it.
const engine::Template& Effect(const char* name, const char* kind, engine::Color color, float duration, float size) {
  if (const engine::Template* t = engine::Templates::Find(name)) return *t;
  return engine::Templates::Add(name, [=](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    engine::SceneObject& o = scene.CreateObject(name, parent);
    AddEffect(o, kind, color, duration, size);
    // A little longer than the burst, so it is never cut short.
    o.AddComponent<Lifetime>().seconds = duration + 0.1f;
    return o;
  });
}

}  // namespace

// Its Lifetime gets 0.6 + 0.1 = 0.7 seconds.
const engine::Template& PuffTemplate() { return Effect("puff", "puff", palette::Puff, 0.6f, 3.0f); }
const engine::Template& SparksTemplate() { return Effect("sparks", "sparks", palette::Sparks, 0.4f, 1.2f); }
const engine::Template& ShotTemplate() { return Effect("shot", "shot", palette::MuzzleFlash, 0.15f, 0.6f); }
const engine::Template& MoneyDropTemplate() {
  if (const engine::Template* t = engine::Templates::Find("money_drop")) return *t;
  return engine::Templates::Add("money_drop", [](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    engine::SceneObject& o = scene.CreateObject("money_drop", parent);
    AddEffect(o, "money", palette::Good, 1.0f, 0.8f);
    auto& coin = o.AddComponent<engine::MeshRenderer>();
    coin.mesh = "coin";
    coin.color = palette::White;  // the mesh carries its green and its "$"
    coin.castShadows = false;
    o.transform().SetLocalScale(glm::vec3(0.5f));
    o.AddComponent<FaceCamera>();
    // It flies from the robber to the counter and clears itself away when it arrives.
    o.AddComponent<MoneyDropMove>().chaseCamera = MainScript::Instance();
    return o;
  });
}

const engine::Template& BulletTemplate() {
  if (const engine::Template* t = engine::Templates::Find("bullet")) return *t;
  return engine::Templates::Add("bullet", [](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    engine::SceneObject& o = scene.CreateObject("bullet", parent);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = "bullet";
    mesh.color = palette::MuzzleFlash;
    mesh.castShadows = false;
    o.transform().SetLocalScale({0.08f, 0.08f, 0.5f});
    // The muzzle flash sits on the bullet itself, with the same values as ShotTemplate.
    AddEffect(o, "shot", palette::MuzzleFlash, 0.15f, 0.6f);
    // Fast enough to catch a car: it flies to what its ray meets, at most a second.
    auto& bullet = o.AddComponent<Bullet>();
    // At 60 frames a second this is 1.5 units a frame.
    bullet.speed = 90;
    // Looked up when the builder runs, not at registration, so the bullet gets the MainScript of
    // that moment.
    bullet.templates = MainScript::Instance();
    return o;
  });
}

}  // namespace pursuit::content
