/*
 * Checks how an event and the subscriptions it hands out end each other: a handler stays
 * registered only while its Subscription lives. Handlers append to local lists or bump counters,
 * so the tests can assert which ran and in what order. The harder cases cancel, subscribe or
 * destroy the event in the middle of a raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace engine {
namespace {

TEST(EventTest, SubscriptionsUnsubscribeWhenDestroyed) {
  Event<int> e;
  std::vector<std::pair<char, int>> got;
  Subscription a = e.Add([&](int v) { got.emplace_back('a', v); });
  {
    Subscription b = e.Add([&](int v) { got.emplace_back('b', v); });
    e.Invoke(1);
  }
  e.Invoke(2);
  // The registration travels with the move: 'a' still receives 3 through moved.
  Subscription moved = std::move(a);
  EXPECT_FALSE(a.Active());
  e.Invoke(3);
  moved = Subscription();  // assigning over a subscription ends it
  e.Invoke(4);
  EXPECT_EQ(got, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}, {'a', 2}, {'a', 3}}));
  EXPECT_FALSE(e.HasHandlers());
}

TEST(EventTest, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
  Event<> e;
  std::vector<std::string> got;
  Subscription first, second, third, added;
  first = e.Add([&] {
    got.push_back("first");
    first.Cancel();   // itself
    second.Cancel();  // one not yet called in this raise
    // Added during the first raise, this handler is first called in the second, after third.
    added = e.Add([&] { got.push_back("added"); });
  });
  second = e.Add([&] { got.push_back("second"); });
  third = e.Add([&] { got.push_back("third"); });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third", "third", "added"}));
  EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(EventTest, EventMayDieBeforeItsSubscriptionsAndWhileRaised) {
  Subscription outlived;
  {
    Event<> e;
    outlived = e.Add([] {});
  }
  // The event is already gone, so Cancel must not depend on it.
  outlived.Cancel();
  EXPECT_FALSE(outlived.Active());

  // A handler that destroys the event's owner: the raise finishes with the handlers it
  // started with.
  auto owned = std::make_unique<Event<>>();
  int later = 0;
  Subscription killer = owned->Add([&] { owned.reset(); });
  Subscription next = owned->Add([&] { ++later; });
  owned->Invoke();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace engine
