#pragma once
#include "engine/core/ref.h"
#include "game/actions/player_actions_collection.h"

namespace pursuit {

// The developer lists' choices, written straight into the catalogue's chosen variants. A
// list shows the variants from the highest subtype down, so option i is subtype C - 1 - i.
class CheckChoice : public engine::Component {
 public:
  engine::Ref<PlayerActionsCollection> catalogue;

  void ChoiceCar(int i) { Choose(0, i); }
  void ChoiceSniper(int i) { Choose(1, i); }
  void ChoiceObstacle(int i) { Choose(2, i); }
  // The tank has no variants to choose; throws std::logic_error("Error code!!!").
  void ChoiceBus(int i);

 private:
  void Choose(int type, int option);
};

}  // namespace pursuit
