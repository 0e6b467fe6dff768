#include "game/vehicles/bullet.h"

#include "engine/core/engine.h"

namespace pursuit {

void Bullet::Start() { engine().Destroy(object(), lifeTime); }

void Bullet::Update() { transform().Translate(transform().forward() * speed * engine::Time::deltaTime); }

}  // namespace pursuit
