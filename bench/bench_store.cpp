// A save through the store against the least SQLite can do for it: the same schema, pragmas
// and statement on a file of its own. The store should stay within 1.3x of the bare write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// The game checkpoints at scene loads; without it the log would grow by a page per write.
constexpr int kCheckpointEvery = 1000;

// Declare it before whatever opens files inside: locals are destroyed in reverse order, so the
// store closes before its directory is deleted.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pursuit-bench-XXXXXX").string();
    // mkdtemp rewrites the X's in place, hence the mutable string. On failure path_ stays empty,
    // and the destructor then removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_StoreSetInt(benchmark::State& state) {
  TempDir dir;
  auto store = engine::KeyValueStore::Open(dir.Path() / "store.db");
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    if (!store->SetInt("money", i)) {
      state.SkipWithError("write failed");
      break;
    }
    // The count rises before the test, so the first checkpoint follows write 1000, when i is 1000,
    // and its cost stays out of the time.
    if (++i % kCheckpointEvery == 0) {
      state.PauseTiming();
      store->Checkpoint();
      state.ResumeTiming();
    }
  }
}

void BM_BareInsertOrReplace(benchmark::State& state) {
  TempDir dir;
  const std::string file = (dir.Path() / "bare.db").string();
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  // The chain stops at the first failure, so the message below belongs to that step and insert is
  // still null, leaving only the connection to close.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA busy_timeout=1000; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "PRAGMA wal_autocheckpoint=0;"
                   "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                   "('int','float','string')), value NOT NULL) WITHOUT ROWID;"
                   "CREATE TABLE reports(id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT "
                   "NOT NULL, args TEXT NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)",
                         -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // The literals outlive the statement, so SQLITE_STATIC spares SQLite a copy.
    sqlite3_bind_text(insert, 1, "money", 5, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, i);
    int rc = sqlite3_step(insert);
    // Reset comes before the result is checked, since a stepped statement can't be bound again
    // without it.
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE) {
      state.SkipWithError("write failed");
      break;
    }
    if (++i % kCheckpointEvery == 0) {
      state.PauseTiming();
      // Automatic checkpoints are off, so this call is what empties the log during the loop.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      state.ResumeTiming();
    }
  }
  // sqlite3_close refuses a connection that still has an unfinalized statement.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

BENCHMARK(BM_BareInsertOrReplace);
BENCHMARK(BM_StoreSetInt);

}  // namespace
