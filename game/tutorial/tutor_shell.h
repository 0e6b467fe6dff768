#pragma once
// What the tutorial asks of the shell that holds it: the hand and the overlay, the buttons,
// the energy and the lose timer's hint. The main scene's registry implements this, so the
// tutorial sits below the shell and the shell may call it.
#include <array>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}

namespace pursuit {

class TutorShell {
 public:
  static TutorShell* Current() { return owner_ ? current_ : nullptr; }
  static void SetCurrent(engine::Component& owner, TutorShell& shell) {
    owner_ = engine::Ref<engine::Component>(owner);
    current_ = &shell;
  }
  static void ClearCurrent() {
    owner_.Reset();
    current_ = nullptr;
  }

  virtual ~TutorShell() = default;

  virtual engine::RectTransform* TutorHand() const = 0;
  virtual void ShowTutorFade(bool shown) = 0;
  virtual bool InHub() const = 0;
  virtual void SetUnlimitedEnergy(bool unlimited) = 0;
  virtual float Energy() const = 0;
  virtual void SetEnergy(float energy) = 0;  // and redraws the meter
  virtual void RefreshEnergy() = 0;          // UpdateBar(0)
  virtual void SetButtonsPressable(const std::array<bool, 4>& flags) = 0;  // IsBtnActive
  virtual void SetLevelButtons(const std::array<bool, 4>& flags) = 0;      // the level's BtnsActive
  virtual void EnableButton(int index) = 0;  // BtnSetActive(index, true, false)
  virtual void DisableButtons() = 0;
  virtual void ShowLoseTimerHint(bool shown) = 0;
  // A spot where a tap places a roadblock of the open window, as a viewport point (0 to 1
  // from the bottom left); empty with no window open or the spot out of view.
  virtual std::optional<glm::vec2> RoadblockSpotInView() = 0;

 private:
  static inline engine::Ref<engine::Component> owner_;
  static inline TutorShell* current_ = nullptr;
};

}  // namespace pursuit
