#pragma once
// The desktop stand-in for the publisher SDK. An advertisement runs adSeconds of real time
// before it may be closed with its reward; an AdOverlay shows it as a full-screen panel.
// Analytics reports go into the reports table of the store and into the log.
//
// Queued events (reward, then closed) are delivered in the engine's load phase, right after
// the scene loads of that frame have finished and before input is sampled. So a reward is
// never raised inside the request or the click that caused it, but at the start of the next
// frame. The overlay's countdown is refreshed there too, from the unscaled clock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/publisher_sdk.h"

namespace engine {

class AdOverlay;
class Engine;
class KeyValueStore;

// ready: every request fills. never: nothing ever fills. slow: nothing fills during the
// first 10 real seconds after each level start (the game's level-start report).
// instant: rewarded ads pay at the next delivery point without a panel (tests, the bot).
enum class AdMode { Ready, Never, Slow, Instant };
std::string_view Name(AdMode mode);
std::optional<AdMode> ParseAdMode(std::string_view text);

// One row of the reports table: UTC ISO-8601 time, kind, JSON array of arguments.
struct StoredReport {
  std::string time;
  std::string kind;
  std::string args;
};
// Every report in the order written; what cannot be read is logged and left out, and then
// complete (if given) is false.
std::vector<StoredReport> ReadReports(const KeyValueStore& store, bool* complete = nullptr);

class LocalPublisher final : public PublisherSdk {
 public:
  struct Options {
    AdMode mode = AdMode::Ready;
    double adSeconds = 3;  // real seconds before an advertisement may be closed with its reward
  };
  static constexpr double SlowSeconds = 10;

  // store: for reports (may be null, then reports are only logged). It and the engine must
  // outlive the publisher.
  LocalPublisher(Engine& engine, KeyValueStore* store, Options options);
  ~LocalPublisher() override;

  // What shows the advertisements, or null; it must stay alive until it is replaced here.
  void SetOverlay(AdOverlay* overlay) { overlay_ = overlay; }

  void ShowInterstitial() override;
  void ShowRewarded(int purpose, std::string_view purposeName) override;
  void ShowBanner() override;
  bool IsRewardedReady() const override;

  void ReportLevelStart(std::string_view levelId, bool measuring, std::string_view skin,
                        std::string_view gameType) override;
  void ReportLevelFinished(std::string_view levelId, int result, std::string_view reason,
                           std::string_view enemy, std::string_view gameType) override;
  void ReportAdOffer(std::string_view purpose) override;
  void ReportConsumable(std::string_view consumableId) override;
  void ReportUpgrade(std::string_view contentId, int level, int condition) override;
  void ReportUnlock(std::string_view contentId, int condition) override;

  const Options& options() const { return options_; }

  // What shows, for the overlay, the bot and tests.
  bool IsShowing() const { return showing_ != Showing::None; }
  bool CountdownOver() const;
  double SecondsLeft() const;  // of the countdown; 0 when over or nothing shows
  int CountdownSeconds() const;  // the whole seconds a countdown shows: SecondsLeft rounded up
  // What the close control does: during the countdown it skips (no reward), after it closes
  // with the reward.
  void Close();
  bool BannerShown() const;  // requested, filled, and the overlay's banner not removed since

  static constexpr const char* RewardedUnit = "local-rewarded";
  static constexpr const char* InterstitialUnit = "local-interstitial";
  static constexpr const char* BannerUnit = "local-banner";

 private:
  enum class Showing { None, Interstitial, Rewarded };
  struct Ending {  // a rewarded advertisement that ended; raised at the next delivery point
    int purpose;
    bool paid;
    AdInfo info;
  };

  bool ModeFills() const;  // the mode would fill a request now
  bool Fills() const;      // and no advertisement shows
  void Show(Showing kind, int purpose, std::string_view what);
  void Finish(bool paid);
  void OnLoadPhase();
  void Tick();
  void Deliver();
  void Write(std::string_view kind, const std::string& args);

  Engine& engine_;
  KeyValueStore* store_;
  Options options_;
  AdOverlay* overlay_ = nullptr;
  Showing showing_ = Showing::None;
  int purpose_ = 0;
  std::string what_;  // of what shows, for the log
  double shownAt_ = 0;  // unscaled time
  std::optional<double> levelStartedAt_;  // unscaled time
  bool bannerShown_ = false;
  std::vector<Ending> pending_;
  Subscription loadPhase_;
};

}  // namespace engine
