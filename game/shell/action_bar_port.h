#pragma once
// The action bar as its units see it: the action catalogue behind its four buttons, whether a
// button may be pressed, its look, and the police counter.
namespace pursuit {

class PlayerActionsCollection;

class ActionBarPort {
 public:
  // Null while the main scene holds none.
  virtual PlayerActionsCollection* Catalogue() const = 0;
  virtual bool BtnIsActive(int index) const = 0;
  // The button's look; a fake change leaves whether it may be pressed as it was.
  virtual void BtnSetActive(int index, bool active, bool fake) = 0;
  // Button index (all four for -1) takes the level's state; DisableButtons turns all off.
  virtual void RestoreButtons(int index) = 0;
  virtual void DisableButtons() = 0;
  virtual void CountCops(int delta) = 0;

 protected:
  ~ActionBarPort() = default;
};

}  // namespace pursuit
