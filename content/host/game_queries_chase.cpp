/*
 * Answers what the player can see and press during a chase, reading panels, buttons and the meter
 * from the MainScript singleton and cars from Car's static slots. ControlAt turns a Control into a
 * widget and leaves the pixel to CenterOf, which gives nothing for a null or hidden object, so the
 * lookups here may pass null on. The advertisement questions go through host_ and answer no
 * without one.
 */
#include "content/host/game_queries.h"

#include <charconv>

#include "content/host/center_of.h"
#include "content/host/game_host.h"
#include "engine/core/engine.h"
#include "engine/platform/local_publisher.h"
#include "engine/platform_ui/publisher_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/buttons.h"
#include "game/ads/publisher.h"
#include "game/core/continue_ui.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "game/core/win_ui.h"
#include "game/economy/energy_bar.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
namespace {

using content::CenterOf;

// A direct child of a shown panel, by name.
const engine::SceneObject* PanelChild(const BaseUI* panel, std::string_view name) {
  // A closed panel gives null even when the child exists. The match is by text, so renaming
  // "Continue", "NoThanks" or "ToHub" where the panels are built makes those controls vanish
  // without an error.
  if (!panel || !panel->IsActive) return nullptr;
  engine::Transform* child = panel->transform().Find(name);
  return child ? &child->object() : nullptr;
}

engine::SceneObject* HubPlayButton(const engine::Engine& e) {
  for (engine::Button* b : e.FindObjectsOfType<engine::Button>())
    if (b->object().name == "PlayButton") return &b->object();
  return nullptr;
}

}  // namespace

std::optional<RobberView> GameQueries::Robber() const {
  RobberCar* robber = Car::Robber.Get();
  // Reads the registered car, where RobberPosition searches the level's roots by tag.
  if (!robber || robber->destroyed()) return std::nullopt;
  return RobberView{robber->transform().position(), robber->Health};
}

int GameQueries::CopsAlive() const {
  // Slots may be empty or hold a wreck, and both are passed over: healths of 100 and 0 and an
  // empty slot count as 1.
  int n = 0;
  for (int i = 0; i < Car::MaxCopsCount; ++i)
    if (PoliceCar* cop = Car::Cops[i].Get(); cop && cop->Health > 0) ++n;
  return n;
}

std::optional<float> GameQueries::Energy() const {
  MainScript* m = MainScript::Instance();
  // A hidden meter gives nothing rather than 0, so a caller can tell it from an empty one.
  if (!m || !m->EnergyBar || !m->EnergyBar->object().activeInHierarchy()) return std::nullopt;
  return m->EnergyBar->Energy;
}

std::vector<std::string> GameQueries::ShownPanels() const {
  std::vector<std::string> shown;
  MainScript* m = MainScript::Instance();
  if (!m) return shown;
  if (m->WinUI && m->WinUI->IsActive) shown.emplace_back("win");
  if (m->ContinueUI && m->ContinueUI->IsActive) shown.emplace_back("continue");
  if (m->LoseUI && m->LoseUI->IsActive) shown.emplace_back("lose");
  return shown;
}

std::optional<glm::vec2> GameQueries::ControlAt(Control control) const {
  MainScript* m = MainScript::Instance();
  switch (control) {
    case Control::Play:
      return CenterOf(HubPlayButton(engine_));
    case Control::TutorHand:
      return TutorHandAt();
    case Control::ActionButton0:
    case Control::ActionButton1:
    case Control::ActionButton2:
    case Control::ActionButton3: {
      // Relies on the four enumerators being consecutive: ActionButton2 is 3 and ActionButton0 is
      // 1, so the index is 2. Keep them together and in order when adding a control.
      int i = static_cast<int>(control) - static_cast<int>(Control::ActionButton0);
      return m && m->Btns[i] ? CenterOf(&m->Btns[i]->object()) : std::nullopt;
    }
    case Control::WinNext:
      return m && m->WinUI && m->WinUI->IsActive && m->WinUI->nextLevel ? CenterOf(m->WinUI->nextLevel.Get())
                                                                        : std::nullopt;
    case Control::WinNoThanks:
      return m && m->WinUI && m->WinUI->IsActive && m->WinUI->noThanks ? CenterOf(m->WinUI->noThanks.Get())
                                                                       : std::nullopt;
    case Control::WinTriple:
      return m && m->WinUI && m->WinUI->IsActive && m->WinUI->X2Panel ? CenterOf(m->WinUI->X2Panel.Get())
                                                                      : std::nullopt;
    case Control::Continue:
      return m ? CenterOf(PanelChild(m->ContinueUI.Get(), "Continue")) : std::nullopt;
    case Control::ContinueNoThanks:
      return m ? CenterOf(PanelChild(m->ContinueUI.Get(), "NoThanks")) : std::nullopt;
    case Control::ToHub:
      return m ? CenterOf(PanelChild(m->LoseUI.Get(), "ToHub")) : std::nullopt;
    case Control::AdClose: {
      // Before the countdown is over the control counts as absent, so a bot asking for it waits
      // instead of pressing early.
      if (!host_ || !host_->publisher().IsShowing() || !host_->publisher().CountdownOver()) return std::nullopt;
      engine::Button* close = host_->publisherOverlay().CloseButton();
      return close ? CenterOf(&close->object()) : std::nullopt;
    }
  }
  // Reached only by a value outside the enumeration, since the cases cover it.
  return std::nullopt;
}

bool GameQueries::ActionButtonLooksActive(int index) const {
  MainScript* m = MainScript::Instance();
  if (!m || index < 0 || index > 3 || !m->Btns[index]) return false;
  // The comparison is exact: a colour that differs from NoActiveColor in a single channel, alpha
  // included, counts as active.
  const engine::Color c = m->Btns[index]->color;
  const engine::Color off = m->NoActiveColor;
  return !(c.r == off.r && c.g == off.g && c.b == off.b && c.a == off.a);
}

bool GameQueries::RewardedReady() const { return IsRewardedReady(); }

bool GameQueries::AdShowing() const { return host_ && host_->publisher().IsShowing(); }

std::optional<std::pair<int, int>> GameQueries::PoliceCounter() const {
  MainScript* m = MainScript::Instance();
  if (!m || !m->Buttons || m->Buttons->copCountsText.empty() || !m->Buttons->copCountsText[0]) return std::nullopt;
  const std::string& text = m->Buttons->copCountsText[0]->text;
  // With "3/8" the slash is at 1, so the count is read from "3" and the limit from "8", giving (3,
  // 8).
  size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  int count = 0, limit = 0;
  // from_chars skips no leading spaces but stops quietly at the first character that is not part
  // of the number, so "3 /8" still reads while "3/ 8" gives an empty answer.
  if (std::from_chars(text.data(), text.data() + slash, count).ec != std::errc{}) return std::nullopt;
  if (std::from_chars(text.data() + slash + 1, text.data() + text.size(), limit).ec != std::errc{}) return std::nullopt;
  return std::pair{count, limit};
}

}  // namespace pursuit
