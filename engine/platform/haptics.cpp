/*
 * Keeps one shared state behind the static calls: a tap is checked against the switch, counted by
 * strength, then handed to the player if one is set.
 */
#include "engine/platform/haptics.h"

namespace engine {
namespace {
struct State {
  bool enabled = true;
  int light = 0;
  int medium = 0;
  Haptics::Player player;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void Haptics::Tap(Strength strength) {
  State& s = S();
  // Returns before counting, so a tap while disabled leaves no trace in taps().
  if (!s.enabled) return;
  ++(strength == Strength::Light ? s.light : s.medium);
  if (s.player) s.player(strength);
}

void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::enabled() { return S().enabled; }
int Haptics::taps() { return S().light + S().medium; }
int Haptics::taps(Strength strength) { return strength == Strength::Light ? S().light : S().medium; }
void Haptics::SetPlayer(Player player) { S().player = std::move(player); }
void Haptics::Reset() { S() = State{}; }

}  // namespace engine
