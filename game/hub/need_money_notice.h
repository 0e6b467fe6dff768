#pragma once
// The not-enough-money notice; the upgrade buttons run its closing timer on it.
#include "engine/core/component.h"

namespace pursuit {

class NeedMoneyNotice : public engine::Component {};

}  // namespace pursuit
