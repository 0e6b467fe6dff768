#pragma once
// The main scene's touch input, settings corner and tutorial (overlay, hand, hint).
#include "engine/core/scene.h"

namespace pursuit {
class MainScript;
}

namespace pursuit::content {

// The darkening overlay: built on the main canvas before the action bar, so it dims the
// street and leaves the buttons bright.
void BuildTutorOverlay(engine::SceneObject& canvas, MainScript& main);
// The gestures, the settings corner and the tutor with its hand, over everything but the cover.
void BuildTouchAndTutorial(engine::Scene& scene, MainScript& main);
// Presses on the main scene's panels and on the action bar are no gestures (a hold there
// would fold the settings row under the finger). Once every panel is built.
void RestrictGestures(MainScript& main);

}  // namespace pursuit::content
