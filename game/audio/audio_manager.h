#pragma once
#include "engine/core/component.h"

namespace pursuit {

// Base of the two audio singletons of the main scene.
class AudioManager : public engine::Component {
 public:
  virtual void Init() = 0;

 protected:
  float Volume = 1;  // kept for the scene's designers; nothing reads it
};

}  // namespace pursuit
