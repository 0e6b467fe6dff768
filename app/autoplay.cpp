#include "app/autoplay.h"

#include <string>
#include <vector>

#include "content/host/action_queries.h"
#include "content/host/game_host.h"
#include "engine/core/time.h"
#include "game/shell/action_slot.h"

namespace pursuit::app {
namespace {


bool Shown(const std::vector<std::string>& panels, const char* name) {
  for (const std::string& p : panels)
    if (p == name) return true;
  return false;
}

// Real seconds before the same control is pressed again: a person's second tap, and never
// two requests for one reward (the instant advertisements pay in the next frame).
constexpr double kRepeat = 0.5;
constexpr double kHubReaction = 0.3;

// Real seconds between a control showing and the tap: long enough that a panel is seen
// (and caught by a trace line) before it goes.
double ReactionTime(Control c) {
  switch (c) {
    case Control::Play:
      return 1.5;  // a look round the hub
    case Control::ActionButton0:
    case Control::ActionButton1:
    case Control::ActionButton2:
    case Control::ActionButton3:
      return 0.25;
    default:
      return 1.0;
  }
}

}  // namespace

void Autoplay::BeforeFrame(GameHost& host) {
  if (HubTurn(host)) return;
  if ((mode_ != AutoplayMode::Lose || tutorialLevel_) && UnitTaps(host)) return;
  std::optional<Control> c = Choose(host);
  double now = engine::Time::unscaledTime;
  if (c != eyed_) {
    eyed_ = c;
    eyedSince_ = now;
  }
  if (c && now - eyedSince_ >= ReactionTime(*c) && Tap(host, *c)) eyedSince_ = now;
}

bool Autoplay::HubTurn(GameHost& host) {
  if (GameQueries(host).ControlAt(Control::AdClose)) return false;
  if (mode_ == AutoplayMode::Lose && playedALevel_) return false;
  std::optional<HubBot::Decision> d = hub_.Choose(host, mode_ != AutoplayMode::Lose);
  if (!d) return false;
  eyed_.reset();
  const double now = engine::Time::unscaledTime;
  if (!d->tap) return true;
  if (d->what != hubEyed_) {
    hubEyed_ = d->what;
    hubEyedSince_ = now;
  }
  // A person's moment to look, and never two presses closer than a person makes them.
  if (now - hubEyedSince_ < kHubReaction || now - hubLastAt_ < kHubReaction) return true;
  host.pointer().Press(*d->tap);
  host.pointer().Release(*d->tap);
  hub_.Pressed(d->what);
  hubLastAt_ = now;
  hubEyedSince_ = now;
  ++presses_;
  return true;
}

std::optional<Control> Autoplay::Choose(GameHost& host) {
  const GameQueries game(host);
  // An advertisement covers the game: close it as soon as it may be.
  if (game.ControlAt(Control::AdClose)) return Control::AdClose;
  if (game.AdShowing()) return std::nullopt;  // nothing else to press until it may close
  const SceneKind scene = game.Play().kind;
  // Losing ends in the hub: the lose bot plays one level only.
  if (scene == SceneKind::Hub)
    return mode_ == AutoplayMode::Lose && playedALevel_ ? std::nullopt : std::optional(Control::Play);
  if (scene != SceneKind::Level) {
    tutorialLevel_ = false;
    return std::nullopt;
  }
  // The tutorial's level is played to its win whatever the mode: it is no level to lose.
  if (!game.TutorialDone()) tutorialLevel_ = true;
  const AutoplayMode mode = tutorialLevel_ ? AutoplayMode::Win : mode_;
  if (!tutorialLevel_) playedALevel_ = true;

  const std::vector<std::string> panels = game.ShownPanels();
  if (Shown(panels, "lose")) return Control::ToHub;
  // The tutorial's hand: the button it points down at, or the street where it points.
  if (std::optional<glm::vec2> hand = game.TutorHandAt()) {
    if (std::optional<int> button = game.ActionButtonUnder(hand->x))
      return static_cast<Control>(static_cast<int>(Control::ActionButton0) + *button);
    // In the street: the roadblock taps above place on the road; else a tap where it points.
    if (content::RoadblockSpots().empty()) return Control::TutorHand;
    return std::nullopt;
  }
  // A new player waits for the hand: a tank pressed meanwhile would pass the police lesson untaught.
  if (!game.TutorialDone() && panels.empty()) return std::nullopt;
  if (mode == AutoplayMode::Lose) {
    if (calledFirstCop_ || !game.ActionButtonLooksActive(ActionSlot::PoliceCar)) return std::nullopt;
    return Control::ActionButton0;
  }
  if (Shown(panels, "win")) {
    if (game.ControlAt(Control::WinNext)) return Control::WinNext;
    return Control::WinNoThanks;
  }
  if (Shown(panels, "continue")) return game.RewardedReady() ? std::optional(Control::Continue) : std::nullopt;
  auto counter = game.PoliceCounter();
  const bool cop = game.ActionButtonLooksActive(ActionSlot::PoliceCar) && counter && counter->first < counter->second;
  if (mode == AutoplayMode::PoliceCars) return cop ? std::optional(Control::ActionButton0) : std::nullopt;
  // Three cars out, a unit that is ready goes before the fourth: held-back police make the
  // chases short enough that a unit waiting for the last car would never get its use.
  if (!cop || counter->first >= 3)
    if (std::optional<Control> unit = UnitButton(game)) return unit;
  return cop ? std::optional(Control::ActionButton0) : std::nullopt;
}

std::optional<Control> Autoplay::UnitButton(const GameQueries& game) {
  const std::string heli = content::HelicopterState();
  const bool helicopterAtWork = !heli.empty() && heli != "hide" && heli != "goaway";
  if (!tankTaken_ && game.ActionButtonLooksActive(ActionSlot::Tank) && game.RewardedReady()) return Control::ActionButton3;
  const bool shoot = game.ActionButtonLooksActive(ActionSlot::Shooting) && content::RocketReady() && !helicopterAtWork;
  // A roadblock window now and then, not one after another: the chase would crawl.
  const bool block = game.ActionButtonLooksActive(ActionSlot::Roadblock) && engine::Time::unscaledTime - lastWindowAt_ >= 12;
  // Both offered: take turns, so every unit gets its use.
  if (shoot && (!block || lastUnit_ == Control::ActionButton2)) return Control::ActionButton1;
  if (block) return Control::ActionButton2;
  return std::nullopt;
}

bool Autoplay::UnitTaps(GameHost& host) {
  const GameQueries game(host);
  const std::string scene = host.PlayScene();
  if (scene != level_) {
    level_ = scene;
    tankTaken_ = false;
  }
  if (game.Play().kind != SceneKind::Level || !game.ShownPanels().empty() || game.AdShowing()) return false;
  double now = engine::Time::unscaledTime;
  std::optional<glm::vec2> at;
  if (std::optional<content::AimView> aim = content::Aim()) {
    // A sniper waits for the sweep to bring the reticle over the robber.
    if (aim->rocket || glm::distance(aim->reticle, aim->robber) < 40) at = aim->reticle;
  } else if (std::vector<glm::vec2> spots = content::RoadblockSpots(); !spots.empty()) {
    // In the tutorial the taps wait for the hand that asks for them.
    if (!game.TutorialDone() && !game.TutorHandAt()) return true;
    at = spots[static_cast<size_t>(blocksTapped_) % spots.size()];
  } else {
    blocksTapped_ = 0;
    return false;
  }
  if (!at || now - unitTapAt_ < 0.3) return true;
  host.pointer().Press(*at);
  host.pointer().Release(*at);
  unitTapAt_ = now;
  ++presses_;
  if (!content::Aim()) ++blocksTapped_;
  return true;
}

bool Autoplay::Tap(GameHost& host, Control control) {
  std::optional<glm::vec2> at = GameQueries(host).ControlAt(control);
  if (!at) return false;
  double now = engine::Time::unscaledTime;
  if (last_ == control && now - lastAt_ < kRepeat) return false;
  host.pointer().Press(*at);
  host.pointer().Release(*at);
  last_ = control;
  lastAt_ = now;
  ++presses_;
  if (control == Control::ActionButton0 && !tutorialLevel_) calledFirstCop_ = true;
  if (control == Control::ActionButton3) tankTaken_ = true;
  if (control == Control::ActionButton1 || control == Control::ActionButton2) lastUnit_ = control;
  if (control == Control::ActionButton2) lastWindowAt_ = now;
  return true;
}

}  // namespace pursuit::app
