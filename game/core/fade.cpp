/*
 * Fades the images and labels below this object by writing alpha into their colours, one step per
 * wait, from routines. Awake gathers the set, and the first live image in it decides for the whole
 * cover when a fade is over. StartFadeIn and StartFadeOut stop the running routine before starting
 * their own, so two fades never pull the alpha in opposite directions.
 */
#include "game/core/fade.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/util/color_ext.h"

namespace pursuit {

void Fade::Awake() {
  Images.clear();
  Text.clear();
  for (engine::Image* i : object().GetComponentsInChildren<engine::Image>()) Images.emplace_back(i);
  for (engine::Text* t : object().GetComponentsInChildren<engine::Text>()) Text.emplace_back(t);
}

// A cover without images has nothing to judge the fade by: treat it as already there.
float Fade::CoverAlpha() const {
  for (const auto& i : Images)
    if (i) return i->color.a;
  // A negative value fails the loop tests of both routines; 0 would keep FadeIn looping without
  // end.
  return -1;
}

void Fade::SetAlpha(float a) {
  for (auto& i : Images)
    if (i) i->color = SetAlfa(i->color, a);
  for (auto& t : Text)
    if (t) t->color = SetAlfa(t->color, a);
}

// Kept within 0..1, so a fade ends exactly opaque or exactly clear.
void Fade::AddAlpha(float delta) {
  for (auto& i : Images)
    if (i) i->color = SetAlfa(i->color, std::clamp(i->color.a + delta, 0.0f, 1.0f));
  for (auto& t : Text)
    if (t) t->color = SetAlfa(t->color, std::clamp(t->color.a + delta, 0.0f, 1.0f));
}

// With Step at 0.004, a wait of 0.025 s changes the alpha by 0.004 and one of 0.05 s by 0.008, so
// a full fade takes about 6.25 seconds.
float Fade::StepFor(double seconds) const { return Step * static_cast<float>(seconds / StepFrame); }

void Fade::ShowBlack() {
  BaseUI::Show();
  StopAllRoutines();
  SetAlpha(1);
}

void Fade::StartFadeOut() {
  BaseUI::Show();
  StopAllRoutines();
  StartRoutine(FadeOut());
}

void Fade::StartFadeIn(bool AndOut) {
  BaseUI::Show();
  StopAllRoutines();
  StartRoutine(FadeIn(AndOut));
}

void Fade::Show() {
  BaseUI::Show();
  SetAlpha(1);
  if (fadeIn) StartFadeIn(fadeOut);
  else if (fadeOut) StartFadeOut();
}

void Fade::ShowMessage(const std::vector<std::string>& messages) {
  // A cover already up keeps its texts and its running fade.
  if (IsActive) return;
  Show();
  // Messages pair with labels by index; an empty one leaves its label's text alone, and those
  // beyond the last label are dropped.
  for (size_t i = 0; i < messages.size() && i < Text.size(); ++i)
    if (!messages[i].empty() && Text[i]) Text[i]->text = messages[i];
}

void Fade::Hide() { BaseUI::Hide(); }

engine::Routine Fade::FadeIn(bool AndOut) {
  SetAlpha(0);
  while (CoverAlpha() < 1 && CoverAlpha() >= 0) {
    const double from = engine::Time::time;
    co_await engine::WaitSeconds(StepTimer);
    AddAlpha(StepFor(engine::Time::time - from));
  }
  // Without the way out the panel stays up and opaque until another call changes it.
  if (!AndOut) co_return;
  if (WaitTimer > 0) co_await engine::WaitSeconds(WaitTimer);
  while (CoverAlpha() > 0) {
    const double from = engine::Time::time;
    co_await engine::WaitSeconds(StepTimer);
    AddAlpha(-StepFor(engine::Time::time - from));
  }
  Hide();
}

// Real time: the first level freezes the chase for its tutorial while the cover still fades.
engine::Routine Fade::FadeOut() {
  SetAlpha(1);
  if (WaitTimer > 0) co_await engine::WaitRealSeconds(WaitTimer);
  while (CoverAlpha() > 0) {
    const double from = engine::Time::unscaledTime;
    co_await engine::WaitRealSeconds(StepTimer);
    AddAlpha(-StepFor(engine::Time::unscaledTime - from));
  }
  Hide();
}

}  // namespace pursuit
