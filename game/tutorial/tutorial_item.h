#pragma once
// A tutorial element the scene shows and hides.
#include "engine/core/component.h"

namespace pursuit {

class TutorialItem : public engine::Component {
 public:
  virtual void Show() { object().SetActive(true); }
  virtual void Hide() { object().SetActive(false); }
};

}  // namespace pursuit
