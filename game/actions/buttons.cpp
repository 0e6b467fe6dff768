/*
 * Turns action bar presses into units and effects. ButtonClick checks the press and branches by
 * slot: police cars go through GetSpawnPos and SpawnCop, shooting through ShootingAction,
 * roadblocks to the BlockTimer window, and the tank to a rewarded advertisement. The tank itself
 * arrives later, when the reward callback set up in Start calls SpawnCop. Energy is taken through
 * Spend, and units that are reused between presses are kept in the level's LevelUnits.
 */
#include "game/actions/buttons.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/helicopter.h"
#include "game/actions/player_actions_collection.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/audio/sound_manager.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "game/util/haptics.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

PlayerAction* Buttons::ActiveAction(int type) const {
  PlayerActionsCollection* catalogue = actionBar ? actionBar->Catalogue() : nullptr;
  return catalogue ? catalogue->GetActiveAction(type) : nullptr;
}

bool Buttons::TutorialRunning() const { return tutorial && tutorial->TutorialRunning(); }

void Buttons::Spend(const PlayerAction& action) {
  // UpdateEnergy takes a change, so the price goes in negated.
  if (energy) energy->UpdateEnergy(-static_cast<float>(action.Price));
}

void Buttons::Start() {
  // Both subscriptions are held in members, since their callbacks capture this and work on its
  // state.
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        // Other rewards come through the same event and must not bring a tank.
        if (type != AdRewardType::panzer) return;
        engine::Time::timeScale = 1;
        SpawnCop(ActionSlot::Tank, GetSpawnPos());
      });
  closed_ = SubscribeRewardedClosed([this](const std::string&, const engine::AdInfo&) {
    engine::Time::timeScale = 1;
    // Skipped, the tank's advertisement brings no car, whose spawning would give the police
    // button back.
    if (std::exchange(tankAdShown_, false) && actionBar) actionBar->RestoreButtons(0);
  });
}

void Buttons::ButtonClick(int button) {
  if (!actionBar || button < 0 || button >= ActionSlot::Count) return;
  PlayerAction* action = ActiveAction(button);
  RobberCar* robber = Car::Robber.Get();
  // All conditions are checked before any branch spends energy or advances the tutorial, so a
  // refused press has no effect.
  if (!action || !action->Enable() || !actionBar->BtnIsActive(button) || !robber || robber->Health <= 0) return;
  switch (button) {
    case ActionSlot::PoliceCar:
      // With a limit of 4, a press while 4 cars are counted stops here, before anything is
      // charged.
      if (copCount[0] >= maxCop[0]) return;
      actionBar->RestoreButtons(0);
      actionBar->BtnSetActive(0, false, false);
      // Only this press completes the tutorial's police step, not a car that comes otherwise.
      if (TutorialRunning()) tutorial->TutorNextStep();
      SpawnCop(ActionSlot::PoliceCar, GetSpawnPos());
      break;
    case ActionSlot::Shooting:
      ShootingAction(*action);
      break;
    case ActionSlot::Roadblock:
      if (TutorialRunning()) {
        tutorial->TutorNextStep();
        tutorial->HideTutorPrompt(false, true);
      }
      Spend(*action);
      // The energy is already spent when the window opens. Its TimerOut gives the buttons back.
      if (BlockTimer* window = supportUnits ? supportUnits->BlockWindow() : nullptr) window->StartTimer();
      actionBar->DisableButtons();
      break;
    case ActionSlot::Tank: {
      // The chase pauses behind the advertisement; no energy is charged for the tank. A request
      // refused, with none to show, leaves the bar as it was.
      const bool shown = IsRewardedReady();
      // Time stops before the request, so a callback that sets it to 1 during the call is not
      // overwritten afterwards.
      if (shown) engine::Time::timeScale = 0;
      if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(AdRewardType::panzer);
      if (!shown) return;
      actionBar->RestoreButtons(0);
      actionBar->RestoreButtons(1);
      actionBar->BtnSetActive(0, false, false);
      tankAdShown_ = true;
      break;
    }
  }
}

void Buttons::ShootingAction(PlayerAction& action) {
  LevelUnits* units = supportUnits ? supportUnits->Units() : nullptr;
  // A nonzero Type.y selects the rocket, but only for actions that are not summoned.
  const bool rocket = action.ActionType != ActionType::Summon && action.Type.y != 0;
  // The button shows the last rocket not ready yet: a press costs nothing.
  if (rocket && units && units->Rocket && !units->Rocket->Ready()) return;
  if (TutorialRunning()) {
    engine::Time::timeScale = 1;
    tutorial->HideTutorPrompt(true, true);
  }
  Spend(action);
  if (action.ActionType == ActionType::Summon) {
    // A summoned helicopter works by itself, so this path returns without opening the sniper view
    // or disabling the buttons.
    StartHelicopter(action);
    return;
  }
  engine::log::Info("RRR: No Summon");
  if (!units) return;
  if (rocket) {
    // The rocket is created on first use and kept in units, so later presses reuse it and the
    // Ready check above has something to ask.
    if (!units->Rocket) {
      engine::log::Info("RRR: Instantiate");
      if (action.Template) units->Rocket = engine::Instantiate(*action.Template).GetComponent<Rocket>();
    }
    if (!units->Rocket) return;
  }
  engine::log::Info("RRR: SetActiveSniper");
  if (Sniper* sniper = units->Sniper.Get()) sniper->SetActiveSniper(true, rocket ? ShootMode::Rocket : ShootMode::Sniper);
  if (actionBar) actionBar->DisableButtons();
}

void Buttons::StartHelicopter(PlayerAction& action) {
  LevelUnits* units = supportUnits ? supportUnits->Units() : nullptr;
  if (!units) return;
  // One helicopter serves the level: it is created once, and each later press only sends it out
  // again through CallOn.
  if (!units->Helicopter && action.Template) {
    RobberCar* robber = Car::Robber.Get();
    glm::vec3 at = robber ? robber->transform().position() : glm::vec3(0.0f);
    units->Helicopter = engine::Instantiate(*action.Template, at, glm::quat(1, 0, 0, 0)).GetComponent<Helicopter>();
  }
  if (Helicopter* helicopter = units->Helicopter.Get()) helicopter->CallOn();
}

void Buttons::SpawnTank() {
  Haptics::Light();
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(AdRewardType::panzer);
}

engine::Routine Buttons::Restore12() {
  co_await engine::WaitSeconds(diactiveTime12WhenPressed);
  if (actionBar) {
    actionBar->RestoreButtons(0);
    actionBar->RestoreButtons(1);
  }
}

glm::vec3 Buttons::GetSpawnPos() const {
  RobberCar* robber = Car::Robber.Get();
  if (!robber) return glm::vec3(0.0f);
  const engine::Transform& t = robber->transform();
  glm::vec3 P = t.position(), F = t.forward(), R = t.right();
  const float d = distStep;
  // x counts along the robber's forward and y along its right. With distStep 3 the spots lie 4.5
  // behind, in the middle, then 3 right, then 3 left, followed by the same three 7.5 behind. The
  // order is the preference, as the first free one wins.
  const glm::vec2 grid[6] = {{-1.5f * d, 0}, {-1.5f * d, d}, {-1.5f * d, -d},
                             {-2.5f * d, 0}, {-2.5f * d, d}, {-2.5f * d, -d}};
  constexpr uint32_t ground = GameLayers::GroundAndRoad;
  constexpr uint32_t cars = GameLayers::Mask(GameLayers::Car);
  glm::vec3 spawn;
  // A spot is free when there is road or ground within 10 below it and no car within
  // spawnCheckRadius of that point. spawn is written only on success, 1 above the surface, so it
  // must not be read after a false result.
  auto free = [&](glm::vec3 origin) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, {0, -1, 0}, hit, 10, ground)) return false;
    if (engine::Physics::CheckSphere(hit.point, spawnCheckRadius, cars)) return false;
    spawn = hit.point + glm::vec3(0, 1, 0);
    return true;
  };
  // Two more tries follow the grid, 10.5 and 13.5 behind at distStep 3.
  for (glm::vec2 g : grid)
    if (free(P + F * g.x + R * g.y)) return spawn;
  // The grid full (cars called together stand in it until they catch up): further back on
  // the robber's line, where a car does not land on another.
  for (float back : {3.5f, 4.5f})
    if (free(P - F * (back * d))) return spawn;
  // Nothing free: straight behind the robber, 2.5 steps back, at its height.
  return P + F * (-2.5f * d);
}

void Buttons::SpawnCop(int cop, glm::vec3 spawnPos) {
  RobberCar* robber = Car::Robber.Get();
  if (!actionBar || !robber) return;
  if (tutorial && tutorial->TutorTimerLoseShowing()) tutorial->TutorTimerLoseHide();
  PlayerAction* action = ActiveAction(cop);
  if (!action) return;
  // The tank has been paid for by watching the advertisement.
  if (cop != ActionSlot::Tank) Spend(*action);
  actionBar->RestoreButtons(-1);
  if (!action->Template) {
    engine::log::Warning("no template for " + action->ToString());
    return;
  }
  engine::SceneObject& car = engine::Instantiate(*action->Template, spawnPos, robber->transform().rotation());
  if (PoliceCar* police = car.GetComponent<PoliceCar>()) {
    // The car starts at the robber's present speed, so a moving robber does not leave it standing;
    // without a body to read, it starts at 0.
    police->startVel = robber->rb ? glm::length(robber->rb->velocity()) : 0;
    police->CountIn();
  }
  if (puffEffect) engine::Instantiate(*puffEffect, &car.transform());
  Haptics::Light();
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::POLICE_CAR);
}

void Buttons::UpdateCopCounts() {
  // Bounded by both sizes, because the label list is filled from outside and may be shorter or
  // longer than the two counters.
  for (size_t j = 0; j < copCountsText.size() && j < copCount.size(); ++j) {
    engine::Text* label = copCountsText[j].Get();
    if (!label) continue;
    // The tank counts against the limit and neither it nor the continue offer's three cars is
    // held to it, so more cars than the limit may be out: the counter then reads full, as the
    // button acts, never 5/4.
    label->text = std::to_string(std::min(copCount[j], std::max(maxCop[j], 0))) + "/" + std::to_string(maxCop[j]);
    // x feeds green and blue: 1 gives white while there is room, 0 gives red at the limit. The
    // label's own alpha is kept.
    float x = copCount[j] < maxCop[j] ? 1.0f : 0.0f;
    label->color = {1, x, x, label->color.a};
  }
}

}  // namespace pursuit
