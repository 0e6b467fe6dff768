#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

KeyValueStore* current = nullptr;

// Long enough to ride out another connection's short write, short enough not to freeze a frame
// for good when another copy of the game holds the file.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reports("
    "id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT NOT NULL, args TEXT NOT NULL);";

// How an attempt to open the file ended. Invalid means the file's content is not a usable
// store, so moving it aside loses nothing; Failed means something else is wrong (locked,
// I/O, out of memory) and the file must stay where it is.
enum class Outcome { Ok, Invalid, Failed };

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// A statement left mid-step keeps a read transaction open, which would pin the log and make
// checkpoints incomplete: every use resets on the way out.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
  ~ResetOnExit() { sqlite3_reset(s_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* s_;
};

// An empty string_view may have a null data pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::optional<KeyValueStore::Kind> KindFromText(const unsigned char* text) {
  if (!text) return std::nullopt;
  std::string_view t(reinterpret_cast<const char*>(text));
  if (t == "int") return KeyValueStore::Kind::Int;
  if (t == "float") return KeyValueStore::Kind::Float;
  if (t == "string") return KeyValueStore::Kind::String;
  return std::nullopt;
}

std::string ColumnString(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
              : std::string();
}

bool IsBadContent(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  why = sqlite3_errmsg(db);
  return false;
}

// The first column of the first row of a one-statement query; nullopt (and why) on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc, std::string& why) {
  Statement st;
  if (!st.Prepare(db, sql)) {
    rc = sqlite3_errcode(db);
    why = sqlite3_errmsg(db);
    return std::nullopt;
  }
  rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    rc = SQLITE_OK;
    return ColumnString(st.get(), 0);
  }
  if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
    return std::string();
  }
  why = sqlite3_errmsg(db);
  return std::nullopt;
}

// Reads before it writes anything, so a file that turns out to be invalid leaves as it came.
Outcome CheckContent(sqlite3* db, std::string& why) {
  int rc = SQLITE_OK;
  std::optional<std::string> check = QueryText(db, "PRAGMA quick_check", rc, why);
  if (!check) {
    if (!IsBadContent(rc)) return Outcome::Failed;
    why = "not a valid database: " + why;
    return Outcome::Invalid;
  }
  if (*check != "ok") {
    std::replace(check->begin(), check->end(), '\n', ' ');  // messages are one line each
    why = "not a valid database: " + *check;
    return Outcome::Invalid;
  }
  std::optional<std::string> hasEntries =
      QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'", rc, why);
  if (!hasEntries) {
    if (!IsBadContent(rc)) return Outcome::Failed;
    why = "not a valid database: " + why;
    return Outcome::Invalid;
  }
  if (*hasEntries != "0") {
    Statement probe;
    if (!probe.Prepare(db, "SELECT key, kind, value FROM entries LIMIT 0")) {
      why = std::string("its entries table is not a store's: ") + sqlite3_errmsg(db);
      return Outcome::Invalid;
    }
  }
  return Outcome::Ok;
}

Outcome Configure(sqlite3* db, const std::string& name, bool inMemory, std::string& why) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing checkpoints and resets the log: not before the file is known to be good, or a
  // broken store's log would be lost before it is moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Outcome content = CheckContent(db, why);
  if (content != Outcome::Ok) return content;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (sqlite3_db_readonly(db, "main") == 1) {
    // Keep what is saved readable; every write will say that it failed.
    log::Error("store " + name + " is read-only: progress will not be saved");
    return Outcome::Ok;
  }
  if (!inMemory) {
    int rc = SQLITE_OK;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL", rc, why);
    if (!mode) return Outcome::Failed;
    if (*mode == "wal") {
      if (!Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", why))
        return Outcome::Failed;
    } else {
      // Without the log, NORMAL could corrupt the file on power loss; FULL cannot.
      log::Warning("store " + name + " cannot use a write-ahead log (journal mode " + *mode +
                   "): writes will be slower");
      if (!Exec(db, "PRAGMA synchronous=FULL", why)) return Outcome::Failed;
    }
  }
  if (!Exec(db, kSchema, why)) return Outcome::Failed;
  return Outcome::Ok;
}

Outcome OpenDatabase(const std::string& name, bool inMemory, sqlite3*& db, std::string& why) {
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Outcome outcome;
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A regular file that exists but cannot be opened at all is treated like a broken one.
    std::error_code ec;
    outcome = !inMemory && fs::is_regular_file(name, ec) ? Outcome::Invalid : Outcome::Failed;
    if (outcome == Outcome::Invalid) why = "cannot open it: " + why;
  } else {
    outcome = Configure(db, name, inMemory, why);
  }
  if (outcome != Outcome::Ok) {
    sqlite3_close_v2(db);
    db = nullptr;
  }
  return outcome;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, n);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path result = p;
  result += suffix;
  return result;
}

// The files SQLite keeps beside a database.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Moves the file and its side files under a name no file has yet. They must go together:
// SQLite would replay a stale log into the fresh store, and delete a stale journal.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
  const std::string stamp = ".corrupt-" + UtcStamp();
  fs::path target;
  for (int n = 0;; ++n) {
    target = WithSuffix(file, n == 0 ? stamp : stamp + "." + std::to_string(n));
    bool taken = Exists(target);
    for (std::string_view side : kSideFiles) taken = taken || Exists(WithSuffix(target, side));
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  for (std::string_view side : kSideFiles) {
    fs::path from = WithSuffix(file, side);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(target, side), ec);
    if (ec) {
      why = "cannot move " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

struct KeyValueStore::Statements {
  Statement get, set, has, erase, eraseAll, all;

  bool Prepare(sqlite3* db) {
    return get.Prepare(db, "SELECT kind, value FROM entries WHERE key = ?1") &&
           set.Prepare(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)") &&
           has.Prepare(db, "SELECT 1 FROM entries WHERE key = ?1") &&
           erase.Prepare(db, "DELETE FROM entries WHERE key = ?1") &&
           eraseAll.Prepare(db, "DELETE FROM entries") &&
           all.Prepare(db, "SELECT key, kind, value FROM entries ORDER BY key");
  }
};

namespace {

std::string StoreName(const fs::path& file) { return file.empty() ? ":memory:" : file.string(); }

// Steps a bound write statement to its end; the write is committed when this returns true.
// The message is only built on failure: this is the hot path of every save.
bool Finish(sqlite3_stmt* s, int bindRc, const fs::path& file, std::string_view action,
            std::optional<std::string_view> key) {
  ResetOnExit reset(s);
  int rc = bindRc == SQLITE_OK ? sqlite3_step(s) : bindRc;
  if (rc == SQLITE_DONE) return true;
  std::string what(action);
  if (key) what += " '" + std::string(*key) + "'";
  log::Error("store " + StoreName(file) + ": cannot " + what + ": " +
             (bindRc != SQLITE_OK ? sqlite3_errstr(bindRc) : sqlite3_errmsg(sqlite3_db_handle(s))));
  return false;
}

// Looks key up; on a row of the wanted kind returns true with the value in column 1.
bool Lookup(sqlite3_stmt* s, const fs::path& file, std::string_view key,
            KeyValueStore::Kind kind) {
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return KindFromText(sqlite3_column_text(s, 0)) == kind;
  if (rc != SQLITE_DONE)
    log::Error("store " + StoreName(file) + ": cannot read '" + std::string(key) +
               "': " + sqlite3_errmsg(sqlite3_db_handle(s)));
  return false;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    // Not ours to move: a directory may hold anything.
    log::Error("store " + name + " is a directory, not a file: progress will not be saved");
    return nullptr;
  }
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->file_ = file;
  std::string why;
  Outcome outcome = OpenDatabase(name, false, store->db_, why);
  if (outcome == Outcome::Invalid) {
    std::string moveWhy;
    std::optional<fs::path> moved = MoveAside(file, moveWhy);
    if (!moved) {
      log::Error("store " + name + " is unusable (" + why + ") and cannot be moved aside (" +
                 moveWhy + "): progress will not be saved");
      return nullptr;
    }
    log::Error("store " + name + " is unusable (" + why + "); moved it to " + moved->string() +
               " and started a fresh store");
    outcome = OpenDatabase(name, false, store->db_, why);
  }
  if (outcome != Outcome::Ok) {
    log::Error("cannot open store " + name + ": " + why);
    return nullptr;
  }
  store->st_ = std::make_unique<Statements>();
  if (!store->st_->Prepare(store->db_)) {
    log::Error("cannot open store " + name + ": " + sqlite3_errmsg(store->db_));
    return nullptr;
  }
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  std::string why;
  if (OpenDatabase(":memory:", true, store->db_, why) != Outcome::Ok) {
    log::Error("cannot open an in-memory store: " + why);
    return nullptr;
  }
  store->st_ = std::make_unique<Statements>();
  if (!store->st_->Prepare(store->db_)) {
    log::Error(std::string("cannot open an in-memory store: ") + sqlite3_errmsg(store->db_));
    return nullptr;
  }
  return store;
}

KeyValueStore::~KeyValueStore() {
  if (current == this) current = nullptr;
  st_.reset();  // statements first, or the close is deferred
  sqlite3_close_v2(db_);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* s = st_->has.get();
  ResetOnExit reset(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    log::Error("store " + StoreName(file_) + ": cannot read '" + std::string(key) +
               "': " + sqlite3_errmsg(db_));
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::Int) || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
    return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(s, 1);
  return v < INT_MIN || v > INT_MAX ? defaultValue : static_cast<int>(v);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::Float)) return defaultValue;
  int type = sqlite3_column_type(s, 1);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return defaultValue;
  return static_cast<float>(sqlite3_column_double(s, 1));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::String) || sqlite3_column_type(s, 1) != SQLITE_TEXT)
    return std::string(defaultValue);
  return ColumnString(s, 1);
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = st_->set.get();
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, value);
  return Finish(s, rc, file_, "write", key);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite turns NaN into NULL; refuse it here with a message that says so.
    log::Error("store " + StoreName(file_) + ": cannot write '" + std::string(key) +
               "': NaN is not a storable float");
    return false;
  }
  sqlite3_stmt* s = st_->set.get();
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
  // Every float is exactly a double, so the value reads back bit for bit.
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, static_cast<double>(value));
  return Finish(s, rc, file_, "write", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = st_->set.get();
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = BindText(s, 3, value);
  return Finish(s, rc, file_, "write", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = st_->erase.get();
  return Finish(s, BindText(s, 1, key), file_, "delete", key);
}

bool KeyValueStore::DeleteAll() {
  return Finish(st_->eraseAll.get(), SQLITE_OK, file_, "delete all keys", std::nullopt);
}

void KeyValueStore::Checkpoint() {
  if (file_.empty()) return;
  // TRUNCATE: the game is this file's only connection, so it never waits on readers, and it
  // leaves a zero-length log, so everything saved is in store.db alone when the OS kills us
  // in the background.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    log::Warning("store " + file_.string() + ": checkpoint failed: " + sqlite3_errmsg(db_));
}

std::vector<KeyValueStore::Entry> KeyValueStore::All() const {
  std::vector<Entry> entries;
  sqlite3_stmt* s = st_->all.get();
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::optional<Kind> kind = KindFromText(sqlite3_column_text(s, 1));
    if (!kind) continue;
    std::string value;
    switch (*kind) {
      case Kind::Int: value = std::to_string(sqlite3_column_int64(s, 2)); break;
      case Kind::Float: value = ShortestFloat(static_cast<float>(sqlite3_column_double(s, 2))); break;
      case Kind::String: value = ColumnString(s, 2); break;
    }
    entries.push_back({ColumnString(s, 0), *kind, std::move(value)});
  }
  if (rc != SQLITE_DONE)
    log::Error("store " + StoreName(file_) + ": cannot read all keys: " + sqlite3_errmsg(db_));
  return entries;
}

KeyValueStore* KeyValueStore::Current() { return current; }

void KeyValueStore::SetCurrent(KeyValueStore* store) { current = store; }

std::string_view KeyValueStore::KindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
  }
  return "int";
}

}  // namespace engine
