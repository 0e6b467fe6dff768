#pragma once
// The root of a placed roadblock: what it does to the car that sets one of its pieces off.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/actions/block_type.h"

namespace engine {
class ParticleEffect;
}

namespace pursuit {

class Car;

class Blocks : public engine::Component {
 public:
  pursuit::BlockType BlockType = pursuit::BlockType::Barriers;
  float Damage = 0;
  engine::Ref<engine::ParticleEffect> Effect;  // a mine's explosion

  void Activate(Car* car);

 private:
  engine::Routine ExplodeCor(engine::Ref<Car> car);
};

}  // namespace pursuit
