#pragma once
// What the chase's units (vehicles, camera, action bar, energy meter) ask of the shell that
// holds them: the timers, the panels, the bar's looks and the meter live above those units,
// and the main scene's registry implements this. The units depend on this header alone, so
// the targets point one way: units <- core. Every default is what an absent shell would do.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/record/data.h"
#include "game/shell/level_units.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace pursuit {

class BlockTimer;
class PlayerActionsCollection;

class ChaseShell {
 public:
  // The live shell, or null (its owner has gone, or none was set).
  static ChaseShell* Current() { return owner_ ? current_ : nullptr; }
  static void SetCurrent(engine::Component& owner, ChaseShell& shell) {
    owner_ = engine::Ref<engine::Component>(owner);
    current_ = &shell;
  }
  static void ClearCurrent() {
    owner_.Reset();
    current_ = nullptr;
  }

  virtual ~ChaseShell() = default;

  // The tutorial: present, and running while it is not done.
  virtual bool TutorPresent() const { return false; }
  bool TutorialRunning() const { return TutorPresent() && SLS::Data().TutorDone.Value() == 0; }
  // The tutorial's next step (it ignores the call once done), and its lose-timer lesson.
  virtual void TutorNextStep() {}
  virtual bool TutorTimerLoseShowing() const { return false; }
  virtual void TutorTimerLoseHide() {}
  // The hand off-screen and the overlay away: the prompt has been followed.
  virtual void HideTutorPrompt(bool hand, bool fade) { (void)hand, (void)fade; }

  // The lose timer.
  virtual bool LoseTimerGoing() const { return false; }
  virtual void StartLoseTimer() {}
  virtual void StopLoseTimer() {}

  // The action bar: the police counter, the bar's object, the buttons' looks and states.
  virtual void CountCops(int /*delta*/) {}
  virtual void SetActionBarActive(bool /*active*/) {}
  virtual bool BtnIsActive(int /*index*/) const { return false; }
  virtual void BtnSetActive(int /*index*/, bool /*active*/, bool /*fake*/) {}
  virtual void RestoreButtons(int /*index*/) {}
  virtual void DisableButtons() {}
  virtual PlayerActionsCollection* Catalogue() const { return nullptr; }

  // The energy meter.
  virtual bool EnergyUnlimited() const { return false; }
  virtual float CurrentEnergy() const { return 0; }
  virtual void UpdateEnergy(float /*delta*/) {}
  virtual void HideEnergy() {}

  // The end of a chase.
  virtual bool LoseShown() const { return false; }
  virtual void ShowWin() {}
  virtual void HideUIonWIN(int /*rgb_a*/) {}
  virtual void CloseAimOverlay() {}

  // The chase camera.
  virtual const engine::Transform* ViewTransform() const { return nullptr; }
  virtual void SetTargetFOV(float /*fov*/) {}
  virtual bool ChaseLost() const { return false; }

  // Templates copied into the level.
  virtual const engine::Template* MoneyDropTemplate() const { return nullptr; }
  virtual const engine::Template* BulletTemplate() const { return nullptr; }

  // The support units: the level's own, the roadblock window, the hit effects and the hint.
  virtual LevelUnits* Units() { return nullptr; }
  virtual pursuit::BlockTimer* BlockWindow() const { return nullptr; }
  virtual const engine::Template* ShootParticleTemplate() const { return nullptr; }
  virtual const engine::Template* MiniShootParticleTemplate() const { return nullptr; }
  virtual void ShowSniperText(bool /*shown*/) {}

 private:
  static inline engine::Ref<engine::Component> owner_;
  static inline ChaseShell* current_ = nullptr;
};

}  // namespace pursuit
