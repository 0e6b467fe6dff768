#pragma once
// The game's procedural meshes and icons, put into the engine's libraries by name.

namespace pursuit::content {

// Idempotent; the window calls it before the first frame. Headless runs need none of it.
void RegisterMeshes();
void RegisterIcons();

// "building_<floors>" for a building of that height: window rows keep their size.
int BuildingFloors(float height);

}  // namespace pursuit::content
