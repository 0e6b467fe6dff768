#pragma once

namespace pursuit {

// The hub camera's vantage points; only HidePos is flown to.
enum class CameraPosition { Default = 0, Car = 1, Furgon = 2, Cop = 3, Obstacle = 4, Weapon = 5, HidePos = 6 };

enum class Classificator { Car = 0, Swat = 1, Obstacles = 2, Shoot = 3, Cops = 4 };

}  // namespace pursuit
