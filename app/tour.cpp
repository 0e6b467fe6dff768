/*
 * Watches the running game, names the screen in view and picks the one frame in which each name
 * gets its picture. A frame goes BeforeFrame, the game's own frame, then AfterFrame: AfterFrame
 * identifies the screen and reports it to Look, which times it and sets `due_` and `holding_`, and
 * the next BeforeFrame turns `holding_` into a request that the bot wait. A name enters `shot_`
 * once its picture is due, which frees the bot and also moves the settings peek to its next step.
 * Times are unscaled, so a frozen chase does not stall them.
 */
#include "app/tour.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "content/host/action_queries.h"
#include "content/host/game_host.h"
#include "content/host/game_queries.h"
#include "content/host/hub_queries.h"
#include "content/scenes.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/fade.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/settings/settings_ui.h"

namespace pursuit::app {
namespace {

// Seconds a screen stays in view before its picture: past its fade-in, before it goes.
constexpr double kSettle = 1.0;
// Counted from when the screen came into view, cover or no cover. The delays in use are 2 s or
// less, so this limit decides only for Wait::Cover, where the delay can keep restarting.
constexpr double kLongest = 8;  // the most a screen holds the bot
// Each name must match one that AfterFrame gives to Look, or Finished never becomes true.
constexpr const char* kUnits[] = {"unit_police", "unit_sniper", "unit_rocket", "unit_helicopter",
                                  "unit_barrier", "unit_spikes", "unit_mine", "unit_tank"};

bool Has(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& s : list)
    if (s == name) return true;
  return false;
}

bool StartsWith(const std::vector<std::string>& list, std::string_view name) {
  for (const std::string& s : list)
    if (s.starts_with(name)) return true;
  return false;
}

// The scene's black cover has faded away (a scene start shows nothing before).
bool CoverClear() {
  // No main script, no cover or an inactive cover all count as clear, so a scene without one is
  // not held up.
  MainScript* main = MainScript::Instance();
  const Fade* cover = main ? main->FadeOnLoad.Get() : nullptr;
  return !cover || !cover->object().activeInHierarchy() || cover->CoverAlpha() < 0.02f;
}

SettingsUI* Settings() {
  MainScript* main = MainScript::Instance();
  return main ? main->SettingsUI.Get() : nullptr;
}

bool AboutShown(const SettingsUI* settings) {
  return settings && settings->aboutPanel && settings->aboutPanel->activeInHierarchy();
}

const engine::Button* AboutClose(const SettingsUI& settings) {
  if (!settings.aboutPanel) return nullptr;
  for (const engine::Button* b : settings.aboutPanel->GetComponentsInChildren<engine::Button>())
    if (b->object().name == "AboutClose") return b;
  return nullptr;
}

// Takes null and gives nothing for a missing, inactive or rectless button, so lookups chain
// without checks and the peek simply tries again next frame.
std::optional<glm::vec2> CentreOf(const engine::Button* b) {
  if (!b || !b->object().activeInHierarchy()) return std::nullopt;
  const auto* rect = b->object().GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

Tour::Tour(std::filesystem::path dir, std::string prefix) : dir_(std::move(dir)), prefix_(std::move(prefix)) {}

// A name counts even when its file was already in the directory, so a repeated tour can finish
// too.
bool Tour::Finished() const {
  if (!shot_.contains("hub_late")) return false;
  for (const char* unit : kUnits)
    if (!shot_.contains(unit)) return false;
  return true;
}

bool Tour::BeforeFrame(GameHost& host) {
  // Set by the last AfterFrame: the screen still needs its picture, and a press now would change
  // it.
  if (holding_) return true;
  // Once, in the first hub that has been looked at: the settings corner unfolded, then folded.
  if (peek_ == Peek::Done || !shot_.contains("hub_stage_1") || host.PlayScene() != "Hab") return false;
  SettingsUI* settings = Settings();
  const double now = engine::Time::unscaledTime;
  // Press and release fall in the same frame, a tap. With no position it returns false and `peek_`
  // stays put, so the step is repeated on the next frame.
  auto press = [&](std::optional<glm::vec2> at) {
    if (!at) return false;
    host.pointer().Press(*at);
    host.pointer().Release(*at);
    peekAt_ = now;
    return true;
  };
  if (!settings) return false;
  // Every step short of Done returns true, even when nothing could be pressed, so the bot cannot
  // tap in the middle of the sequence. Opening waits for the game's own flag instead of pressing
  // again.
  switch (peek_) {
    case Peek::NotYet:
      if (press(CentreOf(settings->settingsButton.Get()))) peek_ = Peek::Opening;
      return true;
    case Peek::Opening:
      if (settings->settingsOpened) peek_ = Peek::Open;
      return true;
    case Peek::Open:
      // Once its picture is taken, the about panel, which folds the corner.
      if (shot_.contains("settings") && press(CentreOf(settings->aboutButton.Get()))) peek_ = Peek::About;
      return true;
    case Peek::About:
      if (shot_.contains("about") && press(CentreOf(AboutClose(*settings)))) peek_ = Peek::Done;
      return true;
    case Peek::Done: return false;
  }
  return false;
}

// A screen in view from t = 5 with a delay of 1 is due at 6. With Wait::Cover and a cover that
// clears at 7 it is due at about 8, and with one that never clears at 13.
void Tour::Look(const std::string& name, double delay, Wait wait) {
  auto [it, fresh] = seen_.try_emplace(name, Seen{now_, now_, frame_});
  Seen& seen = it->second;
  // Seen in frame 10 and again in 11 is one unbroken view (10 + 1 < 11 is false); seen next in 12
  // it starts over. `seen.frame` is updated only after both tests, which need the old value.
  if (seen.frame + 1 < frame_) seen.first = now_;  // out of view meanwhile
  if (seen.frame + 1 < frame_ || (wait == Wait::Cover && !CoverClear())) seen.since = now_;
  seen.frame = frame_;
  // Returning before `holding_` is set is what lets the bot go once the picture is taken.
  if (shot_.contains(name)) return;
  // A cover that never clears is a picture too.
  if (!due_ && (now_ - seen.since >= delay || now_ - seen.first >= kLongest)) due_ = name;
  const bool hold = wait != Wait::None;
  holding_ = holding_ || hold;
}

// The first matching branch names the screen, so an advertisement wins over an item screen, and
// both win over the hub or level behind them.
std::optional<std::filesystem::path> Tour::AfterFrame(GameHost& host) {
  ++frame_;
  now_ = engine::Time::unscaledTime;
  // Both describe this frame alone. A screen that no branch recognises therefore leaves the bot
  // free.
  due_.reset();
  holding_ = false;
  const GameQueries game(host);
  const SceneInPlay play = game.Play();

  if (game.AdShowing()) {
    Look("advertisement", 0.5);
  } else if (content::ItemScreenShown()) {
    Look(content::HubControlAt(content::HubControl::ItemOk) ? "item_opened" : "item_screen", kSettle);
  } else if (play.kind == SceneKind::Hub) {
    SettingsUI* settings = Settings();
    if (AboutShown(settings)) Look("about", 0.5);
    else if (settings && settings->settingsOpened) Look("settings", 0.5);
    else if (content::NewStageShown()) Look("new_stage", 0.5);
    else if (content::SetUpShown()) Look("level_preview", kSettle);
    else if (content::HubControlAt(content::HubControl::Start)) {
      // The hub once all the levels are won: the late hub, however few stages it grew.
      Look(lastLevelWon_ ? "hub_late" : "hub_stage_" + std::to_string(content::TownStage()), kSettle, Wait::Cover);
    }
  } else if (play.kind == SceneKind::Level) {
    const std::vector<std::string> panels = game.ShownPanels();
    const std::vector<std::string> units = content::UnitsAlive();
    const std::optional<glm::vec2> hand = game.TutorHandAt();
    // A new stop: the hand comes back, or points somewhere else (it bobs where it points).
    if (hand && (!hand_ || glm::distance(*hand, *hand_) > 150)) ++handStops_;
    // Stored even when empty, so a hand that goes and returns is a new stop. The distance is
    // between successive frames: a jump of 200 counts, a bob of 80 does not.
    hand_ = hand;
    if (!panels.empty()) {
      const bool triple = panels.back() == "win" && game.ControlAt(Control::WinTriple);
      // Stays set for the rest of the run, as the hub that it renames comes into view only later.
      lastLevelWon_ = lastLevelWon_ || (panels.back() == "win" && play.level == content::LevelsCount);
      Look(triple ? "win_triple" : panels.back(), kSettle);
    } else if (hand) {
      Look("tutorial_" + std::to_string(handStops_), kSettle);
    } else {
      // Looked at before the units: `due_` keeps the first name of a frame, so a unit due at the
      // same moment waits for the next one.
      Look("level" + TwoDigits(play.level), kSettle, Wait::Cover);
      // The choices tell apart units that share a name in `units`. With {0, 1, 2}, "aim" is
      // pictured as unit_rocket_aim and a roadblock as kBlocks[2], unit_mine.
      const std::vector<int>& chosen = SLS::Data().ActiveActions.Values();
      static const char* const kBlocks[] = {"unit_barrier", "unit_spikes", "unit_mine"};
      if (game.CopsAlive() > 0) Look("unit_police", 2.0, Wait::None);
      if (Has(units, "aim")) Look(chosen.size() > 1 && chosen[1] == 1 ? "unit_rocket_aim" : "unit_sniper", 0.5, Wait::None);
      if (Has(units, "rocket")) Look("unit_rocket", 0.3, Wait::None);
      if (Has(units, "helicopter fire")) Look("unit_helicopter", 0.5, Wait::None);
      if (Has(units, "tank")) Look("unit_tank", 2.0, Wait::None);
      if (StartsWith(units, "roadblocks") && chosen.size() > 2 && chosen[2] >= 0 && chosen[2] < 3)
        Look(kBlocks[chosen[2]], 1.5, Wait::None);
    }
  }
  if (!due_) return std::nullopt;
  // Marked before the file is looked for, so a picture kept from an earlier run is not asked for
  // again.
  shot_.insert(*due_);
  std::filesystem::path file = dir_ / (prefix_ + *due_ + ".png");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return std::nullopt;
  return file;
}

}  // namespace pursuit::app
