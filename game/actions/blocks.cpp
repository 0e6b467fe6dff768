/*
 * Applies a roadblock's effect, by kind, to the car that BlockPart passes in. Spikes hurt at once,
 * mines after a short delay, and barriers only make a sound. A null car still gets the sound.
 */
#include "game/actions/blocks.h"

#include "engine/core/time.h"
#include "engine/view/particle_effect.h"
#include "game/audio/sound_manager.h"
#include "game/vehicles/car.h"

namespace pursuit {
namespace {

void PlaySound(SoundCollection clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}

}  // namespace

void Blocks::Activate(Car* car) {
  switch (BlockType) {
    case pursuit::BlockType::Mines:
      PlaySound(SoundCollection::MINE_EXPLODE);
      if (Effect) Effect->Play();
      StartRoutine(ExplodeCor(car));
      break;
    case pursuit::BlockType::Spikes:
      if (car) car->TakeDamage(Damage);
      PlaySound(SoundCollection::AIR_DEFLATE);
      break;
    case pursuit::BlockType::Barriers:
      // The crash itself is the car's own business.
      PlaySound(SoundCollection::BARRIER_IMPACT);
      break;
  }
}

// Damage lands a tenth of a second after the explosion starts; the car is looked up again then, in
// case it has gone.
engine::Routine Blocks::ExplodeCor(engine::Ref<Car> car) {
  co_await engine::WaitSeconds(0.1);
  if (Car* c = car.Get()) c->TakeDamage(Damage);
}

}  // namespace pursuit
