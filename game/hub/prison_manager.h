#pragma once
// The prison holds as many prisoners as the level number.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class Prisoner;

class PrisonManager : public engine::Component {
 public:
  std::vector<engine::Ref<Prisoner>> prisoners;  // in the order they are shown

  void Start() override;
};

}  // namespace pursuit
