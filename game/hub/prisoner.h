#pragma once
#include "game/hub/human_hub.h"

namespace pursuit {

// A prisoner walks like everybody else, inside the prison.
class Prisoner : public HumanHub {};

}  // namespace pursuit
