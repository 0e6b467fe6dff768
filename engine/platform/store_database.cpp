#include "engine/platform/store_database.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/sqlite_statement.h"
#include "engine/platform/store_files.h"

namespace engine {

namespace fs = std::filesystem;
using Outcome = StoreDatabase::Outcome;
using Attempt = StoreDatabase::Attempt;

namespace {

// Long enough to ride out another connection's short write, short enough not to freeze a frame
// for good when another copy of the game holds the file.
constexpr int kBusyTimeoutMs = 1000;

// As SQLite keeps them in the schema; the game has always made them so.
constexpr const char* kTables[][2] = {
    {"entries",
     "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
     "value NOT NULL) WITHOUT ROWID"},
    {"reports", "CREATE TABLE reports(id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT NOT NULL, args TEXT NOT NULL)"},
};

bool IsBadContent(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Attempt Fail(sqlite3* db, std::string what) {
  Attempt a;
  a.code = sqlite3_extended_errcode(db);
  a.outcome = IsBadContent(a.code) ? Outcome::Invalid : Outcome::Failed;
  a.why = (a.outcome == Outcome::Invalid ? "not a valid database: " : what) + sqlite3_errmsg(db);
  return a;
}

// Messages are one line each, and a hostile schema may be long.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text.size() > 120) text = text.substr(0, 120) + "...";
  return text;
}

std::string Squeezed(std::string_view sql) {
  std::string out;
  for (char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Reads only. tables: which of the store's tables the file has.
Attempt CheckContent(sqlite3* db, bool has[2]) {
  {
    SqliteStatement check;
    if (!check.Prepare(db, "PRAGMA quick_check", 0)) return Fail(db, "cannot check it: ");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Fail(db, "cannot check it: ");
    std::string result = ColumnString(check.get(), 0);
    if (result != "ok") return {Outcome::Invalid, SQLITE_OK, "not a valid database: " + OneLine(result)};
  }
  has[0] = has[1] = false;
  SqliteStatement schema;
  // SQLite's own tables (statistics and the like) cannot be made by anyone else.
  if (!schema.Prepare(db, "SELECT type, name, sql FROM main.sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                      0))
    return Fail(db, "cannot read its schema: ");
  int rc;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    const std::string type = ColumnString(schema.get(), 0), name = ColumnString(schema.get(), 1);
    const std::string sql = ColumnString(schema.get(), 2);
    bool known = false;
    for (int i = 0; i < 2; ++i)
      if (type == "table" && name == kTables[i][0]) {
        if (Squeezed(sql) != kTables[i][1])
          return {Outcome::Invalid, SQLITE_OK, "not a store: its " + name + " table is not a store's (" + OneLine(sql) + ")"};
        has[i] = known = true;
      }
    if (!known) return {Outcome::Invalid, SQLITE_OK, "not a store: it has the " + type + " " + OneLine(name) + ", which a store has not"};
  }
  if (rc != SQLITE_DONE) return Fail(db, "cannot read its schema: ");
  return {};
}

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// A new store gets its tables; a read-only one gets empty stand-ins in memory, so that reading
// finds nothing rather than failing, and then refuses every write.
Attempt MakeTables(sqlite3* db, const bool has[2], bool readOnly) {
  std::string sql;
  for (int i = 0; i < 2; ++i) {
    if (has[i]) continue;
    std::string create = kTables[i][1];
    if (readOnly) create.replace(0, 12, "CREATE TEMP TABLE");
    sql += create + ";";
  }
  if (!sql.empty() && !Exec(db, readOnly ? sql : "BEGIN;" + sql + "COMMIT;")) {
    Attempt a = Fail(db, "cannot make its tables: ");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return a;
  }
  if (readOnly && !Exec(db, "PRAGMA query_only=1")) return Fail(db, "cannot make it read-only: ");
  return {};
}

Attempt Configure(sqlite3* db, bool inMemory) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing checkpoints and resets the log: not before the file is known to be good, or a
  // broken store's log would be lost before it is moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  bool has[2];
  Attempt content = CheckContent(db, has);
  if (content.outcome != Outcome::Ok) return content;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (sqlite3_db_readonly(db, "main") == 1) {
    Attempt a = MakeTables(db, has, true);
    a.readOnly = true;
    return a;
  }
  if (!inMemory) {
    SqliteStatement mode;
    if (!mode.Prepare(db, "PRAGMA journal_mode=WAL", 0) || sqlite3_step(mode.get()) != SQLITE_ROW)
      return Fail(db, "cannot set its journal mode: ");
    const std::string journal = ColumnString(mode.get(), 0);
    if (journal == "wal") {
      if (!Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0")) return Fail(db, "");
    } else {
      // Without the log, NORMAL could corrupt the file on power loss; FULL cannot.
      log::Warning("store " + std::string(sqlite3_db_filename(db, "main")) +
                   " cannot use a write-ahead log (journal mode " + journal + "): writes will be slower");
      if (!Exec(db, "PRAGMA synchronous=FULL")) return Fail(db, "");
    }
  }
  return MakeTables(db, has, false);
}

Attempt Connect(const std::string& name, int flags, bool inMemory, sqlite3*& db) {
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  Attempt a;
  if (rc != SQLITE_OK) {
    a = {Outcome::Failed, rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  } else if (flags & SQLITE_OPEN_READWRITE) {
    a = Configure(db, inMemory);
  } else {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    bool has[2];
    a = CheckContent(db, has);
    if (a.outcome == Outcome::Ok) a = MakeTables(db, has, true);
    a.readOnly = true;
  }
  if (a.outcome != Outcome::Ok) {
    sqlite3_close_v2(db);
    db = nullptr;
  }
  return a;
}

std::string Uri(const fs::path& file, const char* parameters) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  std::string uri = "file://";
  for (char c : (ec ? file : absolute).string()) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri + "?" + parameters;
}

// A log without its index in a directory the game cannot write: SQLite can read neither in
// place, so the two are read from a private copy into memory.
Attempt OpenCopy(const StoreFiles& files, sqlite3*& db) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "pursuit-store-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return {Outcome::Failed, SQLITE_CANTOPEN, "cannot make a copy to read it from"};
  const fs::path dir = pattern, copy = dir / "store.db";
  Attempt a;
  fs::copy_file(files.File(), copy, ec);
  if (!ec) fs::copy_file(files.Side("-wal"), fs::path(copy.string() + "-wal"), ec);
  sqlite3* source = nullptr;
  if (ec) {
    a = {Outcome::Failed, SQLITE_CANTOPEN, "cannot copy it: " + ec.message()};
  } else {
    a = Connect(copy.string(), SQLITE_OPEN_READONLY, false, source);
    if (a.outcome == Outcome::Ok && sqlite3_open(":memory:", &db) == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
      int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) a = {Outcome::Failed, rc, std::string("cannot copy it: ") + sqlite3_errstr(rc)};
      bool has[2];
      if (a.outcome == Outcome::Ok) a = CheckContent(db, has);
      if (a.outcome == Outcome::Ok) a = MakeTables(db, has, true);
      a.readOnly = true;
    } else if (a.outcome == Outcome::Ok) {
      a = {Outcome::Failed, SQLITE_NOMEM, "cannot make a store in memory"};
    }
  }
  sqlite3_close_v2(source);
  fs::remove_all(dir, ec);
  if (a.outcome != Outcome::Ok) {
    sqlite3_close_v2(db);
    db = nullptr;
  }
  return a;
}

}  // namespace

bool StoreDatabase::CannotWrite(int code) {
  code &= 0xff;
  // A full disk or failing I/O (the log's index cannot be made) leaves the file as it was.
  return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH ||
         code == SQLITE_IOERR || code == SQLITE_FULL;
}

Attempt StoreDatabase::OpenWritable(const fs::path& file, sqlite3*& db) {
  std::string header = StoreFiles(file).HeaderProblem();
  if (!header.empty()) return {Outcome::Invalid, SQLITE_OK, header};
  Attempt a = Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, db);
  return a;
}

Attempt StoreDatabase::OpenInMemory(sqlite3*& db) {
  return Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, db);
}

Attempt StoreDatabase::OpenReadable(const fs::path& file, sqlite3*& db) {
  const StoreFiles files(file);
  if (!StoreFiles::SizeOf(file)) return {Outcome::Failed, SQLITE_CANTOPEN, "it does not exist or cannot be read"};
  std::string header = files.HeaderProblem();
  if (!header.empty()) return {Outcome::Invalid, SQLITE_OK, header};
  const std::optional<uintmax_t> wal = StoreFiles::SizeOf(files.Side("-wal"));
  Attempt a;
  constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  // With a log or its index about, the game may be running: read through SQLite's locks, but
  // never write the index, which a first reader would otherwise rebuild.
  if (wal || StoreFiles::SizeOf(files.Side("-shm"))) {
    a = Connect(Uri(file, "readonly_shm=1"), flags, false, db);
    if (a.outcome != Outcome::Failed) return a;
  }
  // The file alone, creating and locking nothing: right only when no log holds anything more.
  if (!wal || *wal == 0) return Connect(Uri(file, "immutable=1"), flags, false, db);
  return OpenCopy(files, db);
}

}  // namespace engine
