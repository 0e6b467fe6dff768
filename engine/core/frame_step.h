#pragma once
#include <cstddef>

namespace engine {

// The places in a frame where the engine's systems do their work, in the order they run.
// Each system hooks into its own step, so the order is stated here and not by who
// subscribed first. Several hooks on one step run in the order they were added.
enum class FrameStep {
  AudioClock,       // the audio clock advances to this frame, so Update reads its time
  SceneLoads,       // pending unloads and loads finish: build, Awake/OnEnable, loaded event
  PublisherQueue,   // the publisher's main-thread deliveries: rewards, closed panels
  PointerSample,    // the pointer takes what its driver queued since the last frame
  PointerDispatch,  // the frame's pointer events go to widgets and colliders
  PhysicsStep,      // in each fixed step after FixedUpdate: the world steps, then contacts
  Draw,             // the window draws
};
inline constexpr size_t kFrameStepCount = static_cast<size_t>(FrameStep::Draw) + 1;

const char* Name(FrameStep step);

}  // namespace engine
