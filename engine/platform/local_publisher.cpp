/*
 * Plays advertisements locally and records game reports in the store's reports table. Depending on
 * the mode, a show request is refused, settled at once or put on the overlay panel. A rewarded
 * advertisement that ends, in Finish or straight in ShowRewarded, leaves an entry in pending_. The
 * engine's PublisherQueue step runs Tick, which watches the panel, then Deliver, which passes the
 * entries to the event handlers, so these run in that step and not inside the show or close call.
 * Reports go through Write to the log and, while the store still saves, to the database.
 */
#include "engine/platform/local_publisher.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Frame times are sums of floats; a countdown due "now" must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-6;

// Seconds and milliseconds come from one clock reading, so they describe the same instant. The
// fraction is written over the terminator strftime left at text + n: 7 ms gives ".007Z".
std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
}

std::string Str(std::string_view s) { return std::string(s); }

// Game texts are ASCII, but a stray byte must not throw out of a report.
std::string Dump(const Json& args) { return args.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string_view Name(AdMode mode) {
  switch (mode) {
    case AdMode::Ready: return "ready";
    case AdMode::Never: return "never";
    case AdMode::Slow: return "slow";
    case AdMode::Instant: return "instant";
  }
  return "ready";
}

// The inverse of Name, by exact and case-sensitive match, so the two cannot drift apart; a new
// mode must also join this list to be parsed.
std::optional<AdMode> ParseAdMode(std::string_view text) {
  for (AdMode m : {AdMode::Ready, AdMode::Never, AdMode::Slow, AdMode::Instant})
    if (Name(m) == text) return m;
  return std::nullopt;
}

// Returns the rows in id order. After a failure partway the rows read so far are still returned,
// and complete, if given, stays false; it turns true only once SQLite reports the end of the rows.
std::vector<StoredReport> ReadReports(const KeyValueStore& store, bool* complete) {
  std::vector<StoredReport> out;
  if (complete) *complete = false;
  sqlite3* db = store.Handle();
  SqliteStatement st;
  if (!st.Prepare(db, "SELECT time, kind, args FROM reports ORDER BY id", 0)) {
    log::Error(std::string("cannot read the reports: ") + sqlite3_errmsg(db));
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
    out.push_back({ColumnString(st.get(), 0), ColumnString(st.get(), 1), ColumnString(st.get(), 2)});
  if (rc != SQLITE_DONE) {
    log::Error(std::string("cannot read all the reports: ") + sqlite3_errmsg(db));
    return out;
  }
  if (complete) *complete = true;
  return out;
}

LocalPublisher::LocalPublisher(Engine& engine, KeyValueStore* store, Options options)
    : engine_(engine), store_(store), options_(options) {
  // A NaN would make the comparison in CountdownOver false for good, and infinity would never run
  // out; both, like a negative length, become 0, which is over as soon as it is shown.
  if (!std::isfinite(options_.adSeconds) || options_.adSeconds < 0) options_.adSeconds = 0;
  loadPhase_ = engine_.OnStep(FrameStep::PublisherQueue, [this] { OnLoadPhase(); });
}

LocalPublisher::~LocalPublisher() = default;

// ---- advertisements ----

bool LocalPublisher::ModeFills() const {
  switch (options_.mode) {
    case AdMode::Never: return false;
    // Before any level start there is nothing to wait for, so the slow mode fills.
    case AdMode::Slow: return !levelStartedAt_ || Time::unscaledTime - *levelStartedAt_ + kTimeEpsilon >= SlowSeconds;
    case AdMode::Ready:
    case AdMode::Instant: return true;
  }
  return false;
}

// One advertisement at a time: the next is not ready while one shows.
bool LocalPublisher::Fills() const { return showing_ == Showing::None && ModeFills(); }

bool LocalPublisher::IsRewardedReady() const { return Fills(); }

void LocalPublisher::ShowInterstitial() {
  if (!Fills()) {
    log::Info("publisher: no interstitial advertisement ready");
    return;
  }
  if (options_.mode == AdMode::Instant) {
    log::Info("publisher: interstitial advertisement shown");
    return;
  }
  Show(Showing::Interstitial, 0, "interstitial");
}

void LocalPublisher::ShowRewarded(int purpose, std::string_view purposeName) {
  std::string what = purposeName.empty() ? std::to_string(purpose) : Str(purposeName);
  if (!Fills()) {
    log::Info("publisher: no rewarded advertisement ready for " + what);
    return;
  }
  if (options_.mode == AdMode::Instant) {
    log::Info("publisher: rewarded advertisement for " + what + " paid");
    // Queued as paid without setting showing_, so another request can be filled in the same frame;
    // the handlers still wait for Deliver.
    pending_.push_back({purpose, true, {RewardedUnit, "local", what, 0}});
    return;
  }
  Show(Showing::Rewarded, purpose, what);
}

bool LocalPublisher::BannerShown() const {
  // The flag alone is not enough: when the overlay has lost its banner this turns false, and
  // ShowBanner can put it up again. Instant mode and a missing overlay have no banner to check, so
  // the flag decides.
  return bannerShown_ && (options_.mode == AdMode::Instant || !overlay_ || overlay_->BannerPresent());
}

void LocalPublisher::ShowBanner() {
  if (BannerShown()) return;
  // ModeFills rather than Fills: a banner may appear while a panel is showing.
  if (!ModeFills()) {
    log::Info("publisher: no banner advertisement ready");
    return;
  }
  bannerShown_ = true;
  log::Info("publisher: banner advertisement shown");
  if (options_.mode == AdMode::Instant) return;
  if (overlay_) overlay_->ShowBanner();
}

void LocalPublisher::Show(Showing kind, int purpose, std::string_view what) {
  showing_ = kind;
  purpose_ = purpose;
  what_ = Str(what);
  shownAt_ = Time::unscaledTime;
  if (overlay_) overlay_->ShowPanel();
  // Fills in the panel now instead of at the next step; it needs showing_ and shownAt_ set above.
  Tick();
  log::Info(kind == Showing::Rewarded ? "publisher: rewarded advertisement for " + what_ + " shown"
                                      : "publisher: interstitial advertisement shown");
}

bool LocalPublisher::CountdownOver() const {
  // With a 5 second advertisement, 4.9999995 elapsed seconds already count as over.
  return showing_ != Showing::None && Time::unscaledTime - shownAt_ + kTimeEpsilon >= options_.adSeconds;
}

double LocalPublisher::SecondsLeft() const {
  if (showing_ == Showing::None) return 0;
  return std::max(0.0, options_.adSeconds - (Time::unscaledTime - shownAt_));
}

int LocalPublisher::CountdownSeconds() const {
  if (showing_ == Showing::None || CountdownOver()) return 0;
  // Rounds up, so 0.8 seconds left shows 1. Taking the epsilon off first keeps 3.0000001 from
  // showing as 4.
  return static_cast<int>(std::ceil(SecondsLeft() - kTimeEpsilon));
}

void LocalPublisher::Close() {
  if (showing_ == Showing::None) return;
  // Closing pays only after the full countdown: of 5 seconds, closing at 4 ends unpaid.
  Finish(CountdownOver());
}

void LocalPublisher::Finish(bool paid) {
  Showing was = showing_;
  // Cleared before the panel is hidden, so the publisher counts as idle from here; purpose_ and
  // what_ keep their values for the entry below.
  showing_ = Showing::None;
  if (overlay_ && overlay_->PanelPresent()) overlay_->HidePanel();
  if (was == Showing::Interstitial) {
    log::Info("publisher: interstitial advertisement closed");
    return;
  }
  log::Info("publisher: rewarded advertisement for " + what_ + (paid ? " paid" : " closed early"));
  pending_.push_back({purpose_, paid, {RewardedUnit, "local", what_, 0}});
}

// ---- the frame ----

void LocalPublisher::OnLoadPhase() {
  // Tick goes first, so an ending it queues for a vanished panel is delivered in this same step.
  Tick();
  Deliver();
}

void LocalPublisher::Tick() {
  if (showing_ == Showing::None || !overlay_) return;
  if (!overlay_->PanelPresent()) {
    // Its scene was unloaded under it (a single-mode load): the player saw no end of it.
    log::Warning("publisher: the advertisement panel was removed while it showed");
    // Unpaid even if the countdown had run out.
    Finish(false);
    return;
  }
  overlay_->RefreshPanel();
}

void LocalPublisher::Deliver() {
  if (pending_.empty()) return;
  // Requests made by the handlers are delivered at the next frame's point, not in this loop.
  std::vector<Ending> due;
  due.swap(pending_);
  const AdReward reward{"reward", 1};
  for (const Ending& e : due) {
    // All that one advertisement pays, whichever handlers pay it, is one change of the game.
    KeyValueStore::Batch change(store_);
    // The reward comes before the close event, so a close handler already sees what was paid. An
    // unpaid ending raises the close event alone.
    if (e.paid) rewardReceived.Invoke(e.info.adUnitId, reward, e.info, e.purpose);
    rewardedClosed.Invoke(e.info.adUnitId, e.info);
  }
}

// ---- reports ----

void LocalPublisher::ReportLevelStart(std::string_view levelId, bool measuring, std::string_view skin,
                                      std::string_view gameType) {
  // The game's level flow sends this as each level begins: the slow mode's wait restarts.
  levelStartedAt_ = Time::unscaledTime;
  Write("level_start", Dump(Json::array({Str(levelId), measuring, Str(skin), Str(gameType)})));
}

void LocalPublisher::ReportLevelFinished(std::string_view levelId, int result, std::string_view reason,
                                         std::string_view enemy, std::string_view gameType) {
  Write("level_finished", Dump(Json::array({Str(levelId), result, Str(reason), Str(enemy), Str(gameType)})));
}

// The arguments are stored as a JSON array read by position; the explicit array keeps a single
// text a list, as in ["x"].
void LocalPublisher::ReportAdOffer(std::string_view purpose) { Write("ad_offer", Dump(Json::array({Str(purpose)}))); }

void LocalPublisher::ReportConsumable(std::string_view consumableId) {
  Write("consumable", Dump(Json::array({Str(consumableId)})));
}

void LocalPublisher::ReportUpgrade(std::string_view contentId, int level, int condition) {
  Write("upgrade", Dump(Json::array({Str(contentId), level, condition})));
}

void LocalPublisher::ReportUnlock(std::string_view contentId, int condition) {
  Write("unlock", Dump(Json::array({Str(contentId), condition})));
}

void LocalPublisher::Write(std::string_view kind, const std::string& args) {
  log::Info("report " + Str(kind) + " " + args);
  // The log line above is written even without a store or after it stopped saving; the row is not.
  sqlite3* db = store_ && store_->Saving() ? store_->Handle() : nullptr;
  if (!db) return;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "INSERT INTO reports(time, kind, args) VALUES(?1, ?2, ?3)", -1, &s, nullptr);
  std::string time = UtcNow();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 1, time.c_str(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 3, args.c_str(), static_cast<int>(args.size()), SQLITE_TRANSIENT);
  // A failed prepare or bind is passed on as rc, and StepWrite then stops the store. Inside an
  // open batch, such as the one in Deliver, the row commits or rolls back with it.
  store_->StepWrite(s, rc, "save the report " + Str(kind));
  // Does nothing on the null statement a failed prepare leaves.
  sqlite3_finalize(s);
}

}  // namespace engine
