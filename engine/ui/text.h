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
  // A rim around the glyphs and a drop shadow under them, for labels over the bright 3D view:
  // the rim's width in canvas units (0: only the faint soft edge every label has) and colour.
  float outlineWidth = 0;
  Color outlineColor{0.05f, 0.06f, 0.09f, 0.9f};

  // Canvas units, from the font's metrics; lines break only at '\n'.
  float preferredWidth() const;
  float preferredHeight() const;
};

}  // namespace engine
