/*
 * Ties the shell's widgets to the running level and the tutorial, mostly by passing a call on to
 * whichever object owns the state. Awake registers this object as the tutorial's shell and
 * prepares the action catalogue; Start then sets up the continue panel, audio and haptics. When a
 * level starts, its GameScript calls BtnsInit and afterwards sets the state of each button. Level
 * objects are looked up at each call instead of being kept, and a missing one turns the call into
 * a no-op or an empty answer.
 */
#include "game/core/main_script.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform_info.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/view/camera.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/player_actions_collection.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/continue_ui.h"
#include "game/core/fade.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/lose_timer.h"
#include "game/core/lose_ui.h"
#include "game/core/win_ui.h"
#include "game/economy/energy_bar.h"
#include "game/settings/settings_ui.h"
#include "game/shell/action_slot.h"
#include "game/tutorial/tutor.h"
#include "game/util/color_ext.h"
#include "game/util/haptics.h"
#include "game/util/instance.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {
MainScript* MainScript::Instance() { return FindInstance(self); }

std::optional<int> MainScript::getSDKInt() { return engine::PlatformInfo::AndroidSdkLevel(); }

void MainScript::Awake() {
  if (!self) self = this;
  TutorShell::SetCurrent(*this, *this);
  IsBtnActive = {false, false, false, false};
  if (PlayerActionsCollection) {
    try {
      PlayerActionsCollection->Init();
    } catch (const std::exception& e) {
      // A broken catalogue is the scene's fault: said once, and the game goes on with what came before it.
      engine::log::Error(e.what());
    }
  }
  // Hidden until a level starts: GameScript::Start brings both back, the bar through BtnsInit.
  if (Buttons) Buttons->object().SetActive(false);
  if (EnergyBar) EnergyBar->object().SetActive(false);
  engine::Time::targetFrameRate = TargetFrameRate;
  // Older phones get the lowest quality level; the desktop has no SDK level and keeps its own.
  if (std::optional<int> sdk = getSDKInt(); sdk && *sdk <= OldAndroidSdk) engine::Time::qualityLevel = 0;
}

void MainScript::Start() {
  if (ContinueUI) ContinueUI->Init();
  UnlimitedEnergy = false;
  // The first button's scene colour serves as the lit colour of all four. It has to be read before
  // ShowBtn greys that button, or grey would become the lit colour.
  if (Btns[0]) startBtnBackColor = Btns[0]->color;
  if (MusicManager* music = MusicManager::Instance()) music->Init();
  if (SoundManager* sound = SoundManager::Instance()) sound->Init();
  // The switch holds from the first frame, before the settings corner is first shown.
  Haptics::enabled = SLS::Data().VibrationEnabled.Value();
}

void MainScript::OnDestroy() {
  // Clears the registration only while it is still this object's, so a shell registered since then
  // stays in place.
  if (TutorShell::Current() == this) TutorShell::ClearCurrent();
}

void MainScript::BtnsInit() {
  if (Buttons) Buttons->object().SetActive(true);
  for (size_t i = 0; i < btnsFirstChild.size(); ++i) {
    pursuit::PlayerAction* action = PlayerActionsCollection ? PlayerActionsCollection->GetActiveAction(static_cast<int>(i)) : nullptr;
    // A button with no active action keeps the icon and price it had.
    if (!action) continue;
    if (btnsFirstChild[i]) btnsFirstChild[i]->sprite = action->Icon;
    // A price of 0 leaves the label blank; 250 reads "250".
    if (btnsSecondChild[i]) btnsSecondChild[i]->text = action->Price == 0 ? "" : std::to_string(action->Price);
  }
}

// Handles two separate things: how the button looks and whether the level offers it. It is lit
// only if active is set, its action is enabled and no rocket is pending, while IsBtnActive takes
// active as given. So an offered button whose action is not enabled looks grey but still counts as
// active. With fake set, only the look changes.
void MainScript::BtnSetActive(int index, bool active, bool fake) {
  RobberCar* robber = Car::Robber.Get();
  // The index is checked here because ShowBtn and the arrays below use it unchecked. Without a
  // robber, or with one out of health, neither look nor flag changes.
  if (!robber || robber->Health <= 0 || index < 0 || index > 3) return;
  pursuit::PlayerAction* action = PlayerActionsCollection ? PlayerActionsCollection->GetActiveAction(index) : nullptr;
  ShowBtn(index, active && action && action->Enable() && !RocketPending(*action));
  if (!fake) IsBtnActive[index] = active;
}

// Expects an index of 0 to 3. The flag in IsBtnActive is not touched.
void MainScript::ShowBtn(int index, bool shown) {
  if (Btns[index]) Btns[index]->color = shown ? startBtnBackColor : NoActiveColor;
  if (btnsFirstChild[index]) btnsFirstChild[index]->color = SetAlfa(engine::Color::White(), shown ? 1.0f : 0.5f);
}

void MainScript::ShowBarIdle() {
  // BtnSetActive leaves a caught robber's bar as it was, which would look pressable until
  // the win panel.
  for (int i = 0; i < ActionSlot::Count; ++i) ShowBtn(i, false);
}

// Holds back only the action whose Type is the Shooting slot paired with 1, and only while this
// level's rocket is not ready. Without a level or a rocket nothing is pending.
bool MainScript::RocketPending(const PlayerAction& action) {
  GameScript* game = GameScript::Instance();
  const Rocket* rocket = game ? game->Units.Rocket.Get() : nullptr;
  return action.Type == glm::ivec2(ActionSlot::Shooting, 1) && rocket && !rocket->Ready();
}

bool MainScript::LoseTimerGoing() const { return LoseTimer && LoseTimer->isGoing; }

void MainScript::StartLoseTimer() {
  if (LoseTimer) LoseTimer->StartTimer();
}

void MainScript::StopLoseTimer() {
  if (LoseTimer) LoseTimer->StopTimer();
}

// Changes the first of the two counts; the labels are refreshed in the same call so that they
// never lag behind it.
void MainScript::CountCops(int delta) {
  if (!Buttons) return;
  Buttons->copCount[0] += delta;
  Buttons->UpdateCopCounts();
}

// Answers from the flag, not the look: a button greyed by its action can still be active. An index
// out of range reads as inactive.
bool MainScript::BtnIsActive(int index) const { return index >= 0 && index < 4 && IsBtnActive[index]; }

void MainScript::RestoreButtons(int index) {
  if (GameScript* game = GameScript::Instance()) game->RestoreButtons(index);
}

void MainScript::DisableButtons() {
  if (GameScript* game = GameScript::Instance()) game->DisableButtons();
}

pursuit::PlayerActionsCollection* MainScript::Catalogue() const { return PlayerActionsCollection.Get(); }

float MainScript::CurrentEnergy() const { return EnergyBar ? EnergyBar->Energy : 0; }

void MainScript::UpdateEnergy(float delta) {
  if (EnergyBar) EnergyBar->UpdateBar(delta);
}

bool MainScript::LoseShown() const { return LoseUI && LoseUI->IsActive; }

void MainScript::ShowWin() {
  if (Buttons) Buttons->object().SetActive(false);
  if (EnergyBar) EnergyBar->HideEnergy();
  if (WinUI) WinUI->Show();
}

void MainScript::HideUIonWIN(int rgb_a) {
  if (GameScript* game = GameScript::Instance()) game->HideUIonWIN(rgb_a);
}

// Points into the level's GameScript, so it is valid only as long as that object lives; ask again
// rather than store it.
LevelUnits* MainScript::Units() {
  GameScript* game = GameScript::Instance();
  return game ? &game->Units : nullptr;
}

void MainScript::ShowSniperText(bool shown) {
  if (SniperText) SniperText->SetActive(shown);
}

// Switching the overlay's object off is also what LoseTimer waits for before it shows a lesson
// held back by an open aim.
void MainScript::CloseAimOverlay() {
  if (LevelUnits* units = Units(); units && units->Sniper) units->Sniper->object().SetActive(false);
  if (SniperText) SniperText->SetActive(false);
}

// Takes the camera from Units, which GameScript::Awake fills with GameCamera only when the scene
// left it empty. The two can therefore differ, and ViewTransform, SetTargetFOV and ChaseLost use
// GameCamera.
CameraForwarding* MainScript::ChaseCamera() const {
  GameScript* game = GameScript::Instance();
  return game ? game->Units.Camera.Get() : nullptr;
}

const engine::Transform* MainScript::ViewTransform() const {
  GameScript* game = GameScript::Instance();
  return game && game->GameCamera ? &game->GameCamera->transform() : nullptr;
}

void MainScript::SetTargetFOV(float fov) {
  if (GameScript* game = GameScript::Instance(); game && game->GameCamera) game->GameCamera->TargetFOV = fov;
}

// ContinueUI::NoThanks sets this flag, so it is still false while the continue offer is open.
bool MainScript::ChaseLost() const {
  GameScript* game = GameScript::Instance();
  return game && game->GameCamera && game->GameCamera->Lose;
}

void MainScript::TutorNextStep() {
  if (Tutor) Tutor->NextStep();
}

// Step 0 is the lesson not yet begun, as LoseTimer tests it; 1 is the lesson on screen.
bool MainScript::TutorTimerLoseShowing() const { return Tutor && Tutor->timerLoseStep == 1; }

void MainScript::TutorTimerLoseHide() {
  if (Tutor) Tutor->TimerLoseTutorHide();
}

void MainScript::HideTutorPrompt(bool hand, bool fade) {
  // The hand is put away by position and its object stays as it is, so showing it again takes only
  // a new position.
  if (hand && tutorHand) tutorHand->anchoredPosition = Tutor::HiddenHand;
  if (fade) ShowTutorFade(false);
}

void MainScript::ShowTutorFade(bool shown) {
  if (tutorFade) tutorFade->SetActive(shown);
  // The overlay takes over from the load cover still clearing over the first level: behind
  // it the first step's hand and button would stay half black for seconds.
  if (shown && FadeOnLoad && FadeOnLoad->IsActive) FadeOnLoad->Hide();
}

bool MainScript::InHub() const { return LevelLoader && LevelLoader->inHab; }

// Sets the amount outright, then sends a change of 0 through the bar's usual update, as
// GameScript::RestoreValues does.
void MainScript::SetEnergy(float energy) {
  if (!EnergyBar) return;
  EnergyBar->Energy = energy;
  EnergyBar->UpdateBar(0);
}

// Stores the flags only; the buttons follow at the next RestoreButtons.
void MainScript::SetLevelButtons(const std::array<bool, 4>& flags) {
  if (GameScript* game = GameScript::Instance()) game->BtnsActive = flags;
}

// Gives a point of the open roadblock window in viewport coordinates, 0 to 1 across and up the
// view. The result is empty when no window is running, there is no camera or the point is out of
// view, so callers must test it.
std::optional<glm::vec2> MainScript::RoadblockSpotInView() {
  const pursuit::BlockTimer* window = BlockTimer.Get();
  // The camera the window's taps are cast from.
  CameraForwarding* follow = ChaseCamera();
  const engine::Camera* camera = follow ? follow->Camera.Get() : nullptr;
  if (!window || !window->isGoing || !camera) return std::nullopt;
  // Halfway back from the centre towards the robber: lower on the screen behind it, still
  // within the window's reach and in the robber's way.
  glm::vec3 at = window->start_pos;
  const float back = window->spawnRadius * 0.5f;
  if (RobberCar* robber = Car::Robber.Get()) {
    glm::vec3 toRobber = robber->transform().position() - at;
    // Height is dropped so that the point moves level with the window's centre.
    toRobber.y = 0;
    // With a spawnRadius of 10 the step is 5: a robber 20 away draws the point 5 towards it, while
    // one 3 away leaves it at the centre, so it never passes the robber. The test also keeps a
    // zero vector out of normalize.
    if (glm::length(toRobber) > back) at += glm::normalize(toRobber) * back;
  }
  const glm::vec3 v = camera->WorldToViewportPoint(at);
  // The depth is tested as well, since a point behind the camera can still project to an x and y
  // within 0 to 1.
  if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return std::nullopt;
  return glm::vec2(v.x, v.y);
}

void MainScript::ShowLoseTimerHint(bool shown) {
  if (LoseTimer && LoseTimer->timerTutorText) LoseTimer->timerTutorText->SetActive(shown);
}

void MainScript::ShowSettings(bool shown) {
  if (SettingsUI) SettingsUI->object().SetActive(shown);
}

}  // namespace pursuit
