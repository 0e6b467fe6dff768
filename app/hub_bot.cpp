#include "app/hub_bot.h"

#include <vector>

#include "content/host/game_host.h"
#include "content/host/game_queries.h"
#include "content/host/hub_queries.h"
#include "game/ads/publisher.h"

namespace pursuit::app {
namespace {

using content::HubControl;

HubBot::Decision Tap(glm::vec2 at, std::string what) { return {at, std::move(what)}; }
HubBot::Decision Wait() { return {std::nullopt, "wait"}; }

// The items of each grid, newest last.
const std::array<std::vector<Item>, 3> kGrids{
    std::vector<Item>{Item::Cop_1, Item::Cop_2, Item::Cop_3, Item::Cop_4},
    std::vector<Item>{Item::Shoot_1, Item::Shoot_2, Item::Shoot_3},
    std::vector<Item>{Item::Block_1, Item::Block_2, Item::Block_3}};

}  // namespace

void HubBot::NewVisit() {
  collected_ = false;
  tab_ = 0;
  tabShown_ = false;
  openTried_ = {};
}

// The names in the decisions are the keys here, so a renamed one must change in both places.
// Prefixes match at position 0 only: item_open does not count as open_, while open_7 marks index
// 7.
void HubBot::Pressed(const std::string& what) {
  if (what == "pay") collected_ = true;
  if (what.rfind("tab", 0) == 0) tabShown_ = true;
  if (what == "item_open" || what == "item_add") screenAdTried_ = true;
  if (what.rfind("open_", 0) == 0) openTried_[static_cast<size_t>(std::stoi(what.substr(5)))] = true;
}

std::optional<HubBot::Decision> HubBot::Choose(GameHost& host, bool shopping) {
  const std::string scene = host.PlayScene();
  if (scene != scene_) {
    scene_ = scene;
    if (scene == "Hab") NewVisit();
  }
  // An advertisement covers everything; the other half closes it.
  if (GameQueries(host).AdShowing()) return std::nullopt;
  if (content::ItemScreenShown()) return ItemScreen();
  // One advertised press per showing of the item screen. The advertisement check above returns
  // first, so the mark survives a running advertisement and is cleared once the item screen is
  // gone.
  screenAdTried_ = false;
  if (scene != "Hab") return std::nullopt;
  if (content::SetUpShown()) return SetUp(host, shopping);
  if (content::HubControlAt(HubControl::Start)) return StartScreen(shopping);
  return Wait();  // the camera is on its way
}

std::optional<HubBot::Decision> HubBot::ItemScreen() {
  if (auto at = content::HubControlAt(HubControl::ItemOpenFree)) return Tap(*at, "item_open_free");
  if (auto at = content::HubControlAt(HubControl::ItemOk)) return Tap(*at, "item_ok");
  const bool ready = IsRewardedReady();
  if (auto at = content::HubControlAt(HubControl::ItemOpen); at && ready && !screenAdTried_) return Tap(*at, "item_open");
  if (auto at = content::HubControlAt(HubControl::ItemAdd); at && ready && !screenAdTried_) return Tap(*at, "item_add");
  // Reached when no advertisement is ready or one was already tried on this screen.
  if (auto at = content::HubControlAt(HubControl::ItemOpenNoThanks)) return Tap(*at, "item_open_no");
  if (auto at = content::HubControlAt(HubControl::ItemAddNoThanks)) return Tap(*at, "item_add_no");
  return Wait();
}

std::optional<HubBot::Decision> HubBot::StartScreen(bool shopping) {
  if (shopping) {
    std::optional<int> income = content::PrisonIncomeShown();
    if (!collected_ && income && *income > 0)
      if (auto at = content::HubControlAt(HubControl::PayMoney)) return Tap(*at, "pay");
    std::optional<int> money = content::MoneyShown();
    int cheapest = -1, best = 0;
    for (int b = 0; b < 3; ++b) {
      std::optional<int> cost = content::BoosterCost(b);
      // Only a strictly lower cost replaces the choice: with 100 in money and costs of 80, 50 and
      // 50, cheapest goes from 0 to 1 and stays there.
      if (money && cost && *cost <= *money && (cheapest < 0 || *cost < best)) cheapest = b, best = *cost;
    }
    if (cheapest >= 0)
      if (auto at = content::HubControlAt(static_cast<HubControl>(static_cast<int>(HubControl::Booster0) + cheapest)))
        return Tap(*at, "booster" + std::to_string(cheapest));
  }
  // Choose comes here only after finding Start on the screen, hence no check.
  return Tap(*content::HubControlAt(HubControl::Start), "start");
}

// Walks the three tabs across many calls, each returning at most one press; tab_ and tabShown_
// hold the place. Without shopping it goes straight to play.
std::optional<HubBot::Decision> HubBot::SetUp(GameHost& host, bool shopping) {
  while (shopping && tab_ < 3) {
    if (!tabShown_) {
      if (auto at = content::HubControlAt(static_cast<HubControl>(static_cast<int>(HubControl::Tab0) + tab_)))
        return Tap(*at, "tab" + std::to_string(tab_));
      return Wait();
    }
    const std::vector<Item>& items = kGrids[static_cast<size_t>(tab_)];
    // A collected item is opened when an advertisement could pay for it.
    for (Item item : items) {
      const size_t i = static_cast<size_t>(item);
      // Tried items are skipped for the rest of the visit, or an item that stays closed would hold
      // the bot on this tab.
      if (openTried_[i] || !IsRewardedReady()) continue;
      if (auto at = content::ItemOpenAt(item)) return Tap(*at, "open_" + std::to_string(i));
    }
    // The newest opened item is the one to play with.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      std::optional<content::ItemLook> look = content::ItemLooks(*it);
      if (!look) return Wait();  // the grid is still waking
      if (*look == content::ItemLook::Chosen) break;
      if (*look == content::ItemLook::Opened)
        if (auto at = content::ItemAt(*it)) return Tap(*at, "choose_" + std::string(Name(*it)));
    }
    // Nothing left to press in this grid. The next tab needs its own press before its items are
    // looked at.
    ++tab_;
    tabShown_ = false;
  }
  if (auto at = GameQueries(host).ControlAt(Control::Play)) return Tap(*at, "play");
  return Wait();
}

}  // namespace pursuit::app
