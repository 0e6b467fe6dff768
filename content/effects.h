#pragma once
// The short effects of a chase and the bullet, registered with engine::Templates on first
// use. Each copy clears itself away, and all are copied into the level's scene, so none
// outlives its level.
#include "engine/scene/templates.h"

namespace pursuit::content {

const engine::Template& PuffTemplate();       // on a freshly spawned police car
const engine::Template& SparksTemplate();     // where a collision is strong enough
const engine::Template& ShotTemplate();       // a muzzle flash
const engine::Template& MoneyDropTemplate();  // money falling out of the robber
const engine::Template& BulletTemplate();

}  // namespace pursuit::content
