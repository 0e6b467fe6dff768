#pragma once
// One booster's upgrade button: buys an upgrade with money, or offers it for a rewarded
// advertisement while the money is short.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/component.h"
#include "game/ads/ad_types.h"
#include "game/record/data.h"
#include "game/record/progression.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class CarButton : public engine::Component {
 public:
  Boosters booster = Boosters::MoneyBoost;
  int startPrice = 200;
  int pricePerLevel = 50;
  int valuePerLevel = Progression::BoosterValuePerLevel;  // percentage points per upgrade
  std::string prefix;      // shown after the percentage
  float lightSpeed = 0.5f;  // glow alpha per second
  engine::Ref<engine::Text> updateCostText;
  engine::Ref<engine::SceneObject> AdButton;
  engine::Ref<engine::Image> btnLight;    // copies worldLight's colour
  engine::Ref<engine::Image> worldLight;
  engine::Ref<engine::Text> worldUpdateText;
  static inline std::vector<engine::Ref<CarButton>> btnsList;  // the live buttons, by arrival
  int cost = 0;

  void Start() override;
  void OnDestroy() override;

  void Upgrade();
  void ShowAds();
  void RealUpgrade();
  void UpdateButton();
  engine::Routine LightIt();
  // Runs on the notice, so its timer outlives the button.
  static engine::Routine ShowNeedMoney();

  static AdRewardType RewardType(Boosters b);
  static constexpr float NeedMoneySeconds = 3;

 private:
  engine::Subscription reward_;
};

}  // namespace pursuit
