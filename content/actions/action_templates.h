#pragma once
// The support units' templates, registered with engine::Templates on first use, and the
// tank's gun, which the tank template mounts on its turret. Meshes are named, not built here.
#include "engine/core/scene.h"
#include "engine/scene/templates.h"

namespace pursuit {
class BlockTimer;
class MainScript;
class Sniper;
}  // namespace pursuit

namespace pursuit::content {

const engine::Template& RocketTemplate();
const engine::Template& HelicopterTemplate();
const engine::Template& RoadblockTemplate(int subtype);  // 0 barriers, 1 spikes, 2 mines
const engine::Template& ShellTemplate();                 // the tank's
const engine::Template& BlockMarkerTemplate();           // the roadblock window's centre
const engine::Template& HitSparkTemplate();              // where a bullet meets something

// The gun on the turret: it turns the turret to the robber and fires shells.
void AddTankGun(engine::SceneObject& turret);
// The robber's collider that sets mines off, inside its body.
void AddTriggerActivator(engine::SceneObject& robber);

// The level's aim overlay on its own canvas, closed.
Sniper& BuildAimOverlay(engine::Scene& scene);
// The roadblock window's countdown and counter on the shell's canvas, closed, with main's ports.
BlockTimer& BuildBlockWindow(engine::SceneObject& canvas, MainScript& main);

}  // namespace pursuit::content
