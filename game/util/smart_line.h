#pragma once
#include <glm/vec3.hpp>

#include "game/util/game_element.h"

namespace pursuit {

// A line in space evaluated by t from 0 (its start) to 1 (its end), measured along its length.
class SmartLine : public GameElement {
 public:
  bool InitOnAwake = false;

  void Awake() override {
    if (InitOnAwake) Init();
  }

  virtual float TotalLenght() const = 0;
  // The points are world positions rather than positions local to the line's object.
  virtual bool WorldCoord() const = 0;
  // The line returns from its last point to its first.
  virtual bool Closed() const = 0;
  virtual glm::vec3 GetPoint(float t) const = 0;
  virtual glm::vec3 GetDirection(float t) const = 0;
};

}  // namespace pursuit
