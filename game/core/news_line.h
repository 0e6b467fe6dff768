#pragma once
// A one-line ticker that scrolls its text from right to left during a level.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace pursuit {

class NewsLine : public engine::Component {
 public:
  bool hideAfter = false;  // hide after one pass instead of starting again
  float speed = 250;       // canvas units per second
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> rect;

  void Start() override;
  void Update() override;

  void SetText(const std::string& str);
  void ResetPos();

  // Where a pass starts: the label's left edge at the screen's right edge.
  static constexpr float StartX = 1080;
  static constexpr float EndX = -5;
};

}  // namespace pursuit
