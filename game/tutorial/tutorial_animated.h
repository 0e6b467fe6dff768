#pragma once
// A tutorial element whose animation plays while it is shown.
#include "engine/core/ref.h"
#include "engine/view/animator.h"
#include "game/tutorial/tutorial_item.h"

namespace pursuit {

class Tutorial_Animated : public TutorialItem {
 public:
  engine::Ref<engine::Animator> Animator;

  void Show() override {
    TutorialItem::Show();
    if (Animator) Animator->SetBool("Play", true);
  }
  void Hide() override {
    TutorialItem::Hide();
    if (Animator) Animator->SetBool("Play", false);
  }
};

}  // namespace pursuit
