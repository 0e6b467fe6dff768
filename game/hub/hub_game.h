#pragma once
// The hub's controller: it registers with the main scene and holds the hub's parts for the
// upgrades, the item grids and the level preview.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class BaseUI;
class CameraMover;
class HubBar;
class HubCanvas;
class RobHub;
class SetBG;
class SetWeapon;

class HubGame : public engine::Component {
 public:
  engine::Ref<pursuit::RobHub> RobHub;
  bool ShowSetUp = false;   // the set-up panel is open
  bool ShowUpdute = false;  // the flight to the preview has started
  engine::Ref<pursuit::CameraMover> CameraMover;
  engine::Ref<BaseUI> OpenConsol;  // closed by the start button; may be absent
  engine::Ref<pursuit::SetWeapon> SetWeapon;
  engine::Ref<pursuit::HubCanvas> HubCanvas;
  engine::Ref<pursuit::SetBG> SetBG;
  engine::Ref<HubBar> EnergyBar;
  engine::Ref<engine::SceneObject> NeedMoney;
  engine::Ref<engine::SceneObject> ShowTransform;  // where an upgrade card's icon enters

  // The hub's controller while the hub is loaded, else null.
  static HubGame* Current();

  void Awake() override;
  void Start() override;
  engine::Routine ShowBannerLater();

  static constexpr float BannerDelay = 3;
};

}  // namespace pursuit
