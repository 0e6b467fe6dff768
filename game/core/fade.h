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
  float Step = 0.004f;        // alpha per step of one frame at StepFrame seconds
  float WaitTimer = 0.1f;     // hold at full cover before fading out

  // The frame Step is meant for (the game's 40 frames per second). A step after a longer or
  // shorter frame (a browser's display rate, a slow device) changes the alpha by as much more
  // or less, so a fade keeps its length in seconds at any frame rate.
  static constexpr float StepFrame = 1.0f / 40;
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
  // Step for the time a step waited: seconds passed on the clock the fade waits on.
  float StepFor(double seconds) const;
};

}  // namespace pursuit
