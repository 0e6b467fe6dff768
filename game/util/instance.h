#pragma once
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace pursuit {

// The lookup behind the game's singletons: the instance held in self while it lives, else the
// first one found among the loaded objects, which self then holds.
template <class T>
T* FindInstance(engine::Ref<T>& self) {
  if (!self) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) self = e->FindObjectOfType<T>();
  }
  return self.Get();
}

}  // namespace pursuit
