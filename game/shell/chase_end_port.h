#pragma once
// The end of a chase as the robber meets it: the lose panel, the win panel and what goes
// before it.
namespace pursuit {

class ChaseEndPort {
 public:
  virtual bool LoseShown() const = 0;
  // The aim overlay and its hint away: the robber is caught.
  virtual void CloseAimOverlay() = 0;
  // The action bar looks inactive, as nothing it offers acts on a caught robber; the buttons'
  // own states stay as they are.
  virtual void ShowBarIdle() = 0;
  // Alpha of the widgets faded out on a win: 0 invisible, 1 opaque.
  virtual void HideUIonWIN(int rgb_a) = 0;
  virtual void ShowWin() = 0;

 protected:
  ~ChaseEndPort() = default;
};

}  // namespace pursuit
