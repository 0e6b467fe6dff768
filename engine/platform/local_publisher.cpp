#include "engine/platform/local_publisher.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using glm::vec2;
using Json = nlohmann::json;

// Frame times are sums of floats; a countdown due "now" must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-6;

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

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

SceneObject& CanvasRoot(Scene& scene, const char* name, int sortingOrder) {
  SceneObject& o = scene.CreateObject(name);
  o.SetLayer(Layers::UI);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return o;
}

Image& Fill(SceneObject& o, Color color, bool raycastTarget) {
  auto& i = o.AddComponent<Image>();
  i.color = color;
  i.raycastTarget = raycastTarget;
  return i;
}

Text& Label(SceneObject& o, const char* text, float fontSize) {
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAlignment::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

bool Gone(const Ref<SceneObject>& o) { return !o || o->destroyed(); }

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

std::optional<AdMode> ParseAdMode(std::string_view text) {
  for (AdMode m : {AdMode::Ready, AdMode::Never, AdMode::Slow, AdMode::Instant})
    if (Name(m) == text) return m;
  return std::nullopt;
}

std::vector<StoredReport> ReadReports(const KeyValueStore& store) {
  std::vector<StoredReport> out;
  sqlite3* db = store.Handle();
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT time, kind, args FROM reports ORDER BY id", -1, &s, nullptr) != SQLITE_OK) {
    log::Error(std::string("cannot read the reports: ") + sqlite3_errmsg(db));
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back({ColumnText(s, 0), ColumnText(s, 1), ColumnText(s, 2)});
  if (rc != SQLITE_DONE) log::Error(std::string("cannot read all the reports: ") + sqlite3_errmsg(db));
  sqlite3_finalize(s);
  return out;
}

LocalPublisher::LocalPublisher(Engine& engine, SceneManager* scenes, KeyValueStore* store, Options options)
    : engine_(engine), store_(store), options_(options) {
  if (!std::isfinite(options_.adSeconds) || options_.adSeconds < 0) options_.adSeconds = 0;
  loadPhase_ = engine_.loadPhase.Add([this] { OnLoadPhase(); });
  if (scenes)
    sceneLoaded_ = scenes->sceneLoaded.Add([this](Scene& scene, LoadSceneMode) {
      if (scene.name().starts_with("Level")) levelLoadedAt_ = Time::unscaledTime;
    });
}

LocalPublisher::~LocalPublisher() {
  // A live overlay object means its engine lives too.
  SceneObject* any = !Gone(panel_) ? panel_.Get() : !Gone(banner_) ? banner_.Get() : nullptr;
  if (any) any->engine().UnloadScene(any->scene());
}

// ---- advertisements ----

bool LocalPublisher::ModeFills() const {
  switch (options_.mode) {
    case AdMode::Never: return false;
    case AdMode::Slow: return !levelLoadedAt_ || Time::unscaledTime - *levelLoadedAt_ + kTimeEpsilon >= SlowSeconds;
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
    pending_.push_back({purpose, true, {RewardedUnit, "local", what, 0}});
    return;
  }
  Show(Showing::Rewarded, purpose, what);
}

bool LocalPublisher::BannerShown() const {
  return bannerShown_ && (options_.mode == AdMode::Instant || !Gone(banner_));
}

void LocalPublisher::ShowBanner() {
  if (BannerShown()) return;
  if (!ModeFills()) {
    log::Info("publisher: no banner advertisement ready");
    return;
  }
  bannerShown_ = true;
  log::Info("publisher: banner advertisement shown");
  if (options_.mode == AdMode::Instant) return;
  if (Gone(banner_)) BuildBanner();
  banner_->SetActive(true);
}

void LocalPublisher::Show(Showing kind, int purpose, std::string_view what) {
  if (Gone(panel_)) BuildPanel();
  showing_ = kind;
  purpose_ = purpose;
  what_ = Str(what);
  shownAt_ = Time::unscaledTime;
  panel_->SetActive(true);
  Tick();
  log::Info(kind == Showing::Rewarded ? "publisher: rewarded advertisement for " + what_ + " shown"
                                      : "publisher: interstitial advertisement shown");
}

bool LocalPublisher::CountdownOver() const {
  return showing_ != Showing::None && Time::unscaledTime - shownAt_ + kTimeEpsilon >= options_.adSeconds;
}

double LocalPublisher::SecondsLeft() const {
  if (showing_ == Showing::None) return 0;
  return std::max(0.0, options_.adSeconds - (Time::unscaledTime - shownAt_));
}

void LocalPublisher::Close() {
  if (showing_ == Showing::None) return;
  Finish(CountdownOver());
}

void LocalPublisher::Finish(bool paid) {
  Showing was = showing_;
  showing_ = Showing::None;
  if (!Gone(panel_)) panel_->SetActive(false);
  if (was == Showing::Interstitial) {
    log::Info("publisher: interstitial advertisement closed");
    return;
  }
  log::Info("publisher: rewarded advertisement for " + what_ + (paid ? " paid" : " closed early"));
  pending_.push_back({purpose_, paid, {RewardedUnit, "local", what_, 0}});
}

SceneObject* LocalPublisher::Panel() const { return panel_.Get(); }

Button* LocalPublisher::CloseButton() const { return closeButton_.Get(); }

// ---- the frame ----

void LocalPublisher::OnLoadPhase() {
  Tick();
  Deliver();
}

void LocalPublisher::Tick() {
  if (showing_ == Showing::None) return;
  if (Gone(panel_)) {
    // Its scene was unloaded under it (a single-mode load): the player saw no end of it.
    log::Warning("publisher: the advertisement panel was removed while it showed");
    Finish(false);
    return;
  }
  bool over = CountdownOver();
  if (countdown_) countdown_->text = over ? "" : std::to_string(static_cast<int>(std::ceil(SecondsLeft() - kTimeEpsilon)));
  if (closeLabel_) closeLabel_->text = over ? "CLOSE" : "SKIP";
}

void LocalPublisher::Deliver() {
  if (pending_.empty()) return;
  // Requests made by the handlers are delivered at the next frame's point, not in this loop.
  std::vector<Ending> due;
  due.swap(pending_);
  const AdReward reward{"reward", 1};
  for (const Ending& e : due) {
    if (e.paid) rewardReceived.Invoke(e.info.adUnitId, reward, e.info, e.purpose);
    rewardedClosed.Invoke(e.info.adUnitId, e.info);
  }
}

// ---- the overlay ----

Scene& LocalPublisher::Overlay() {
  for (const auto& s : engine_.scenes())
    if (s->isLoaded() && s->buildIndex() == -1 && s->name() == OverlayScene) return *s;
  return engine_.CreateScene(OverlayScene, -1);
}

void LocalPublisher::BuildPanel() {
  SceneObject& root = CanvasRoot(Overlay(), "AdPanel", PanelSortingOrder);
  // Full screen and a raycast target: nothing of the game beneath takes a press.
  RectTransform& blocker = Widget(root, "Blocker", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(blocker.object(), {0.05f, 0.05f, 0.08f, 0.96f}, true);
  RectTransform& title = Widget(root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 320}, {1000, 140});
  Label(title.object(), "ADVERTISEMENT", 96);
  RectTransform& count = Widget(root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 260});
  countdown_ = Label(count.object(), "", 200);
  RectTransform& close = Widget(root, "Close", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {300, 130});
  Fill(close.object(), {0.35f, 0.35f, 0.4f, 1}, true);
  closeButton_ = close.object().AddComponent<Button>();
  closeClick_ = closeButton_->onClick.Add([this] { Close(); });
  RectTransform& label = Widget(close.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  closeLabel_ = Label(label.object(), "SKIP", 56);
  root.SetActive(false);
  panel_ = root;
}

void LocalPublisher::BuildBanner() {
  SceneObject& root = CanvasRoot(Overlay(), "Banner", BannerSortingOrder);
  RectTransform& strip = Widget(root, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 140});
  Fill(strip.object(), {0.2f, 0.2f, 0.24f, 1}, true);  // a banner takes its own taps
  RectTransform& text = Widget(strip.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(text.object(), "ADVERTISEMENT", 48);
  banner_ = root;
}

// ---- reports ----

void LocalPublisher::ReportLevelStart(std::string_view levelId, bool measuring, std::string_view skin,
                                      std::string_view gameType) {
  Write("level_start", Dump(Json::array({Str(levelId), measuring, Str(skin), Str(gameType)})));
}

void LocalPublisher::ReportLevelFinished(std::string_view levelId, std::string_view result, std::string_view reason,
                                         std::string_view enemy, std::string_view gameType) {
  Write("level_finished", Dump(Json::array({Str(levelId), Str(result), Str(reason), Str(enemy), Str(gameType)})));
}

void LocalPublisher::ReportAdOffer(std::string_view purpose) { Write("ad_offer", Dump(Json::array({Str(purpose)}))); }

void LocalPublisher::ReportConsumable(std::string_view consumableId) {
  Write("consumable", Dump(Json::array({Str(consumableId)})));
}

void LocalPublisher::ReportUpgrade(std::string_view contentId, int level, std::string_view condition) {
  Write("upgrade", Dump(Json::array({Str(contentId), level, Str(condition)})));
}

void LocalPublisher::ReportUnlock(std::string_view contentId, std::string_view condition) {
  Write("unlock", Dump(Json::array({Str(contentId), Str(condition)})));
}

void LocalPublisher::Write(std::string_view kind, const std::string& args) {
  log::Info("report " + Str(kind) + " " + args);
  sqlite3* db = store_ ? store_->Handle() : nullptr;
  if (!db) return;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "INSERT INTO reports(time, kind, args) VALUES(?1, ?2, ?3)", -1, &s, nullptr);
  std::string time = UtcNow();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 1, time.c_str(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 3, args.c_str(), static_cast<int>(args.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) log::Error("cannot save the report " + Str(kind) + ": " + sqlite3_errmsg(db));
  sqlite3_finalize(s);
}

}  // namespace engine
