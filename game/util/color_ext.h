#pragma once
#include "engine/core/color.h"

namespace pursuit {

// The same colour with another alpha.
inline engine::Color SetAlfa(engine::Color c, float alpha) {
  c.a = alpha;
  return c;
}

}  // namespace pursuit
