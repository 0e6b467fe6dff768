#pragma once
// One item of a collection grid: locked, collected (to be opened) or opened; an opened item
// can be chosen as its action type's variant for the next levels.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/record/data.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class ItemGrid;

class ItemButton : public engine::Component {
 public:
  pursuit::Item item = pursuit::Item::Cop_1;
  int actionValueID = 0;  // the subtype this item stands for in its grid's action type
  engine::Ref<ItemGrid> itemGrid;
  engine::Ref<engine::SceneObject> OpenButton;  // shown while collected but not opened
  std::array<std::string, 3> sprites;  // locked or not yet opened; opened; opened and chosen
  engine::Ref<engine::Image> lockedImage;
  engine::Ref<engine::Image> openImage;
  engine::Ref<engine::Text> costText;
  bool isLocked = false;
  bool isOpened = false;
  engine::Ref<engine::Image> image;  // its own, looked up on waking

  void Awake() override;
  void Start() override;

  bool Choosen() const { return _choosen; }
  void SetChoosen(bool v);
  void OnClick();
  void Open();
  void RealOpen();
  void SetLock(bool locked);

 private:
  void SetSprite(int i);
  bool _choosen = false;
};

}  // namespace pursuit
