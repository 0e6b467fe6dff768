/*
 * Indexes the PlayerAction components by key and resolves the chosen subtype of each type through
 * the player record. Init must run first, as it fills the map and stores the pointer into the
 * record together with the record's generation. Later calls compare that generation before using
 * the pointer, because a reloaded record has a different array.
 */
#include "game/actions/player_actions_collection.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "game/record/data.h"

namespace pursuit {

void PlayerActionsCollection::Init() {
  Actions.clear();
  ActivaActions = &SLS::Data().ActiveActions.Values();
  recordGeneration_ = SLS::Generation();
  for (PlayerAction* action : object().GetComponentsInChildren<PlayerAction>()) {
    Key key{action->Type.x, action->Type.y};
    if (Actions.contains(key)) throw std::runtime_error("found PlayerAction with dublicate Type " + action->ToString());
    Actions.emplace(key, engine::Ref<PlayerAction>(action));
  }
}

PlayerAction* PlayerActionsCollection::GetPlayerAction(int type, int subtype) const {
  auto it = Actions.find({type, subtype});
  if (it == Actions.end() || !it->second) {
    // A stored choice the catalogue does not know (an old or damaged store) must not end the game.
    engine::log::Warning("no PlayerAction (" + std::to_string(type) + ", " + std::to_string(subtype) + ")");
    return nullptr;
  }
  return it->second.Get();
}

bool PlayerActionsCollection::RecordGone() {
  // Also true before Init, when there is no pointer yet.
  if (ActivaActions && recordGeneration_ != SLS::Generation()) ActivaActions = nullptr;
  return !ActivaActions;
}

PlayerAction* PlayerActionsCollection::GetActiveAction(int type) const {
  // A record reloaded since Init is read afresh rather than through the old pointer.
  const std::vector<int>* active = recordGeneration_ == SLS::Generation() ? ActivaActions : nullptr;
  // Being const, this reads the new record without storing its pointer; SetActiveAction is what
  // moves pointer and generation forward.
  if (ActivaActions && !active) active = &SLS::Data().ActiveActions.Values();
  if (!active || type < 0 || type >= static_cast<int>(active->size())) return nullptr;
  return GetPlayerAction(type, (*active)[type]);
}

void PlayerActionsCollection::SetActiveAction(int type, int subtype) {
  if (ActivaActions && recordGeneration_ != SLS::Generation()) {
    ActivaActions = &SLS::Data().ActiveActions.Values();
    recordGeneration_ = SLS::Generation();
  }
  // An out-of-range type is ignored, but the subtype is stored unchecked; an unknown one shows up
  // as null in GetPlayerAction.
  if (ActivaActions && type >= 0 && type < static_cast<int>(ActivaActions->size())) (*ActivaActions)[type] = subtype;
}

int PlayerActionsCollection::GetPlayerActionsCount(int type) const {
  int n = 0;
  for (const auto& [key, action] : Actions)
    if (key.first == type) ++n;
  return n;
}

void PlayerActionsCollection::OnApplicationQuit() {
  // A choice array from a replaced record is neither read nor saved.
  if (RecordGone()) return;
  std::string listing = "ActivaActions: Save";
  for (size_t i = 0; i < ActivaActions->size(); ++i) {
    listing += '\n';
    listing += std::to_string(i);
    listing += ": ";
    listing += std::to_string((*ActivaActions)[i]);
  }
  engine::log::Info(listing);
  SLS::Data().ActiveActions.SetValues(*ActivaActions);
}

}  // namespace pursuit
