#pragma once
// A fresh engine per test, and a probe component that writes every hook it receives into
// one shared list, so a test can assert on the order of calls across objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"

namespace engine::test {

constexpr float kFrame = 1 / 40.f;
// A frame time that makes exactly one fixed step per frame.
constexpr float kOneFixedStep = 0.02f;

using CallLog = std::vector<std::string>;

class Probe : public Component {
 public:
  Probe(CallLog& log, std::string name) : id(std::move(name)), log_(&log) {}

  std::string id;
  // Extra work to do inside a hook, by hook name ("Update", "OnDestroy"...).
  std::map<std::string, std::function<void()>> on;

  void Record(const std::string& what) {
    log_->push_back(id + "." + what);
    if (auto it = on.find(what); it != on.end()) it->second();
  }

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  CallLog* log_;
};

// Sets a flag when destroyed: a routine local that shows its frame was torn down.
struct Guard {
  bool* destroyed;
  explicit Guard(bool& flag) : destroyed(&flag) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { *destroyed = true; }
};

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    Layers::Reset();
    Random::Seed(1);
  }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

  // An object with a probe, as a root or a child of parent.
  Probe& Make(const std::string& id, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(id, parent ? &parent->transform() : nullptr);
    return o.AddComponent<Probe>(calls, id);
  }

  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
  // The recorded calls of one probe, in order.
  CallLog Only(const std::string& prefix) const {
    CallLog out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  CallLog calls;  // outlives the engine, whose probes write into it
  Engine engine;  // its constructor resets Time
};

}  // namespace engine::test
