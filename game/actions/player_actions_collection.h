#pragma once
// The catalogue of actions, built once when the main scene wakes: every PlayerAction under
// its object by key, and per type the chosen subtype, which is the player record's own array.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/actions/player_action.h"

namespace pursuit {

class PlayerActionsCollection : public engine::Component {
 public:
  using Key = std::pair<int, int>;
  static constexpr int TypeCount = 3;

  std::map<Key, engine::Ref<PlayerAction>> Actions;
  // After Init: the very array of the record's ActiveActions, not a copy.
  std::vector<int>* ActivaActions = nullptr;

  // Throws std::runtime_error "found PlayerAction with dublicate Type [..] name" on a
  // repeated key; the entries after it are then missing.
  void Init();
  // Null (and one log line) for a key the catalogue does not hold.
  PlayerAction* GetActiveAction(int type) const;
  PlayerAction* GetPlayerAction(int type, int subtype) const;
  void SetActiveAction(int type, int subtype);
  int GetPlayerActionsCount(int type) const;

  void OnApplicationQuit() override;

 private:
  // The record ActivaActions points into; a record dropped since (another game in the same
  // process) leaves the pointer dangling, so it is let go instead of used.
  bool RecordGone();
  uint64_t recordGeneration_ = 0;
};

}  // namespace pursuit
