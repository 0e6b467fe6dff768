#pragma once
// An engine with a local publisher on an in-memory store, recording the events it raises
// and the frame each came in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_publisher.h"

namespace engine::testing {

class PublisherFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1 / 40.f;
  static constexpr int kPurpose = 24;
  static inline const std::string kPaid = "reward 24 local-rewarded reward 1 panzer";
  static inline const std::string kClosed = "closed local-rewarded";

  void SetUp() override {
    log::SetStderr(false);
    // A game scene first, so the publisher's overlay is not the active one.
    engine.CreateScene("Main", 0);
  }
  void TearDown() override {
    BeforePublisherGoes();
    publisher.reset();
    log::SetStderr(true);
  }
  virtual void BeforePublisherGoes() {}

  LocalPublisher& Make(AdMode mode, double adSeconds = 3) {
    publisher = std::make_unique<LocalPublisher>(engine, store.get(), LocalPublisher::Options{mode, adSeconds});
    subs.push_back(publisher->rewardReceived.Add([this](const std::string& unit, const AdReward& reward,
                                                        const AdInfo& info, int purpose) {
      events.push_back("reward " + std::to_string(purpose) + " " + unit + " " + reward.type + " " +
                       std::to_string(reward.amount) + " " + info.placement);
      frames.push_back(Time::frameCount);
    }));
    subs.push_back(publisher->rewardedClosed.Add([this](const std::string& unit, const AdInfo&) {
      events.push_back("closed " + unit);
      frames.push_back(Time::frameCount);
    }));
    return *publisher;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }

  log::MemorySink logs;
  Engine engine;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::unique_ptr<LocalPublisher> publisher;
  std::vector<Subscription> subs;
  std::vector<std::string> events;
  std::vector<int64_t> frames;  // the frame each event was raised in
};

}  // namespace engine::testing
