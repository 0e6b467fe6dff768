#pragma once
// The registry of the main scene: every component reaches the shell's panels through it.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace pursuit {

class Fade;
class LevelLoader;
class NewsLine;

class MainScript : public engine::Component {
 public:
  static MainScript* Instance();

  engine::Ref<engine::SceneObject> RestartBtn;  // shown while a level is loaded
  engine::Ref<engine::SceneObject> SniperText;  // hidden at each level start and in the hub
  std::vector<engine::Ref<engine::SceneObject>> offUIonWIN;  // faded out when a level is won
  std::array<engine::Ref<engine::Text>, 4> btnsThirdChild;   // the action buttons' lock labels
  engine::Ref<pursuit::NewsLine> NewsLine;
  engine::Ref<Fade> FadeOnLoad;
  engine::Ref<pursuit::LevelLoader> LevelLoader;
  std::array<bool, 4> IsBtnActive{};

  void Awake() override;
  void Start() override;

  static std::optional<int> getSDKInt();

  static constexpr int TargetFrameRate = 40;
  static constexpr int OldAndroidSdk = 30;  // this and older get the lowest quality level

 private:
  static inline engine::Ref<MainScript> self;
};

}  // namespace pursuit
