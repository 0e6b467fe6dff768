#pragma once
// The item collection screen: after a won level it fills the level's item by its share, and
// offers to complete or open it; from the hub's grids it opens a collected item.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/ads/ad_types.h"
#include "game/core/new_item_screen.h"
#include "game/record/data.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class NewItemCanvas : public NewItemScreen {
 public:
  float noThanksWait = 2.5f;  // real seconds before a no-thanks button shows
  float speed = 0.5f;         // fill per second
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> spritesParent;  // child i belongs to item i
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::SceneObject> modelsParent;  // child i belongs to item i
  engine::Ref<engine::SceneObject> modelsEffects;
  engine::Ref<engine::SceneObject> OkButton;
  engine::Ref<engine::SceneObject> AddButton;
  engine::Ref<engine::SceneObject> AddNoThanks;
  engine::Ref<engine::SceneObject> OpenButton;
  engine::Ref<engine::SceneObject> OpenNoThanks;
  engine::Ref<engine::SceneObject> OpenButtonFree;
  std::vector<engine::Ref<engine::Image>> sprites;
  std::vector<engine::Ref<engine::SceneObject>> models;
  std::vector<engine::Ref<engine::Image>> spritesFill;
  engine::Ref<engine::Image> openButtonImage;
  int currentItem = 0;
  float currentAmount = 0;

  void Awake() override;
  void Start() override;

  void Show(int item, float amount, float waitTime, bool fromAd) override;
  void AddPercent(float amount);
  void Add();
  void Open();
  void RealOpen();
  void OpenItem(Item item);
  void Close();
  void LoadHub();
  void HideButtons();
  void ActiveSprite();
  void ActiveModels();
  engine::Routine FillAnim(float time, bool fromAd);
  engine::Routine ShowNoThanks(engine::Ref<engine::SceneObject> currentNoThanks);
  engine::Routine WaitForLoadHub();

  bool LevelLoaded() const;

 private:
  void OnReward(AdRewardType type);
  void CloseInHub();
  void ShowPercent();
  float Fill() const;
  engine::Subscription reward_;
  engine::Subscription closedInHub_;
};

}  // namespace pursuit
