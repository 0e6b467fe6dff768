// The frame order with the systems the game runs on, wired as the host wires them: the audio
// clock, scene loads, the publisher's deliveries, the pointer and the UI, physics and its
// contacts, routines and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/host/game_host.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace pursuit {
namespace {

using CallLog = std::vector<std::string>;
constexpr float kFrame = 1.0f / 40;

// Endless coroutine that waits before it logs, so the frame whose Start launches it gets no
// "routine" entry; the first one comes in the following frame, between Update and LateUpdate.
engine::Routine Ticks(CallLog& calls) {
  for (;;) {
    co_await engine::NextFrame();
    calls.push_back("routine");
  }
}

// Writes the name of each engine callback into a log it holds by reference. The test declares that
// log before the host, so it outlives the probes the host's scene owns.
class HostProbe : public engine::Component {
 public:
  explicit HostProbe(CallLog& calls) : calls_(calls) {}
  void Awake() override { calls_.push_back("Awake"); }
  void Start() override {
    calls_.push_back("Start");
    StartRoutine(Ticks(calls_));
  }
  void FixedUpdate() override { calls_.push_back("FixedUpdate"); }
  void Update() override { calls_.push_back("Update"); }
  void LateUpdate() override { calls_.push_back("LateUpdate"); }
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const engine::PointerEvent&) override { calls_.push_back("OnPointerDown"); }

 private:
  CallLog& calls_;
};

// Logs the name of the object that enters, so the expected entry shows that it was the walker's
// body that met the trigger.
class TriggerProbe : public engine::Component {
 public:
  explicit TriggerProbe(CallLog& calls) : calls_(calls) {}
  void OnTriggerEnter(engine::Collider& other) override { calls_.push_back("OnTriggerEnter " + other.object().name); }

 private:
  CallLog& calls_;
};

TEST(HostFrameOrder, EverySystemWorksAtItsStepOfTheFrame) {
  engine::Layers::Reset();
  engine::log::SetStderr(false);
  CallLog calls;
  GameOptions options;
  options.ads = engine::AdMode::Instant;
  GameHost host(options);
  engine::Engine& e = host.engine();
  constexpr int kProbeScene = 50;
  // This builder runs inside the first frame, not during the LoadScene call: its entry is expected
  // after "frame 1".
  host.scenes().Register(kProbeScene, "Probe", [&](engine::Scene&) {
    // A frame lasts 25 ms, so a clock that advanced only after scene loads would miss the
    // one-millisecond tolerance and log the other text.
    bool clockMoved = std::abs(host.audio().dspTime() - engine::Time::unscaledTime) < 1e-3;
    calls.push_back(clockMoved ? "build, the audio clock at this frame" : "build, the audio clock behind");
    // A full-screen widget that takes the press, and a body inside a trigger.
    engine::SceneObject& canvas = e.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& panel = e.CreateObject("panel", &canvas.transform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its parent, so the
    // press at 540, 960 lands on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    panel.AddComponent<engine::Image>();
    panel.AddComponent<HostProbe>(calls);
    engine::SceneObject& gate = e.CreateObject("gate");
    gate.AddComponent<engine::BoxCollider>().SetTrigger(true);
    gate.AddComponent<TriggerProbe>(calls);
    engine::SceneObject& walker = e.CreateObject("walker");
    // Neither gate nor walker is given a position, so they overlap from the start and the first
    // physics step reports the contact. A kinematic body is not pulled away by gravity.
    walker.AddComponent<engine::Rigidbody>().SetKinematic(true);
    walker.AddComponent<engine::SphereCollider>();
  });
  bool loaded = false;
  engine::Subscription onLoaded = host.scenes().sceneLoaded.Add([&](engine::Scene&, engine::LoadSceneMode) {
    loaded = true;
    calls.push_back("loaded");
  });
  // The flag set by the load handler turns the order of the two events into text, so a delivery
  // that came too early is named in the failure.
  engine::Subscription onReward = host.publisher().rewardReceived.Add(
      [&](const std::string&, const engine::AdReward&, const engine::AdInfo&, int) {
        calls.push_back(loaded ? "reward, after the load" : "reward, before the load");
      });
  engine::Subscription onDraw = e.OnStep(engine::FrameStep::Draw, [&] { calls.push_back("draw"); });

  // The load, the reward and the press are all requested before any frame runs; their order in the
  // log therefore comes from the frame's own steps.
  host.scenes().LoadScene(kProbeScene, engine::LoadSceneMode::Single);
  host.publisher().ShowRewarded(1, "probe");
  host.pointer().Press({540, 960});
  calls.push_back("frame 1");
  host.Frame(kFrame);
  calls.push_back("frame 2");
  host.Frame(kFrame);
  // The whole log is compared, so an extra or repeated call fails as well as a missing one. In
  // frame 2 neither the press nor the trigger entry recurs, and FixedUpdate, absent from frame 1,
  // runs exactly once.
  EXPECT_EQ(calls, (CallLog{
                       "frame 1",
                       "build, the audio clock at this frame", "Awake", "loaded",
                       "reward, after the load",
                       "OnPointerDown",
                       // the fixed step: nothing has started, then physics and its contacts
                       "OnTriggerEnter walker",
                       "Start", "Update", "LateUpdate", "draw",
                       "frame 2",
                       "FixedUpdate", "Update", "routine", "LateUpdate", "draw",
                   }));
  engine::log::SetStderr(true);
}

}  // namespace
}  // namespace pursuit
