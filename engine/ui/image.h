#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A sprite stretched over the rect. Filled images show only fillAmount of it (progress bars,
// timers); how the fill is drawn is the renderer's business.
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  // Horizontal fills from the left; Radial360 clockwise from the top.
  enum class FillMethod { Horizontal, Radial360 };

  std::string sprite;  // a sprite name; empty draws a plain rect in color
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1; NaN counts as 0

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
