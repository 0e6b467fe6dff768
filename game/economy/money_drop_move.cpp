#include "game/economy/money_drop_move.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace pursuit {
namespace {

// Just below the top right of the view, where the counter sits on the screen.
glm::vec3 CounterInView(const engine::Transform& view) {
  return view.position() + view.forward() * 4.0f + view.right() * 1.3f + view.up() * 2.0f;
}

}  // namespace

void MoneyDropMove::Start() {
  s_ = 0;
  // Shed by the robber, it flies on its own, not along with the car.
  if (!startTransform) {
    if (engine::Transform* parent = transform().parent()) from_ = parent->position();
    else from_ = transform().position();
  } else {
    from_ = startTransform->transform().position();
  }
  transform().SetParent(nullptr);
}

void MoneyDropMove::LateUpdate() {
  s_ += engine::Time::deltaTime * speed;
  glm::vec3 start = startTransform ? startTransform->transform().position() : from_;
  glm::vec3 end = start;
  if (target) end = target->transform().position();
  else if (const engine::Transform* view = chaseCamera ? chaseCamera->ViewTransform() : nullptr)
    end = CounterInView(*view);
  transform().SetPosition(glm::mix(start, end, std::clamp(s_, 0.0f, 1.0f)));
  if (s_ >= 1) engine().Destroy(object());
}

}  // namespace pursuit
