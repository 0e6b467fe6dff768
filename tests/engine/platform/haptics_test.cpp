/*
 * Checks that taps are counted per strength and handed to the installed player, that the switch
 * stops both, and that counting needs no player. Haptics keeps its state in statics, so the
 * fixture resets it before and after each test; otherwise counts would leak between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/haptics.h"

namespace engine {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Haptics::Reset(); }
  void TearDown() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, TapsAreCountedByStrengthAndPlayedOnTheDevice) {
  std::vector<Haptics::Strength> played;
  Haptics::SetPlayer([&](Haptics::Strength s) { played.push_back(s); });
  Haptics::Tap();
  Haptics::Tap(Haptics::Strength::Medium);
  Haptics::Tap(Haptics::Strength::Light);
  EXPECT_EQ(Haptics::taps(), 3);
  // The call without an argument counts as Light, so it and the explicit Light tap make two.
  EXPECT_EQ(Haptics::taps(Haptics::Strength::Light), 2);
  EXPECT_EQ(Haptics::taps(Haptics::Strength::Medium), 1);
  EXPECT_EQ(played, (std::vector{Haptics::Strength::Light, Haptics::Strength::Medium, Haptics::Strength::Light}));
}

TEST_F(HapticsTest, TheSwitchSilencesTapsUntilTurnedBackOn) {
  int played = 0;
  Haptics::SetPlayer([&](Haptics::Strength) { ++played; });
  Haptics::SetEnabled(false);
  Haptics::Tap();
  // A tap made while switched off is dropped for good: the count is 1 after the next one, not 2.
  EXPECT_EQ(Haptics::taps(), 0);
  EXPECT_EQ(played, 0);
  Haptics::SetEnabled(true);
  Haptics::Tap();
  EXPECT_EQ(Haptics::taps(), 1);
  EXPECT_EQ(played, 1);
}

TEST_F(HapticsTest, WithoutADeviceTapsAreStillCounted) {
  Haptics::Tap();
  EXPECT_EQ(Haptics::taps(), 1);
}

}  // namespace
}  // namespace engine
