#pragma once
// The collection's tab bar: one tab, marker and grid per action type.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace pursuit {

class ItemButton;
class ItemGrid;

class GridButtons : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> backs;
  std::vector<engine::Ref<engine::Animator>> NewItemCheck;  // new-item markers
  std::vector<engine::Ref<ItemGrid>> grids;
  static inline engine::Ref<ItemButton> CurrentButton;  // whose opening is under way

  void Start() override;
  void ShowGrid(int grid);
  void CheckNewItem();

 private:
  engine::Subscription reward_;
};

}  // namespace pursuit
