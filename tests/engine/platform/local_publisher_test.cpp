/*
 * Drives a local advertisement publisher frame by frame and checks what it pays, when it pays, and
 * what it records. The fixture builds the publisher in a chosen mode, steps frames of 0.025 s, and
 * collects raised events and log lines for the tests to compare. A request or a close only queues
 * its outcome; handlers run in a later frame, so expectations come in pairs, before and after a
 * frame step. The report tests read rows back from the SQLite store and match them against the
 * log, and the last test covers mode names alone.
 */
#include "engine/platform/local_publisher.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/engine/platform/publisher_fixture.h"

namespace engine {
namespace {

using LocalPublisherTest = testing::PublisherFixture;

TEST_F(LocalPublisherTest, InstantPaysAtTheNextFrameRewardFirstNeverInsideTheRequest) {
  LocalPublisher& p = Make(AdMode::Instant);
  Frames(2);
  EXPECT_TRUE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  p.ShowRewarded(7, "");
  EXPECT_TRUE(events.empty()) << "nothing inside the request";
  EXPECT_FALSE(p.IsShowing()) << "nothing shows in instant mode";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed, "reward 7 local-rewarded reward 1 7", kClosed}));
  // Two frames ran before the requests, so all four events must carry frame number 3. Requests are
  // served in order, with each reward ahead of its own close.
  EXPECT_EQ(frames, std::vector<int64_t>(4, 3)) << "all inside the next frame";
  Frames(3);
  EXPECT_EQ(events.size(), 4u) << "each once";
}

TEST_F(LocalPublisherTest, ARequestFromAHandlerWaitsForTheNextFrame) {
  LocalPublisher& p = Make(AdMode::Instant);
  int rewards = 0;
  subs.push_back(p.rewardReceived.Add([&](const std::string&, const AdReward&, const AdInfo&, int) {
    // Asks again from inside the reward handler for the first two rewards only. If such requests
    // were served in the same frame, the count would jump straight to 3 instead of rising by one
    // per frame.
    if (++rewards < 3) p.ShowRewarded(kPurpose, "panzer");
  }));
  p.ShowRewarded(kPurpose, "panzer");
  Frames(1);
  EXPECT_EQ(rewards, 1);
  Frames(1);
  EXPECT_EQ(rewards, 2);
  Frames(5);
  EXPECT_EQ(rewards, 3);
}

// Without an overlay (headless) the advertisement still runs its countdown, and Close decides.
TEST_F(LocalPublisherTest, TheCountdownRunsInRealTimeAndDecidesWhatClosingPays) {
  LocalPublisher& p = Make(AdMode::Ready);
  Frames(1);
  Time::timeScale = 0;  // the game froze itself; the advertisement still runs
  p.ShowRewarded(kPurpose, "panzer");
  ASSERT_TRUE(p.IsShowing());
  EXPECT_FALSE(p.IsRewardedReady()) << "one at a time";
  EXPECT_EQ(p.CountdownSeconds(), 3);
  Frames(119);  // 2.975 s
  EXPECT_FALSE(p.CountdownOver());
  EXPECT_NEAR(p.SecondsLeft(), 0.025, 1e-4);
  // Whole seconds round up: 0.025 s left still reads 1, and 0 appears only once the countdown is
  // over.
  EXPECT_EQ(p.CountdownSeconds(), 1);
  Frames(1);  // 3 s
  EXPECT_TRUE(p.CountdownOver());
  EXPECT_EQ(p.CountdownSeconds(), 0);
  EXPECT_TRUE(events.empty());

  p.Close();
  EXPECT_FALSE(p.IsShowing());
  EXPECT_TRUE(events.empty()) << "not inside the close";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed}));
  EXPECT_EQ(Time::timeScale, 0) << "the time scale is the game's";
  EXPECT_TRUE(p.IsRewardedReady());

  // Closed early: no reward, and the next countdown starts afresh.
  p.ShowRewarded(kPurpose, "panzer");
  // 60 frames are 1.5 s, half of the countdown, so closing adds a close event without a reward.
  Frames(60);
  p.Close();
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed, kClosed}));
  p.ShowInterstitial();
  // The 1.5 s already spent on the previous advertisement must not count here; this one needs its
  // own 120 frames.
  EXPECT_FALSE(p.CountdownOver());
  Frames(120);
  p.Close();
  Frames(1);
  EXPECT_EQ(events.size(), 3u) << "an interstitial raises no events";
}

TEST_F(LocalPublisherTest, NeverModeFillsNothing) {
  LocalPublisher& p = Make(AdMode::Never);
  Frames(1);
  EXPECT_FALSE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  p.ShowInterstitial();
  p.ShowBanner();
  // 200 frames are 5 s, longer than a full countdown, so a late event would show up too.
  Frames(200);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_FALSE(p.BannerShown());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs.Contains("no rewarded advertisement ready for panzer"));
}

TEST_F(LocalPublisherTest, SlowModeIsNotReadyForTenRealSecondsAfterEachLevelStarts) {
  LocalPublisher& p = Make(AdMode::Slow);
  Frames(1);
  EXPECT_TRUE(p.IsRewardedReady()) << "no level has started yet";

  p.ReportLevelStart("1", true, "", "race");
  Frames(1);
  Time::timeScale = 0;  // real time counts
  EXPECT_FALSE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  EXPECT_FALSE(p.IsShowing());
  p.ReportLevelFinished("1", 1, "", "", "race");  // only a start restarts the wait
  // With the frame stepped before the freeze this makes 399 frames, or 9.975 s; the next one
  // reaches 10 s.
  Frames(398);
  EXPECT_FALSE(p.IsRewardedReady());
  Frames(1);
  EXPECT_TRUE(p.IsRewardedReady());

  p.ReportLevelStart("2", true, "", "race");
  EXPECT_FALSE(p.IsRewardedReady()) << "each level start starts it again";
}

TEST_F(LocalPublisherTest, ReportsLandInTheTableInOrderAndInTheLog) {
  LocalPublisher& p = Make(AdMode::Instant);
  p.ReportLevelStart("1", true, "", "race");
  p.ReportLevelFinished("5", 2, "", "", "race");
  p.ReportAdOffer("panzer");
  p.ReportConsumable("Money");
  p.ReportUpgrade("MoneyBoost", 3, 1);
  p.ReportUnlock("Cop_1", 2);
  p.ReportConsumable("quote \" and \\ and \xff");  // escaped, and a bad byte does not throw

  // Arguments are stored as a compact JSON array in parameter order, with empty strings kept and
  // numbers and booleans unquoted. The invalid byte 0xff comes back as U+FFFD, which is ef bf bd
  // in UTF-8.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"level_start", R"(["1",true,"","race"])"},
      {"level_finished", R"(["5",2,"","","race"])"},
      {"ad_offer", R"(["panzer"])"},
      {"consumable", R"(["Money"])"},
      {"upgrade", R"(["MoneyBoost",3,1])"},
      {"unlock", R"(["Cop_1",2])"},
      {"consumable", "[\"quote \\\" and \\\\ and \xef\xbf\xbd\"]"},
  };
  // Starts as the opposite of the expected result, so the check passes only if the read really
  // sets it.
  bool complete = false;
  std::vector<StoredReport> rows = ReadReports(*store, &complete);
  EXPECT_TRUE(complete);
  ASSERT_EQ(rows.size(), expected.size());
  const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, expected[i].first) << i;
    EXPECT_EQ(rows[i].args, expected[i].second) << i;
    EXPECT_TRUE(std::regex_match(rows[i].time, utc)) << rows[i].time;
    EXPECT_TRUE(logs.Contains("report " + expected[i].first + " " + expected[i].second)) << i;
  }
  // The fixed-width UTC format makes string order equal time order. Equality is allowed because
  // reports can share a millisecond.
  EXPECT_LE(rows.front().time, rows.back().time);
}

TEST_F(LocalPublisherTest, AReportThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  LocalPublisher& p = Make(AdMode::Instant);
  // Dropping the table makes the insert and the later read fail while the connection itself stays
  // open.
  ASSERT_EQ(sqlite3_exec(store->Handle(), "DROP TABLE reports", nullptr, nullptr, nullptr), SQLITE_OK);
  p.ReportAdOffer("panzer");
  EXPECT_TRUE(logs.Contains("cannot save the report ad_offer"));
  EXPECT_TRUE(logs.Contains("report ad_offer [\"panzer\"]"));
  bool complete = true;
  EXPECT_TRUE(ReadReports(*store, &complete).empty());
  EXPECT_FALSE(complete) << "a failed read is not an empty list";
  EXPECT_TRUE(logs.Contains("cannot read the reports"));

  // A null store is accepted: reports then go to the log only.
  LocalPublisher noStore(engine, nullptr, {});
  noStore.ReportConsumable("Money");
  EXPECT_TRUE(logs.Contains("report consumable [\"Money\"]"));
}

TEST(AdModeTest, NamesReadBack) {
  for (AdMode m : {AdMode::Ready, AdMode::Never, AdMode::Slow, AdMode::Instant}) EXPECT_EQ(ParseAdMode(Name(m)), m);
  // Unknown and empty names give no value rather than falling back to some mode, so the caller has
  // to choose the default.
  EXPECT_EQ(ParseAdMode("sometimes"), std::nullopt);
  EXPECT_EQ(ParseAdMode(""), std::nullopt);
}

}  // namespace
}  // namespace engine
