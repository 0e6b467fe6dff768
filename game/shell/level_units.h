#pragma once
// The support units of the level being played, which the action bar creates or opens and
// the units reach one another through. Each is a Ref, so a unit that went with its level
// reads as none.
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace pursuit {

class BlockTimer;
class CameraForwarding;
class Helicopter;
class Rocket;
class Sniper;

struct LevelUnits {
  engine::Ref<pursuit::Sniper> Sniper;          // the aim overlay, one per level
  engine::Ref<pursuit::Rocket> Rocket;          // made from its action's template at first use
  engine::Ref<pursuit::Helicopter> Helicopter;  // likewise; called again on later uses
  engine::Ref<CameraForwarding> Camera;         // the chase camera
  const engine::Template* blockEffect = nullptr;  // marks the roadblock window's centre
};

}  // namespace pursuit
