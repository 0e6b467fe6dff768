#pragma once
#include <string>

#include "engine/core/component.h"

namespace pursuit {

// A scene component with an initialisation step, a visibility switch and a name.
class GameElement : public engine::Component {
 public:
  virtual void Init() {}
  // Whether the element's own object is active by itself, parents not counted.
  bool Visible() const { return object().activeSelf(); }
  void SetVisible(bool visible) { object().SetActive(visible); }
  virtual std::string ToString() const { return object().name; }
};

}  // namespace pursuit
