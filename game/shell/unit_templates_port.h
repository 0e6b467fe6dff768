#pragma once
// The templates the units copy into the level: the robber's money drops, the gunners' and
// the helicopter's bullets, and the hit effects. Each is null where the main scene has none.
namespace engine {
class Template;
}

namespace pursuit {

class UnitTemplatesPort {
 public:
  virtual const engine::Template* MoneyDropTemplate() const = 0;
  virtual const engine::Template* BulletTemplate() const = 0;
  virtual const engine::Template* ShootParticleTemplate() const = 0;      // where a shot meets a car
  virtual const engine::Template* MiniShootParticleTemplate() const = 0;  // where a bullet meets something

 protected:
  ~UnitTemplatesPort() = default;
};

}  // namespace pursuit
