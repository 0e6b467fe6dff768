#include "engine/platform/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <optional>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/sqlite_statement.h"
#include "engine/platform/store_database.h"
#include "engine/platform/store_files.h"

namespace engine {

namespace fs = std::filesystem;
using Outcome = StoreDatabase::Outcome;

namespace {

// Not owned: whoever holds the store keeps it alive, and the destructor clears this pointer if it
// names the store being destroyed.
KeyValueStore* current = nullptr;

// A statement left mid-step keeps a read transaction open, which would pin the log and make
// checkpoints incomplete: every use resets on the way out.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
  // A reset keeps the bound values, so each use must bind its parameters again. Text pointers
  // taken from the row are dead after this.
  ~ResetOnExit() { sqlite3_reset(s_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* s_;
};

// These words must match the ones the setters bind and KindName returns. An unknown word gives
// nullopt, which makes getters use the default and All skip the row.
std::optional<KeyValueStore::Kind> KindFromText(const unsigned char* text) {
  if (!text) return std::nullopt;
  std::string_view t(reinterpret_cast<const char*>(text));
  if (t == "int") return KeyValueStore::Kind::Int;
  if (t == "float") return KeyValueStore::Kind::Float;
  if (t == "string") return KeyValueStore::Kind::String;
  return std::nullopt;
}

// What the game reads from a stored value; nullopt where it falls back to its default. The
// game writes only what it can read back; anything else came from outside.
std::optional<int> ReadInt(sqlite3_stmt* s, int column) {
  // The cell can hold 64 bits, so the range is checked before narrowing: 2147483648 is one above
  // INT_MAX and gives nullopt instead of a wrapped number.
  if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 v = sqlite3_column_int64(s, column);
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> ReadFloat(sqlite3_stmt* s, int column) {
  int type = sqlite3_column_type(s, column);
  // A whole number in the cell is accepted as well, so an integer 3 reads as 3.0f.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
  double v = sqlite3_column_double(s, column);
  // Only finite values are held to the limit: 1e39 is refused, as FLT_MAX is about 3.4e38, while
  // infinity passes because a float can hold it.
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;  // no float holds it
  return static_cast<float>(v);
}

std::optional<std::string> ReadString(sqlite3_stmt* s, int column) {
  if (sqlite3_column_type(s, column) != SQLITE_TEXT) return std::nullopt;
  return ColumnString(s, column);
}

// Text for All to show when a value does not fit its kind: 3000000000 stored as an int becomes
// "integer 3000000000".
std::string Describe(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return "integer " + std::to_string(sqlite3_column_int64(s, column));
    case SQLITE_FLOAT: return "real " + ShortestDouble(sqlite3_column_double(s, column));
    case SQLITE_TEXT: {
      std::string text = ColumnString(s, column);
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "text '" + text + "'";
    }
    case SQLITE_BLOB: return "blob of " + std::to_string(sqlite3_column_bytes(s, column)) + " bytes";
    default: return "null";
  }
}

// An empty path marks a store in memory; Checkpoint relies on the same rule.
std::string StoreName(const fs::path& file) { return file.empty() ? ":memory:" : file.string(); }

// The lock a running game holds on its store, or -1. A directory the game cannot write
// may hold no lock file: such a store is only read, so it needs none.
int LockStore(const fs::path& file, bool& inUse) {
  const std::string name = file.string() + ".lock";
  int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  inUse = errno == EWOULDBLOCK;
  close(fd);
  return -1;
}

// Looks key up; on a row of the wanted kind returns true with the value in column 1.
bool Lookup(sqlite3_stmt* s, const fs::path& file, std::string_view key, KeyValueStore::Kind kind) {
  // The caller must hold a ResetOnExit around this call and its reading of column 1; a reset in
  // here would lose the row before the value is read.
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  // Another kind counts as no match and is not logged, so GetInt on a key saved as a string
  // quietly gives the default.
  if (rc == SQLITE_ROW) return KindFromText(sqlite3_column_text(s, 0)) == kind;
  if (rc != SQLITE_DONE)
    log::Error("store " + StoreName(file) + ": cannot read '" + std::string(key) +
               "': " + sqlite3_errmsg(sqlite3_db_handle(s)));
  return false;
}

}  // namespace

struct KeyValueStore::Statements {
  SqliteStatement get, set, has, erase, eraseAll, all;

  bool Prepare(sqlite3* db) {
    // The order of columns and parameters is a contract: Lookup expects kind in column 0 and value
    // in column 1, and the setters bind key, kind and value as 1, 2 and 3. The chain stops at the
    // first failure, so the connection's error message is still about that statement.
    return get.Prepare(db, "SELECT kind, value FROM entries WHERE key = ?1") &&
           set.Prepare(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)") &&
           has.Prepare(db, "SELECT 1 FROM entries WHERE key = ?1") &&
           erase.Prepare(db, "DELETE FROM entries WHERE key = ?1") &&
           eraseAll.Prepare(db, "DELETE FROM entries") &&
           all.Prepare(db, "SELECT key, kind, value FROM entries ORDER BY key");
  }
};

// Needs db_ open, and must succeed before any read or write, since those use st_ without checking
// it.
bool KeyValueStore::Prepare() {
  st_ = std::make_unique<Statements>();
  if (st_->Prepare(db_)) return true;
  log::Error("cannot open store " + StoreName(file_) + ": " + sqlite3_errmsg(db_));
  return false;
}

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
  bool inUse = false;
  store->lock_ = LockStore(file, inUse);
  if (inUse) return OpenInUse(std::move(store));
  StoreFiles files(file);
  files.Recover();
  StoreDatabase::Attempt a = StoreDatabase::OpenWritable(file, store->db_);
  if (a.outcome == Outcome::Invalid) {
    std::string moveWhy;
    std::optional<fs::path> moved = files.MoveAside(moveWhy);
    if (!moved) {
      log::Error("store " + name + " is unusable (" + a.why + ") and cannot be moved aside (" + moveWhy +
                 "): progress will not be saved");
      return nullptr;
    }
    log::Error("store " + name + " is unusable (" + a.why + "); moved it to " + moved->string() +
               " and started a fresh store");
    a = StoreDatabase::OpenWritable(file, store->db_);
  } else if (a.outcome == Outcome::Failed && StoreDatabase::CannotWrite(a.code) && StoreFiles::SizeOf(file)) {
    // A directory the game may not write: what is saved still plays.
    StoreDatabase::Attempt read = StoreDatabase::OpenReadable(file, store->db_);
    if (read.outcome == Outcome::Ok) {
      log::Error("store " + name + " cannot be written (" + a.why + "): progress will not be saved");
      read.readOnly = true;
      read.why.clear();
    } else if (read.outcome == Outcome::Invalid) {
      log::Error("store " + name + " is unusable (" + read.why + ") and cannot be moved aside (" + a.why +
                 "): progress will not be saved");
      return nullptr;
    } else {
      read = a;  // the first reason says more
    }
    a = read;
  } else if (a.outcome == Outcome::Ok && a.readOnly) {
    log::Error("store " + name + " is read-only: progress will not be saved");
  }
  if (a.outcome != Outcome::Ok) {
    log::Error("cannot open store " + name + ": " + a.why + "; progress will not be saved");
    return nullptr;
  }
  store->readOnly_ = a.readOnly;
  if (!store->Prepare()) return nullptr;
  store->Watch();
  return store;
}

// Another running game saves to this file: read what it has saved, change nothing.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenInUse(std::unique_ptr<KeyValueStore> store) {
  const std::string name = store->file_.string();
  store->readOnly_ = true;
  StoreDatabase::Attempt a = StoreDatabase::OpenReadable(store->file_, store->db_);
  if (a.outcome != Outcome::Ok) {
    log::Error("store " + name + " is in use by another running game and cannot be read (" + a.why +
               "): progress will not be saved");
    return nullptr;
  }
  log::Error("store " + name + " is in use by another running game: progress will not be saved");
  if (!store->Prepare()) return nullptr;
  return store;
}

// Unlike Open, this creates no folder, moves no file and makes a single attempt, so a damaged
// store stays where it is.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const fs::path& file) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->file_ = file;
  store->readOnly_ = true;
  StoreDatabase::Attempt a = StoreDatabase::OpenReadable(file, store->db_);
  if (a.outcome == Outcome::Invalid) {
    log::Error("store " + file.string() + " is unusable (" + a.why + "); left it as it is");
    return nullptr;
  }
  if (a.outcome != Outcome::Ok) {
    log::Error("cannot read store " + file.string() + ": " + a.why);
    return nullptr;
  }
  if (!store->Prepare()) return nullptr;
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  // file_ stays empty, which names the store ":memory:" in messages and turns Checkpoint into a
  // no-op.
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  StoreDatabase::Attempt a = StoreDatabase::OpenInMemory(store->db_);
  if (a.outcome != Outcome::Ok) {
    log::Error("cannot open an in-memory store: " + a.why);
    return nullptr;
  }
  if (!store->Prepare()) return nullptr;
  return store;
}

KeyValueStore::~KeyValueStore() {
  if (current == this) current = nullptr;
  st_.reset();  // statements first, or the close is deferred
  sqlite3_close_v2(db_);
  if (lock_ >= 0) close(lock_);  // after the close, which may still fold the log in
}

// Notes which file the store writes, so that a deletion while the game runs is noticed.
void KeyValueStore::Watch() {
  struct stat st {};
  if (!file_.empty() && !readOnly_ && stat(file_.c_str(), &st) == 0) opened_.emplace(st.st_dev, st.st_ino);
}

// Whether a write may go to the file. A file deleted or replaced since it opened stops the
// store: the writes would go to a file nobody will read, or mix into another one.
bool KeyValueStore::Writable() {
  if (readOnly_ || stopped_) return false;
  if (!opened_) return true;
  struct stat st {};
  const bool gone = stat(file_.c_str(), &st) != 0 ? errno == ENOENT || errno == ENOTDIR
                                                   : std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino) != *opened_;
  if (gone) Stop("it was deleted or replaced while the game ran");
  return !gone;
}

// Says once why, then writes nothing more: the file keeps the last change that was whole, and
// retrying every write (or checkpointing) on a disk that failed would only flood the log.
void KeyValueStore::Stop(const std::string& why) {
  if (stopped_) return;
  stopped_ = true;
  log::Error("store " + StoreName(file_) + ": " + why + "; the game plays on, but progress will not be saved until the next start");
  // Nor at the close: the log holds every commit, and the next start replays it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Steps a bound write statement to its end; the write is committed when this returns true.
// The message is only built on failure: this is the hot path of every save. A store that
// cannot be written said so once when it opened, or when it stopped.
bool KeyValueStore::Finish(sqlite3_stmt* s, int bindRc, std::string_view action,
                           std::optional<std::string_view> key) {
  ResetOnExit reset(s);
  if (batchFailed_) return false;  // the change is lost already: none of it is stored
  if (!Writable()) {
    if (batchDepth_ > 0) batchFailed_ = true;
    return false;
  }
  int rc = bindRc == SQLITE_OK ? sqlite3_step(s) : bindRc;
  if (rc == SQLITE_DONE) {
    if (batchDepth_ > 0) batchWrote_ = true;
    else if (commitHook_) commitHook_();
    return true;
  }
  if (batchDepth_ > 0) batchFailed_ = true;
  std::string what(action);
  if (key) what += " '" + std::string(*key) + "'";
  Stop("cannot " + what + ": " + (bindRc != SQLITE_OK ? sqlite3_errstr(bindRc) : sqlite3_errmsg(db_)));
  return false;
}

bool KeyValueStore::StepWrite(sqlite3_stmt* s, int bindRc, std::string_view what) {
  return Finish(s, bindRc, what, std::nullopt);
}

// Looks at the key alone: it can return true where a getter still gives its default, because the
// kind or the value does not fit.
bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* s = st_->has.get();
  ResetOnExit reset(s);
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    log::Error("store " + StoreName(file_) + ": cannot read '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::Int)) return defaultValue;
  // The kind matched, but the value may still be out of range or of another SQLite type; the
  // default covers that too.
  return ReadInt(s, 1).value_or(defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::Float)) return defaultValue;
  return ReadFloat(s, 1).value_or(defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* s = st_->get.get();
  ResetOnExit reset(s);
  if (!Lookup(s, file_, key, Kind::String)) return std::string(defaultValue);
  // Copied into a string of its own, so it outlives the reset on return.
  std::optional<std::string> v = ReadString(s, 1);
  return v ? std::move(*v) : std::string(defaultValue);
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = st_->set.get();
  // Each bind runs only if the one before it worked, so Finish receives the first error. The kind
  // is a literal, so SQLITE_STATIC lets SQLite use it without a copy.
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, value);
  return Finish(s, rc, "write", key);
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
  return Finish(s, rc, "write", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = st_->set.get();
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = BindText(s, 3, value);
  return Finish(s, rc, "write", key);
}

// Deleting a key that is not there also returns true: the statement completes with no rows
// changed.
bool KeyValueStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = st_->erase.get();
  return Finish(s, BindText(s, 1, key), "delete", key);
}

// There is nothing to bind, hence the fixed SQLITE_OK, and no key to name in the message.
bool KeyValueStore::DeleteAll() { return Finish(st_->eraseAll.get(), SQLITE_OK, "delete all keys", std::nullopt); }

void KeyValueStore::Checkpoint() {
  if (file_.empty() || batchDepth_ > 0 || !Writable()) return;
  // TRUNCATE: the game is this file's only connection, so it never waits on readers, and it
  // leaves a zero-length log, so everything saved is in store.db alone when the OS kills us
  // in the background.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return;
  const std::string why = std::string("checkpoint failed: ") + sqlite3_errmsg(db_);
  // A reader (a dump) in the way: the next quiet moment folds it in. Anything else is the disk.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) log::Warning("store " + file_.string() + ": " + why);
  else Stop(why);
}

KeyValueStore::Batch::Batch(KeyValueStore* store) : store_(store), exceptions_(std::uncaught_exceptions()) {
  if (store_) store_->BeginBatch();
}

KeyValueStore::Batch::~Batch() {
  if (store_) store_->EndBatch(std::uncaught_exceptions() == exceptions_);
}

void KeyValueStore::BeginBatch() {
  if (batchDepth_++ > 0 || !Saving()) return;
  // Deferred: a batch that writes nothing (a reward that pays only in the scene, a whole
  // record read) takes no lock and touches no file.
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  // Written one by one, a change could be stored in part: better not at all.
  log::Error("store " + StoreName(file_) + ": cannot begin a change: " + sqlite3_errmsg(db_));
  batchFailed_ = true;
}

void KeyValueStore::EndBatch(bool commit) {
  // An inner batch cut short by an exception takes the whole change with it.
  if (!commit) batchFailed_ = true;
  if (--batchDepth_ > 0) return;
  const bool open = !sqlite3_get_autocommit(db_);
  if (open && !batchFailed_ && Writable()) {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      batchFailed_ = true;
      Stop(std::string("cannot commit a change: ") + sqlite3_errmsg(db_));
    } else if (batchWrote_ && commitHook_) {
      commitHook_();
    }
  }
  // A stopped store or a failed write loses the whole change; some failures end the
  // transaction themselves, and a rollback without one would only fail.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  batchFailed_ = false;
  batchWrote_ = false;
}

void KeyValueStore::SetStatementHook(std::function<void(std::string_view sql)> hook) {
  statementHook_ = std::move(hook);
  auto profile = [](unsigned, void* self, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<KeyValueStore*>(self)->statementHook_(sql ? sql : "");
    return 0;
  };
  sqlite3_trace_v2(db_, statementHook_ ? SQLITE_TRACE_PROFILE : 0, statementHook_ ? +profile : nullptr, this);
}

// Lists entries in key order. A row with an unknown kind is left out; one whose value does not fit
// its kind stays, with a description as its text and false as its last field.
std::vector<KeyValueStore::Entry> KeyValueStore::All() const {
  std::vector<Entry> entries;
  sqlite3_stmt* s = st_->all.get();
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::optional<Kind> kind = KindFromText(sqlite3_column_text(s, 1));
    if (!kind) continue;
    std::optional<std::string> value;
    switch (*kind) {
      case Kind::Int:
        if (auto v = ReadInt(s, 2)) value = std::to_string(*v);
        break;
      case Kind::Float:
        if (auto v = ReadFloat(s, 2)) value = ShortestFloat(*v);
        break;
      case Kind::String: value = ReadString(s, 2); break;
    }
    if (value)
      entries.push_back({ColumnString(s, 0), *kind, std::move(*value), true});
    else
      entries.push_back({ColumnString(s, 0), *kind, Describe(s, 2), false});
  }
  // The loop ends on the last row or on an error, and only rc tells which. After an error the
  // entries read so far are still returned.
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
  // Reached only by a value outside the enum, as each named kind returns above.
  return "int";
}

}  // namespace engine
