#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A label in the game's one font. Like the other graphics it is a raycast target by default,
// so a label over a button blocks nothing the button does not already take; switch it off on
// labels that float over the game.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;

  // Canvas units, from the font's metrics; lines break only at '\n'.
  float preferredWidth() const;
  float preferredHeight() const;
};

}  // namespace engine
