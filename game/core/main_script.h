#pragma once
// The registry of the main scene: every component reaches the shell's panels through it.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/level_enemy_ui.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/chase_end_port.h"
#include "game/shell/energy_port.h"
#include "game/shell/lose_timer_port.h"
#include "game/shell/support_units_port.h"
#include "game/shell/tutorial_port.h"
#include "game/shell/unit_templates_port.h"
#include "game/tutorial/tutor_shell.h"

namespace engine {
class Graphic;
class Image;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace pursuit {

class BlockTimer;
class CameraForwarding;
class Buttons;
class ContinueUI;
class EnergyBar;
class Fade;
class LevelLoader;
class LoseTimer;
class LoseUI;
class HubGame;
class Money;
class NewItemScreen;
class TimePay;
class NewsLine;
class PlayerAction;
class PlayerActionsCollection;
class SettingsUI;
class Tutor;
class WinUI;

// It also implements the ports the chase's units are handed: the panels, timers, bar and meter
// it registers live above those units.
class MainScript : public engine::Component,
                   public TutorShell,
                   public TutorialPort,
                   public LoseTimerPort,
                   public ActionBarPort,
                   public EnergyPort,
                   public ChaseEndPort,
                   public ChaseCameraPort,
                   public UnitTemplatesPort,
                   public SupportUnitsPort {
 public:
  static MainScript* Instance();

  std::vector<LevelEnemyUI> EnemyUI;  // indexed by Level - 1
  std::vector<int> ItemTypes;         // for each Item, the collection grid that holds it
  engine::Ref<NewItemScreen> NewItemCanvas;
  const engine::Template* MoneyParticle = nullptr;
  const engine::Template* OnCollisionEffect = nullptr;
  const engine::Template* ShootParticle = nullptr;
  const engine::Template* Bullet = nullptr;
  const engine::Template* MiniShootParticle = nullptr;  // where a bullet meets something
  engine::Ref<pursuit::BlockTimer> BlockTimer;
  engine::Ref<pursuit::Buttons> Buttons;
  engine::Ref<pursuit::LoseUI> LoseUI;
  engine::Ref<pursuit::WinUI> WinUI;
  engine::Ref<pursuit::ContinueUI> ContinueUI;
  engine::Ref<pursuit::LoseTimer> LoseTimer;
  engine::Ref<pursuit::EnergyBar> EnergyBar;
  std::array<engine::Ref<engine::Image>, 4> Btns;             // the action buttons' backgrounds
  engine::Color NoActiveColor{0.35f, 0.37f, 0.4f, 0.6f};
  engine::Color startBtnBackColor = engine::Color::White();  // Btns[0]'s colour once started
  std::array<engine::Ref<engine::Image>, 4> btnsFirstChild;   // icons
  std::array<engine::Ref<engine::Text>, 4> btnsSecondChild;   // price labels
  engine::Ref<pursuit::PlayerActionsCollection> PlayerActionsCollection;
  bool UnlimitedEnergy = false;

  engine::Ref<engine::SceneObject> RestartBtn;  // shown while a level is loaded
  engine::Ref<engine::SceneObject> SniperText;  // hidden at each level start and in the hub
  std::vector<engine::Ref<engine::SceneObject>> offUIonWIN;  // faded out when a level is won
  // Their graphics that took presses, which take none while faded out (HideUIonWIN).
  std::vector<engine::Ref<engine::Graphic>> offUIonWINHitAreas;
  std::array<engine::Ref<engine::Text>, 4> btnsThirdChild;   // the action buttons' lock labels
  engine::Ref<pursuit::NewsLine> NewsLine;
  engine::Ref<Fade> FadeOnLoad;
  engine::Ref<pursuit::LevelLoader> LevelLoader;
  engine::Ref<TimePay> timePay;
  engine::Ref<pursuit::HubGame> HubGame;  // while the hub is loaded
  engine::Ref<pursuit::Money> Money;
  std::array<bool, 4> IsBtnActive{};
  engine::Ref<pursuit::SettingsUI> SettingsUI;
  engine::Ref<pursuit::Tutor> Tutor;  // may be absent
  engine::Ref<engine::SceneObject> tutorFade;
  engine::Ref<engine::RectTransform> tutorHand;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void BtnsInit();

  // TutorialPort.
  bool TutorPresent() const override { return static_cast<bool>(Tutor); }
  void TutorNextStep() override;
  bool TutorTimerLoseShowing() const override;
  void TutorTimerLoseHide() override;
  void HideTutorPrompt(bool hand, bool fade) override;

  // LoseTimerPort.
  bool LoseTimerGoing() const override;
  void StartLoseTimer() override;
  void StopLoseTimer() override;

  // ActionBarPort (DisableButtons is the tutorial's too).
  pursuit::PlayerActionsCollection* Catalogue() const override;
  bool BtnIsActive(int index) const override;
  void BtnSetActive(int index, bool active, bool fake) override;
  void RestoreButtons(int index) override;
  void CountCops(int delta) override;

  // EnergyPort.
  bool EnergyUnlimited() const override { return UnlimitedEnergy; }
  float CurrentEnergy() const override;
  void UpdateEnergy(float delta) override;

  // ChaseEndPort.
  bool LoseShown() const override;
  void CloseAimOverlay() override;
  void ShowBarIdle() override;
  void HideUIonWIN(int rgb_a) override;
  void ShowWin() override;

  // ChaseCameraPort.
  CameraForwarding* ChaseCamera() const override;
  const engine::Transform* ViewTransform() const override;
  void SetTargetFOV(float fov) override;
  bool ChaseLost() const override;

  // UnitTemplatesPort.
  const engine::Template* MoneyDropTemplate() const override { return MoneyParticle; }
  const engine::Template* BulletTemplate() const override { return Bullet; }
  const engine::Template* ShootParticleTemplate() const override { return ShootParticle; }
  const engine::Template* MiniShootParticleTemplate() const override { return MiniShootParticle; }

  // SupportUnitsPort.
  LevelUnits* Units() override;
  pursuit::BlockTimer* BlockWindow() const override { return BlockTimer.Get(); }
  void ShowSniperText(bool shown) override;

  // TutorShell.
  engine::RectTransform* TutorHand() const override { return tutorHand.Get(); }
  void ShowTutorFade(bool shown) override;
  bool InHub() const override;
  void SetUnlimitedEnergy(bool unlimited) override { UnlimitedEnergy = unlimited; }
  float Energy() const override { return CurrentEnergy(); }
  void SetEnergy(float energy) override;
  void RefreshEnergy() override { UpdateEnergy(0); }
  void SetButtonsPressable(const std::array<bool, 4>& flags) override { IsBtnActive = flags; }
  void SetLevelButtons(const std::array<bool, 4>& flags) override;
  void EnableButton(int index) override { BtnSetActive(index, true, false); }
  void DisableButtons() override;
  void ShowLoseTimerHint(bool shown) override;
  std::optional<glm::vec2> RoadblockSpotInView() override;
  // The settings corner, hidden behind the full-screen panels.
  void ShowSettings(bool shown);

  static std::optional<int> getSDKInt();

  static constexpr int TargetFrameRate = 40;
  static constexpr int OldAndroidSdk = 30;  // this and older get the lowest quality level

 private:
  // The rocket's button (1, 1) waits for the rocket to be ready, whatever the energy.
  static bool RocketPending(const PlayerAction& action);
  // Button index drawn active or inactive, whatever its state.
  void ShowBtn(int index, bool shown);
  static inline engine::Ref<MainScript> self;
};

}  // namespace pursuit
