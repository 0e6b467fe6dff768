#pragma once
// An upgrade card (roadblocks, shooting): a level, a damage bonus and a price, and an
// entrance in which the icon shrinks back to its place.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class UpgradeCard : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::SceneObject> bg;  // backdrop during the entrance
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> busterText;
  engine::Ref<engine::Text> updateText;
  engine::Ref<engine::Text> newText;  // marker during the entrance
  glm::vec3 startPos{0.0f};           // the icon's world position when the card starts

  void Start() override;
  void UpduteButton(int level, int stage, int buster, int cost, bool newStage);
  engine::Routine ScaleOne();

 protected:
  virtual const std::vector<std::string>& Icons() const = 0;
};

class ObstacleButton : public UpgradeCard {
 public:
  std::vector<std::string> ObstacleIcons;  // per stage

 protected:
  const std::vector<std::string>& Icons() const override { return ObstacleIcons; }
};

class ShootButton : public UpgradeCard {
 public:
  std::vector<std::string> ShootIcons;  // per stage

 protected:
  const std::vector<std::string>& Icons() const override { return ShootIcons; }
};

}  // namespace pursuit
