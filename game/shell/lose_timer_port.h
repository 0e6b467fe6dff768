#pragma once
// The lose timer: it runs while no police car is left in the chase.
namespace pursuit {

class LoseTimerPort {
 public:
  virtual bool LoseTimerGoing() const = 0;
  virtual void StartLoseTimer() = 0;
  virtual void StopLoseTimer() = 0;

 protected:
  ~LoseTimerPort() = default;
};

}  // namespace pursuit
