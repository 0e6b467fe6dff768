#pragma once
// The full-screen cover whose transparency steps up and down; black over every scene load.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/shell/base_ui.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class Fade : public BaseUI {
 public:
  bool fadeIn = true;
  bool fadeOut = true;
  float StepTimer = 0.0001f;  // seconds between steps: in practice one step per frame
  float Step = 0.004f;        // alpha per step
  float WaitTimer = 0.1f;     // hold at full cover before fading out
  std::vector<engine::Ref<engine::Image>> Images;
  std::vector<engine::Ref<engine::Text>> Text;

  void Awake() override;

  void ShowBlack();
  void StartFadeOut();
  void StartFadeIn(bool AndOut);
  void Show() override;
  void ShowMessage(const std::vector<std::string>& messages);
  void Hide() override;

  float CoverAlpha() const;  // the alpha that ends a fade: that of Images[0]

 private:
  engine::Routine FadeIn(bool AndOut);
  engine::Routine FadeOut();
  void SetAlpha(float a);
  void AddAlpha(float delta);
};

}  // namespace pursuit
