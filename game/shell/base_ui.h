#pragma once
#include "engine/core/component.h"

namespace pursuit {

// Base of every panel that can be shown and hidden.
class BaseUI : public engine::Component {
 public:
  bool IsActive = false;

  virtual void Show() {
    IsActive = true;
    object().SetActive(true);
  }
  virtual void Hide() {
    IsActive = false;
    object().SetActive(false);
  }
};

}  // namespace pursuit
