#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <thread>
#include <tuple>

#include "engine/core/log.h"
#include "engine/platform/sqlite_statement.h"
#include "engine/platform/store_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = KeyValueStore::Kind;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the next
// line can already open the file. Old contents are replaced, not appended to.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each byte is the low eight bits of one draw. The bytes depend on the seed and on the draws made
// before, so adding or reordering calls changes the contents of later ones.
std::string RandomBytes(std::mt19937& rng, size_t n) {
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// First column of the first row, as text.
std::string Query(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  // Stays as it is when preparing or stepping fails, so an error differs from both a value and the
  // empty string that a statement without rows gives.
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (rc == SQLITE_DONE) result = "";
  }
  // The text has been copied by now, which matters because SQLite's pointer dies with the
  // statement. If preparing failed, s is null and finalizing it does nothing.
  sqlite3_finalize(s);
  return result;
}

// Returns void because the ASSERT macros need it; a failure leaves this helper but does not stop
// the calling test. Closing the last connection folds any log into the database, so callers can
// read the finished file right afterwards.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Lets a failed random run be repeated by setting the variable to the seed it printed. A value
// that is not a number makes std::stoul throw.
unsigned TestSeed() {
  if (const char* s = std::getenv("PURSUIT_TEST_SEED")) return static_cast<unsigned>(std::stoul(s));
  return std::random_device{}();
}

// Runs body in a forked child and returns its exit code (or 128 + signal). The child never
// returns into the test framework.
int RunInChild(const std::function<int()>& body) {
  // The child works on a copy of the memory, so what body changes in captured variables is lost to
  // the parent; only files and the exit code come back.
  pid_t pid = fork();
  // _exit skips static destructors and exit handlers, which belong to the parent's test run.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Serves as both user and group id, in RunAsUser and in GiveToUser, so the child owns the files it
// was given.
constexpr uid_t kNobody = 65534;

// Runs body in a child as an ordinary user, since root writes where permissions forbid it.
int RunAsUser(const std::function<int()>& body) {
  return RunInChild([&] {
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. 99 marks a failed switch and is none of the codes the bodies return. Without root
    // there is nothing to give up and body runs as the current user.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 99;
    return body();
  });
}

// The ordinary user's, when the tests run as root.
void GiveToUser(const fs::path& dir) {
  if (geteuid() != 0) return;
  // The recursive walk below does not yield dir itself, so it is handed over first. lchown changes
  // a symbolic link rather than the file it points to.
  ASSERT_EQ(lchown(dir.c_str(), kNobody, kNobody), 0);
  for (const auto& e : fs::recursive_directory_iterator(dir)) ASSERT_EQ(lchown(e.path().c_str(), kNobody, kNobody), 0);
}

// Names with their contents, sorted because directory order is unspecified. Two listings are equal
// when the same files hold the same bytes; permissions and times are not compared.
std::vector<std::pair<std::string, std::string>> Listing(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(dir)) files.emplace_back(e.path().filename().string(), ReadBytes(e.path()));
  std::sort(files.begin(), files.end());
  return files;
}

class StoreDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern holds
    // the real path after the call.
    std::string pattern = (fs::temp_directory_path() / "pursuit-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log::SetStderr(false);
  }
  void TearDown() override {
    log::SetStderr(true);
    // Cleanup reports into ec instead of throwing, so a leftover file does not turn a passed test
    // into a failed one.
    std::error_code ec;
    // Tests take write permission away; an ordinary user needs it back to remove the files.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Removing a file needs write permission on its directory, not on the file, so only
    // directories are changed. Each gets its permission back before increment descends into it.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / "store.db"; }

  // Moved-aside stores in dir (not their -wal/-shm), sorted.
  std::vector<fs::path> CorruptFiles(const fs::path& dir) const {
    // The match must cover the whole name, which keeps a -wal beside a moved store from counting
    // as another store. The optional number at the end admits names that had to avoid an existing
    // one.
    static const std::regex name(R"(store\.db\.corrupt-\d{8}T\d{6}Z(\.\d+)?)");
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
  // Several tests clear this just before the step they judge and then count its lines, so one
  // message too many fails like a missing one.
  log::MemorySink messages_;
};

TEST(KeyValueStore, RoundTripsEveryKind) {
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_NE(store, nullptr);

  for (int v : {0, -1, 1, INT_MIN, INT_MAX}) {
    ASSERT_TRUE(store->SetInt("i", v));
    // The default 42 is not among the values, so a lost entry cannot pass for a stored one.
    EXPECT_EQ(store->GetInt("i", 42), v);
  }

  using L = std::numeric_limits<float>;
  // These include both zeros, the smallest denormals and the infinities. 16777217 is 2^24 + 1,
  // which a float cannot hold, so the literal is already 16777216 when it is stored.
  for (float v : {0.0f, -0.0f, 0.1f, 1.0f / 3, L::max(), L::lowest(), L::min(), L::denorm_min(),
                  -L::denorm_min(), L::infinity(), -L::infinity(), 16777217.0f, 1e-30f}) {
    ASSERT_TRUE(store->SetFloat("f", v));
    // Compared as bits because 0.0f == -0.0f is true: a lost sign would otherwise go unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("f", 42)), std::bit_cast<uint32_t>(v))
        << v;
  }

  // The length 10 is given so that the text goes on past its NUL; built from the bare literal it
  // would end after three characters.
  const std::string strings[] = {"",
                                 std::string("nul\0inside", 10),
                                 "Полицейская погоня 🚓",
                                 "'); DROP TABLE entries; --",
                                 std::string(100000, 'x')};
  for (const std::string& v : strings) {
    ASSERT_TRUE(store->SetString("s", v));
    EXPECT_EQ(store->GetString("s", "default"), v);
  }
  // A default-constructed view has no data pointer; it must still store "", not NULL.
  ASSERT_TRUE(store->SetString("s", std::string_view{}));
  EXPECT_EQ(store->GetString("s", "default"), "");

  // Keys are bound too: odd ones work and stay distinct.
  for (std::string_view key : {std::string_view(""), std::string_view("a'b\"c;--"),
                               std::string_view("k\0x", 3), std::string_view("k")}) {
    // Each value is made from its key, and all are written before any is read back. Were keys cut
    // at the NUL, "k\0x" and "k" would share an entry, and the first would read as "v:k".
    ASSERT_TRUE(store->SetString(key, "v:" + std::string(key)));
  }
  for (std::string_view key : {std::string_view(""), std::string_view("a'b\"c;--"),
                               std::string_view("k\0x", 3), std::string_view("k")}) {
    EXPECT_EQ(store->GetString(key), "v:" + std::string(key));
  }
}

TEST(KeyValueStore, NaNIsRefusedAndKeepsTheOldValue) {
  log::MemorySink messages;
  log::SetStderr(false);
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_TRUE(store->SetFloat("speed", 2.5f));
  // SQLite turns a bound NaN into NULL, so it could not be read back as a float. The call has to
  // return false, keep 2.5 and name the key in the log.
  EXPECT_FALSE(store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN()));
  log::SetStderr(true);
  EXPECT_EQ(store->GetFloat("speed"), 2.5f);
  EXPECT_TRUE(messages.Contains("'speed'")) << (messages.Lines().empty() ? "" : messages.Lines()[0]);
}

TEST(KeyValueStore, ReadingAnotherKindGivesTheDefault) {
  auto store = KeyValueStore::OpenInMemory();
  // All three entries hold a five, so a getter that converted between kinds would return 5 instead
  // of its default.
  ASSERT_TRUE(store->SetInt("int", 5));
  ASSERT_TRUE(store->SetFloat("float", 5.0f));
  ASSERT_TRUE(store->SetString("string", "5"));

  EXPECT_EQ(store->GetFloat("int", -1), -1);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "d"), "d");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string", -1), -1);
  EXPECT_EQ(store->GetInt("missing", -1), -1);
  EXPECT_EQ(store->GetFloat("missing", -1), -1);
  EXPECT_EQ(store->GetString("missing", "d"), "d");

  // Writing another kind replaces the key's kind.
  ASSERT_TRUE(store->SetString("int", "now text"));
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int"), "now text");
}

TEST(KeyValueStore, HasKeyDeleteKeyDeleteAll) {
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetFloat("b", 2));
  ASSERT_TRUE(store->SetString("c", ""));
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("c"));  // an empty string is still a value
  EXPECT_FALSE(store->HasKey("d"));

  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_TRUE(store->DeleteKey("a"));  // deleting a missing key is not a failure
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 7), 7);
  EXPECT_TRUE(store->HasKey("b"));

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->All().empty());
  EXPECT_FALSE(store->HasKey("b"));
  // DeleteAll empties the store without closing it: the same object takes new values at once.
  EXPECT_TRUE(store->SetInt("a", 3));  // still usable
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST(KeyValueStore, AllIsSortedByKeyWithValuesAsText) {
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_TRUE(store->SetString("name", "Hab"));
  ASSERT_TRUE(store->SetInt("level2", -7));
  ASSERT_TRUE(store->SetFloat("volume", 0.1f));
  ASSERT_TRUE(store->SetInt("level10", 3));
  ASSERT_TRUE(store->SetFloat("big", 1e20f));
  ASSERT_TRUE(store->SetString("Money", "12"));

  std::vector<std::tuple<std::string, std::string_view, std::string>> all;
  for (const auto& e : store->All()) all.emplace_back(e.key, KeyValueStore::KindName(e.kind), e.value);
  // Keys sort by byte, not by number or alphabet: 'M' comes before 'b', and "level10" before
  // "level2" because '1' is less than '2'. Floats appear in a short form, so 0.1f is "0.1" and not
  // the digits of its double value.
  const std::vector<std::tuple<std::string, std::string_view, std::string>> expected = {
      {"Money", "string", "12"},  {"big", "float", "1e+20"}, {"level10", "int", "3"},
      {"level2", "int", "-7"},    {"name", "string", "Hab"}, {"volume", "float", "0.1"},
  };
  EXPECT_EQ(all, expected);
}

TEST(KeyValueStore, CurrentForgetsADestroyedStore) {
  auto store = KeyValueStore::OpenInMemory();
  KeyValueStore::SetCurrent(store.get());
  EXPECT_EQ(KeyValueStore::Current(), store.get());
  // Destroying the current store must clear the static pointer as well, or Current would hand out
  // a dangling one.
  store.reset();
  EXPECT_EQ(KeyValueStore::Current(), nullptr);
}

TEST_F(StoreDir, PersistsAcrossReopenInWalMode) {
  {
    // The inner scope closes this store before the file is opened again, so the values below come
    // from disk.
    auto store = KeyValueStore::Open(File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), File());
    EXPECT_EQ(Query(store->Handle(), "PRAGMA journal_mode"), "wal");
    // In WAL mode this level does not sync every commit: a power cut may undo the latest ones, but
    // a killed process does not. AWriteThatReturnedSurvivesAKill depends on that.
    EXPECT_EQ(Query(store->Handle(), "PRAGMA synchronous"), "1");  // NORMAL
    // SQLite never checkpoints by itself after a commit, so the log grows until Checkpoint is
    // called or the store is closed.
    EXPECT_EQ(Query(store->Handle(), "PRAGMA wal_autocheckpoint"), "0");
    // Query would give "<error>" if the table did not exist, so "0" shows that it is there and
    // empty.
    EXPECT_EQ(Query(store->Handle(), "SELECT count(*) FROM reports"), "0");
    ASSERT_TRUE(store->SetInt("money", 1500));
    ASSERT_TRUE(store->SetFloat("volume", 0.7f));
    ASSERT_TRUE(store->SetString("car", "Cop_3"));
  }
  auto store = KeyValueStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 1500);
  EXPECT_EQ(store->GetFloat("volume"), 0.7f);
  EXPECT_EQ(store->GetString("car"), "Cop_3");
  // The streamed message is evaluated only when the expectation fails, so Lines()[0] is not
  // touched while the list is empty.
  EXPECT_TRUE(messages_.Lines().empty()) << messages_.Lines()[0];
}

TEST_F(StoreDir, CheckpointFoldsTheLogIntoTheFile) {
  auto store = KeyValueStore::Open(File());
  ASSERT_TRUE(store->SetInt("money", 10));
  ASSERT_TRUE(store->SetInt("money", 20));
  const fs::path wal = File().string() + "-wal";
  EXPECT_GT(fs::file_size(wal), 0u);

  store->Checkpoint();
  // The log is cut to zero length, not merely copied into the database and kept for reuse.
  EXPECT_EQ(fs::file_size(wal), 0u);
  // The main file alone now holds the value.
  const fs::path copy = dir_ / "copy" / "store.db";
  // A directory of its own keeps the original's log away from the copy, so the value can come only
  // from the main file.
  fs::create_directory(copy.parent_path());
  fs::copy_file(File(), copy);
  auto fromCopy = KeyValueStore::Open(copy);
  ASSERT_NE(fromCopy, nullptr);
  EXPECT_EQ(fromCopy->GetInt("money"), 20);
  EXPECT_TRUE(store->SetInt("money", 30));  // writes go on after a checkpoint
  EXPECT_EQ(store->GetInt("money"), 30);
}

TEST_F(StoreDir, InvalidFilesAreMovedAsideAndAFreshStoreStarts) {
  std::mt19937 rng(7);
  // A real store, cut short: its header promises pages the file does not have.
  const fs::path good = dir_ / "good.db";
  {
    // Closing at the end of the scope folds the log into good.db, so goodBytes is a complete
    // store. 200 values of 100 bytes are there to fill several pages.
    auto store = KeyValueStore::Open(good);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->SetString(std::to_string(i), std::string(100, 'v')));
  }
  const std::string goodBytes = ReadBytes(good);
  ASSERT_GT(goodBytes.size(), 5 * 4096u);
  // Readable header and schema, garbage in a page of entries: only the integrity check sees it.
  std::string damaged = goodBytes;
  // Bytes 16584 to 17583 lie inside the fifth page, which spans 16384 to 20479, so the first page
  // with the header and schema stays intact.
  damaged.replace(4 * 4096 + 200, 1000, RandomBytes(rng, 1000));
  const fs::path foreign = dir_ / "foreign.db";
  // The table has the store's name but other columns, so the name alone must not be enough to
  // accept a file.
  Exec(foreign, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1, 2)");
  // Not a store, though SQLite reads each of them happily.
  auto database = [&](const std::string& name, const char* sql) {
    const fs::path file = dir_ / (name + ".db");
    Exec(file, sql);
    return ReadBytes(file);
  };
  const std::string otherDatabase = database("other", "CREATE TABLE other(x); INSERT INTO other VALUES(41)");
  // The columns are right but key is not the primary key, so nothing would keep a key from having
  // two rows.
  const std::string keyless = database(
      "keyless",
      "CREATE TABLE entries(key TEXT, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);"
      "INSERT INTO entries VALUES('0', 'int', 5)");
  // The entries table is defined exactly as in the accepted "entries alone" case of
  // AnEmptyFileOrDatabaseIsANewStore, so the notes table alone makes this file foreign. Leaving
  // WAL mode at the end puts everything into the main file.
  const std::string extraTable = database("extra", "PRAGMA journal_mode=WAL;"
      "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
      "value NOT NULL) WITHOUT ROWID; CREATE TABLE notes(x); PRAGMA journal_mode=DELETE");
  // This trigger would empty the table after every insert: a save would seem to succeed and its
  // value would be gone.
  const std::string trigger = database("trigger",
      "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
      "value NOT NULL) WITHOUT ROWID; CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END");

  struct Case {
    const char* name;
    std::string bytes;
    std::string wal;  // a -wal beside it, if not empty
  };
  // The header text is 15 characters and a NUL, hence the length 16; with 4080 random bytes it
  // makes 4096. A full SQLite header is 100 bytes, so the 50 in "truncated header" cut it in half.
  const Case cases[] = {
      {"random bytes", RandomBytes(rng, 4096), ""},
      {"a few random bytes", RandomBytes(rng, 10), ""},
      {"random bytes with a log", RandomBytes(rng, 8192), RandomBytes(rng, 5000)},
      {"header then garbage", std::string("SQLite format 3\0", 16) + RandomBytes(rng, 4080), ""},
      {"truncated header", goodBytes.substr(0, 50), ""},
      {"truncated store", goodBytes.substr(0, goodBytes.size() / 2), ""},
      {"damaged page", damaged, ""},
      {"foreign entries table", ReadBytes(foreign), ""},
      {"one byte", "x", ""},
      {"another database", otherDatabase, ""},
      {"entries without their key", keyless, ""},
      {"a table more", extraTable, ""},
      {"a trigger", trigger, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // c refers into the array, so the pointer difference is the case's index. A directory per case
    // keeps CorruptFiles from seeing moves made by earlier ones.
    const fs::path dir = dir_ / std::to_string(&c - cases);
    fs::create_directory(dir);
    const fs::path file = dir / "store.db";
    WriteBytes(file, c.bytes);
    if (!c.wal.empty()) WriteBytes(file.string() + "-wal", c.wal);
    messages_.Clear();

    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), file);
    // The store starts empty: nothing is salvaged from the bad file, which stays whole under its
    // new name.
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(store->GetInt("a"), 1);

    std::vector<fs::path> moved = CorruptFiles(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), c.bytes);
    if (!c.wal.empty()) {
      EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), c.wal);
    }
    // One message has to name both the original path and the new one, so that the moved file can
    // be found from the log.
    ASSERT_EQ(messages_.Lines().size(), 1u);
    EXPECT_TRUE(messages_.Contains(file.string())) << messages_.Lines()[0];
    EXPECT_TRUE(messages_.Contains(moved[0].string())) << messages_.Lines()[0];
    EXPECT_EQ(messages_.Lines()[0].find('\n'), std::string::npos) << "one line per message";
  }
}

TEST_F(StoreDir, RepeatedCorruptionNeverOverwritesAMovedFile) {
  std::mt19937 rng(11);
  std::vector<std::string> contents;
  for (int i = 0; i < 3; ++i) {
    contents.push_back(RandomBytes(rng, 4096));
    WriteBytes(File(), contents.back());
    // The returned store is destroyed at the end of this statement, so the next round overwrites a
    // closed file.
    ASSERT_NE(KeyValueStore::Open(File()), nullptr);
  }
  // Likely all within one second, so the names need their suffixes.
  std::vector<fs::path> moved = CorruptFiles(dir_);
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> movedContents;
  for (const fs::path& p : moved) movedContents.push_back(ReadBytes(p));
  // Both lists are sorted because the order of the names need not be the order of the moves. An
  // overwritten file would leave one of the three contents missing.
  std::sort(movedContents.begin(), movedContents.end());
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(movedContents, contents);
}

// A file SQLite made but a kill stopped before the tables were all there.
TEST_F(StoreDir, AnEmptyFileOrDatabaseIsANewStore) {
  // A null statement leaves the file at zero bytes; the others build on such a file, which SQLite
  // takes for an empty database.
  const std::pair<const char*, const char*> cases[] = {
      {"empty file", nullptr},
      {"empty database", "PRAGMA journal_mode=WAL"},
      {"entries alone",
       "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
       "value NOT NULL) WITHOUT ROWID; INSERT INTO entries VALUES('money', 'int', 7)"},
  };
  for (const auto& [what, sql] : cases) {
    SCOPED_TRACE(what);
    const fs::path dir = dir_ / what;
    fs::create_directory(dir);
    const fs::path file = dir / "store.db";
    WriteBytes(file, "");
    if (sql) Exec(file, sql);
    {
      auto store = KeyValueStore::Open(file);
      ASSERT_NE(store, nullptr);
      // Only "entries alone" had a value, and it must survive: the missing table is added to the
      // file instead of the file being replaced.
      EXPECT_EQ(store->GetInt("money", -1), std::string_view(what) == "entries alone" ? 7 : -1);
      EXPECT_TRUE(store->SetInt("level", 3));
      EXPECT_EQ(Query(store->Handle(), "SELECT count(*) FROM reports"), "0");
    }
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("level"), 3);
    EXPECT_TRUE(CorruptFiles(dir).empty());
  }
  EXPECT_TRUE(messages_.Lines().empty()) << messages_.Lines()[0];
}

// The log holds the last commits: it must go aside with its database, byte for byte.
TEST_F(StoreDir, AForeignDatabaseGoesAsideWithItsLog) {
  ASSERT_EQ(RunInChild([&] {
              sqlite3* db = nullptr;
              sqlite3_open(File().c_str(), &db);
              sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE other(x);"
                           "INSERT INTO other VALUES(1)", nullptr, nullptr, nullptr);
              // A normal close would fold the log into the database and delete it, leaving nothing
              // to test. Leaving this way also drops the child's locks.
              _exit(0);  // no checkpoint: the table is in the log alone
              return 0;
            }),
            0);
  // Read before Open touches the files, as the reference for the byte comparison of the moved
  // ones.
  const std::string db = ReadBytes(File()), wal = ReadBytes(File().string() + "-wal");
  ASSERT_GT(wal.size(), 0u);
  ASSERT_TRUE(fs::exists(File().string() + "-shm"));

  auto store = KeyValueStore::Open(File());
  ASSERT_NE(store, nullptr);
  std::vector<fs::path> moved = CorruptFiles(dir_);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(moved[0]), db);
  EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), wal);
  // SQLite may rewrite this index of the log whenever it reads the database, so its presence is
  // checked but not its bytes.
  EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
  ASSERT_EQ(messages_.Lines().size(), 1u);
  // The table exists only in the log, so naming it means the log was read when the file was
  // judged.
  EXPECT_TRUE(messages_.Contains("other")) << messages_.Lines()[0];
  EXPECT_FALSE(store->HasKey("x"));
  EXPECT_TRUE(store->SetInt("x", 1));
}

TEST_F(StoreDir, DirectoryInThePlaceOfTheFileIsLeftAlone) {
  fs::create_directory(File());
  WriteBytes(File() / "keep", "x");
  // Here Open gives null instead of moving the obstacle aside and starting fresh, so callers must
  // be ready for null.
  EXPECT_EQ(KeyValueStore::Open(File()), nullptr);
  EXPECT_TRUE(messages_.Contains(File().string()));
  EXPECT_EQ(ReadBytes(File() / "keep"), "x");
  EXPECT_TRUE(CorruptFiles(dir_).empty());
}

// Both a and b are missing, so creating just the last directory would not be enough.
TEST_F(StoreDir, MissingDirectoriesAreCreated) {
  auto store = KeyValueStore::Open(dir_ / "a" / "b" / "store.db");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->SetInt("a", 1));
}

// query_only makes every write fail inside SQLite, which works even when the tests run as
// root (file permissions would not stop root). The first failure says so; from then on the store
// writes nothing, quietly, even once it could again, so the file keeps what it held.
TEST_F(StoreDir, AFailedWriteStopsTheStoreWithOneMessage) {
  const std::function<bool(KeyValueStore&)> writes[] = {
      [](KeyValueStore& s) { return s.SetInt("i", 2); },
      [](KeyValueStore& s) { return s.SetFloat("f", 2); },
      [](KeyValueStore& s) { return s.SetString("s", "two"); },
      [](KeyValueStore& s) { return s.SetInt("new", 2); },
      [](KeyValueStore& s) { return s.DeleteKey("i"); },
      [](KeyValueStore& s) { return s.DeleteAll(); },
      [](KeyValueStore& s) {
        SqliteStatement insert;
        insert.Prepare(s.Handle(), "INSERT INTO reports(time, kind, args) VALUES('t', 'k', 'a')", 0);
        return s.StepWrite(insert.get(), SQLITE_OK, "save the report k");
      },
  };
  const char* named[] = {"'i'", "'f'", "'s'", "'new'", "delete 'i'", "delete all keys", "save the report k"};
  for (size_t first = 0; first < std::size(writes); ++first) {
    SCOPED_TRACE("failing first: " + std::string(named[first]));
    const fs::path file = dir_ / std::to_string(first) / "store.db";
    {
      auto store = KeyValueStore::Open(file);
      ASSERT_TRUE(store->SetInt("i", 1));
      ASSERT_TRUE(store->SetFloat("f", 1));
      ASSERT_TRUE(store->SetString("s", "one"));
      ASSERT_TRUE(store->Saving());
      messages_.Clear();
      ASSERT_EQ(sqlite3_exec(store->Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
      EXPECT_FALSE(writes[first](*store));
      ASSERT_EQ(messages_.Lines().size(), 1u);
      EXPECT_TRUE(messages_.Contains(file.string())) << messages_.Lines()[0];
      EXPECT_TRUE(messages_.Contains(named[first])) << messages_.Lines()[0];
      EXPECT_TRUE(messages_.Contains("will not be saved")) << messages_.Lines()[0];
      EXPECT_TRUE(store->Stopped());
      EXPECT_FALSE(store->Saving());
      ASSERT_EQ(sqlite3_exec(store->Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
      for (const auto& write : writes) EXPECT_FALSE(write(*store));
      store->Checkpoint();
      EXPECT_EQ(messages_.Lines().size(), 1u) << messages_.Lines().back();
      EXPECT_EQ(store->GetInt("i"), 1);
    }
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->GetInt("i"), 1);
    EXPECT_EQ(store->GetFloat("f"), 1);
    EXPECT_EQ(store->GetString("s"), "one");
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_EQ(Query(store->Handle(), "SELECT count(*) FROM reports"), "0");
    EXPECT_TRUE(store->Saving()) << "the next start saves again";
    EXPECT_TRUE(store->SetInt("i", 3));
  }
}

// Runs body in a child whose files may not grow past limit bytes, the way a full disk stops
// them, root or not.
int RunOnAFullDisk(uintmax_t limit, const std::function<int()>& body) {
  return RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit now{};
    getrlimit(RLIMIT_FSIZE, &now);
    const rlimit full{static_cast<rlim_t>(limit), now.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 98;
    return body();
  });
}

// The disk fills during play: the store stops at the failed write, says so once, and writes
// nothing more even when there is room again, so the file holds the last write that was whole.
TEST_F(StoreDir, AWriteOnAFullDiskStopsTheStoreAndKeepsTheOldValue) {
  const fs::path file = File();
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->SetString("save", "old"));
  }
  int code = RunInChild([&] {
    auto store = KeyValueStore::Open(file);
    if (!store || !store->SetString("save", "older")) return 10;
    const uintmax_t used = std::max(fs::file_size(file), fs::file_size(file.string() + "-wal"));
    messages_.Clear();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{static_cast<rlim_t>(used), limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 11;
    if (store->SetString("save", std::string(100000, 'n'))) return 12;  // claimed success
    if (store->GetString("save") != "older") return 13;
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 100; ++i)
      if (store->SetString("save", "new")) return 14;  // a write after the failure reached the file
    if (!store->Stopped()) return 16;
    // Nor does a checkpoint or the close touch the file: the log keeps the last commits.
    const std::string before = ReadBytes(file);
    store->Checkpoint();
    store.reset();
    if (ReadBytes(file) != before) return 17;
    if (messages_.Lines().size() != 1 || !messages_.Contains("will not be saved")) return 15;
    return 0;
  });
  ASSERT_EQ(code, 0) << "10 setup, 11 setrlimit, 12 reported success, 13 lost old value, "
                        "14 wrote after the failure, 15 not one message, 16 not stopped, 17 file changed";
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("save"), "older");
  EXPECT_TRUE(CorruptFiles(dir_).empty());
}

// A full disk at the start: the log's index cannot be made, which SQLite reports as an I/O
// error. What is saved still plays, as from a read-only directory, and no byte changes.
TEST_F(StoreDir, AFullDiskAtTheStartPlaysFromTheSavedProgress) {
  {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->SetInt("money", 1761));
    ASSERT_TRUE(store->SetInt("level", 8));
  }
  ASSERT_FALSE(fs::exists(File().string() + "-shm"));
  const std::string bytes = ReadBytes(File());
  const int code = RunOnAFullDisk(fs::file_size(File()), [&] {
    auto store = KeyValueStore::Open(File());
    if (!store) return 10;
    if (store->GetInt("money") != 1761 || store->GetInt("level") != 8) return 11;
    if (store->Saving() || store->Stopped() || store->SetInt("money", 0)) return 12;
    store->Checkpoint();
    if (messages_.Lines().size() != 1 || !messages_.Contains("will not be saved")) return 13;
    return 0;
  });
  EXPECT_EQ(code, 0) << "10 no store, 11 progress not read, 12 write taken, 13 not one message";
  EXPECT_EQ(ReadBytes(File()), bytes);
  EXPECT_TRUE(CorruptFiles(dir_).empty());
  EXPECT_EQ(KeyValueStore::Open(File())->GetInt("money"), 1761);
}

// A second game on the same store reads the first one's progress, its last commits too, and
// writes nothing; the dumps read it as well. Once the first is gone the store saves again.
TEST_F(StoreDir, AStoreInUseByAnotherRunningGameIsOnlyRead) {
  auto first = KeyValueStore::Open(File());
  ASSERT_TRUE(first->SetInt("money", 5));
  auto second = KeyValueStore::Open(File());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetInt("money"), 5);
  EXPECT_FALSE(second->Saving());
  EXPECT_FALSE(second->Stopped());
  EXPECT_FALSE(second->SetInt("money", 6));
  second->Checkpoint();
  ASSERT_EQ(messages_.Lines().size(), 1u);
  EXPECT_TRUE(messages_.Contains("in use by another running game")) << messages_.Lines()[0];
  EXPECT_TRUE(first->SetInt("money", 7));  // the first plays and saves on
  first->Checkpoint();
  EXPECT_EQ(KeyValueStore::OpenReadOnly(File())->GetInt("money"), 7);
  // Another process, too: the lock is the file's, not this program's.
  EXPECT_EQ(RunInChild([&] {
              auto other = KeyValueStore::Open(File());
              return other && !other->Saving() && other->GetInt("money") == 7 ? 0 : 1;
            }),
            0);
  second.reset();
  first.reset();
  messages_.Clear();
  auto next = KeyValueStore::Open(File());
  EXPECT_TRUE(next->Saving());
  EXPECT_TRUE(next->SetInt("money", 8));
  EXPECT_TRUE(messages_.Lines().empty()) << messages_.Lines()[0];
}

// Deleted under the running game, the store's writes would go to files nobody reads: it says
// so once and stops, and the next start begins afresh. A store put in its place is not mixed
// into either.
TEST_F(StoreDir, AStoreDeletedWhileTheGameRunsStopsSaving) {
  for (const char* how : {"deleted", "replaced"}) {
    SCOPED_TRACE(how);
    const fs::path dir = dir_ / how, file = dir / "store.db";
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->SetInt("money", 5));
    messages_.Clear();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    if (std::string_view(how) == "replaced") {
      Exec(file, "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
                 "value NOT NULL) WITHOUT ROWID; INSERT INTO entries VALUES('money', 'int', 40)");
    }
    EXPECT_FALSE(store->SetInt("money", 6));
    EXPECT_FALSE(store->SetInt("level", 2));
    store->Checkpoint();
    EXPECT_TRUE(store->Stopped());
    ASSERT_EQ(messages_.Lines().size(), 1u);
    EXPECT_TRUE(messages_.Contains("deleted")) << messages_.Lines()[0];
    EXPECT_EQ(store->GetInt("money"), 5);
    store.reset();
    auto next = KeyValueStore::Open(file);
    EXPECT_EQ(next->GetInt("money", -1), std::string_view(how) == "replaced" ? 40 : -1);
    EXPECT_FALSE(next->HasKey("level"));
  }
}

TEST_F(StoreDir, ReadOnlyFileKeepsItsValuesAndRefusesWrites) {
  {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->SetInt("money", 5));
  }
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // mkdtemp made the directory accessible to its creator alone, so when root runs the tests the
  // ordinary user could not even enter it.
  GiveToUser(dir_);
  const int code = RunAsUser([&] {
    auto store = KeyValueStore::Open(File());
    if (!store) return 10;
    if (store->GetInt("money") != 5) return 11;
    if (store->SetInt("money", 6) || store->GetInt("money") != 5) return 12;
    // The child has its own copy of messages_, so the check must happen there. Opening and the
    // refused write together may log just one line.
    if (messages_.Lines().size() != 1 || !messages_.Contains("read-only")) return 13;
    return 0;
  });
  EXPECT_EQ(code, 0) << "10 no store, 11 value lost, 12 write taken, 13 not one message";
  EXPECT_TRUE(CorruptFiles(dir_).empty());
  EXPECT_EQ(KeyValueStore::Open(File())->GetInt("money"), 5);
}

// What the directory holds when the game finds it read-only: a store closed cleanly, one whose
// last commits are in its log (the game was killed), and a copy of a store with its log but
// without the log's index.
TEST_F(StoreDir, AReadOnlyDirectoryPlaysFromTheSavedProgress) {
  for (const char* what : {"closed", "killed", "copied"}) {
    SCOPED_TRACE(what);
    const fs::path dir = dir_ / what, file = dir / "store.db";
    fs::create_directory(dir);
    // Returning destroys the store, which folds the log in and removes it: that is the "closed"
    // case. Leaving by _exit keeps the log for the other two.
    ASSERT_EQ(RunInChild([&] {
                auto store = KeyValueStore::Open(file);
                if (!store || !store->SetInt("money", 5) || !store->SetString("car", "Cop_3")) return 1;
                if (std::string_view(what) == "closed") return 0;
                _exit(0);  // no checkpoint, no close: the values are in the log alone
              }),
              0);
    if (std::string_view(what) == "copied") fs::remove(file.string() + "-shm");
    // Confirms the starting point: without a log, "killed" and "copied" would repeat the "closed"
    // case.
    ASSERT_EQ(fs::exists(file.string() + "-wal"), std::string_view(what) != "closed");
    // Takes the write and execute bits from everyone, which leaves the files readable and nothing
    // more.
    for (const auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write & ~fs::perms::others_write & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    GiveToUser(dir_);
    // Without write permission on the directory no file can be created, renamed or removed in it,
    // so SQLite cannot add the log or index it would normally use.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = Listing(dir);
    messages_.Clear();
    const int code = RunAsUser([&] {
      auto store = KeyValueStore::Open(file);
      if (!store) return 10;
      if (store->GetInt("money") != 5 || store->GetString("car") != "Cop_3") return 11;
      if (store->SetInt("money", 6) || store->GetInt("money") != 5 || store->DeleteAll()) return 12;
      // Must neither change a file nor log a second message, which the count on the next line and
      // the later listing would show.
      store->Checkpoint();
      if (messages_.Lines().size() != 1 || !messages_.Contains("will not be saved")) return 13;
      return 0;
    });
    EXPECT_EQ(code, 0) << "10 no store, 11 progress not read, 12 write taken, 13 not one message";
    // Compares names and bytes, so a log or index created just for reading would fail as well.
    EXPECT_EQ(Listing(dir), before) << "nothing in the directory changes";
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  }
}

// A kill at each step of the move, and again at the first step of the next start's repair:
// every file of the broken store ends up, whole, under one moved-aside name.
int killAtStep = 0;
// Counted by the hook, which only children install. The parent's copy therefore stays 0 and every
// forked child starts counting from there.
int stepsTaken = 0;
void KillAtStep() {
  if (++stepsTaken == killAtStep) raise(SIGKILL);
}

TEST_F(StoreDir, AMoveAsideKilledAtAnyStepLosesNothing) {
  std::mt19937 rng(5);
  const std::pair<std::string, std::string> files[] = {
      {"", RandomBytes(rng, 4096)}, {"-wal", RandomBytes(rng, 5000)},
      {"-shm", RandomBytes(rng, 32768)}, {"-journal", RandomBytes(rng, 512)}};
  bool finished = false;
  // Each round dies one step later than the last. When a child gets through Open before reaching
  // its step, every step has been tried and the loop ends; the bound of 20 stops a move that never
  // finishes.
  for (int step = 1; !finished && step < 20; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    const fs::path dir = dir_ / std::to_string(step), file = dir / "store.db";
    fs::create_directory(dir);
    for (const auto& [suffix, bytes] : files) WriteBytes(file.string() + suffix, bytes);
    auto killedAt = [&](int at) {
      return RunInChild([&] {
        killAtStep = at;
        StoreFiles::SetStepHook(KillAtStep);
        return KeyValueStore::Open(file) ? 0 : 1;
      });
    };
    const int first = killedAt(step);
    finished = first == 0;
    if (!finished) {
      // RunInChild reports a signal as 128 plus its number, so a child that failed to open the
      // store and returned 1 fails here instead of counting as killed.
      ASSERT_EQ(first, 128 + SIGKILL);
      // The result is not looked at, since this start may be killed or may run through, depending
      // on how much was left to do.
      killedAt(1);
    }
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->SetInt("a", 1));
    std::vector<fs::path> moved = CorruptFiles(dir);
    ASSERT_EQ(moved.size(), 1u);
    // All four files must share the one moved name, because SQLite finds a log or journal by
    // adding a suffix to its database's name.
    for (const auto& [suffix, bytes] : files) EXPECT_EQ(ReadBytes(moved[0].string() + suffix), bytes) << suffix;
    EXPECT_FALSE(fs::exists(StoreFiles(file).MoveRecord()));
  }
  EXPECT_TRUE(finished) << "the move takes fewer steps than that";
}

// SQLite deletes a log that has no database; it may be the last commits of a store copied
// without its database.
TEST_F(StoreDir, ALogWithoutItsDatabaseIsMovedAsideNotDeleted) {
  std::mt19937 rng(9);
  const std::string wal = RandomBytes(rng, 5000);
  for (const char* main : {"missing", "empty"}) {
    SCOPED_TRACE(main);
    const fs::path dir = dir_ / main, file = dir / "store.db";
    fs::create_directory(dir);
    WriteBytes(file.string() + "-wal", wal);
    if (std::string_view(main) == "empty") WriteBytes(file, "");
    messages_.Clear();
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("a", 1));
    std::vector<std::string> kept;
    // Looks for the bytes under every name in the directory, since the new store may have a log of
    // its own beside the kept one.
    for (const auto& [name, bytes] : Listing(dir))
      if (bytes == wal) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(store\.db\.corrupt-\d{8}T\d{6}Z-wal)"))) << kept[0];
    ASSERT_EQ(messages_.Lines().size(), 1u);
    EXPECT_TRUE(messages_.Contains(kept[0])) << messages_.Lines()[0];
  }
}

// The game writes only what it reads back; a value put there from outside that the game
// cannot read gives the default, and the listing marks it.
TEST_F(StoreDir, ValuesTheGameCannotReadGiveTheDefaultAndAreMarked) {
  {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->SetInt("good", 3));
  }
  // Written with plain SQL, past the setters and their checks. Every kind is a valid one, but most
  // values do not fit it; -1e400 is beyond a double and becomes minus infinity.
  Exec(File(), "INSERT INTO entries VALUES('int text', 'int', 'abc'), ('int real', 'int', -1e400),"
               "('int big', 'int', 4294967296), ('float big', 'float', 1e300), ('float text', 'float', '2'),"
               "('string blob', 'string', x'00ff'), ('string int', 'string', 5), ('float int', 'float', 2)");
  auto store = KeyValueStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("int text", 1), 1);
  EXPECT_EQ(store->GetInt("int real", 1), 1);
  // 4294967296 is 2^32: cutting it to 32 bits would give 0, so getting the default 1 shows that
  // the range is checked.
  EXPECT_EQ(store->GetInt("int big", 1), 1);
  // The largest float is about 3.4e38, so narrowing 1e300 would overflow.
  EXPECT_EQ(store->GetFloat("float big", 1), 1);
  EXPECT_EQ(store->GetFloat("float text", 1), 1);
  EXPECT_EQ(store->GetString("string blob", "d"), "d");
  EXPECT_EQ(store->GetString("string int", "d"), "d");
  // An integer in a float entry is accepted: 2 comes back, not the default 1, and the listing
  // calls it readable.
  EXPECT_EQ(store->GetFloat("float int", 1), 2);
  std::vector<std::tuple<std::string, bool, std::string>> all;
  for (const auto& e : store->All()) all.emplace_back(e.key, e.readable, e.value);
  // Readable entries show the bare value. The others show SQLite's type before it, and a blob is
  // given by its size.
  const std::vector<std::tuple<std::string, bool, std::string>> expected = {
      {"float big", false, "real 1e+300"},    {"float int", true, "2"},
      {"float text", false, "text '2'"},      {"good", true, "3"},
      {"int big", false, "integer 4294967296"}, {"int real", false, "real -inf"},
      {"int text", false, "text 'abc'"},      {"string blob", false, "blob of 2 bytes"},
      {"string int", false, "integer 5"},
  };
  EXPECT_EQ(all, expected);
}

// The child saves in a loop and reports each value once SetInt has returned; it is killed at a
// random moment. Every reported value must be in the file, and the file must open cleanly.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportTo) {
  auto store = KeyValueStore::Open(file);
  if (!store) _exit(2);
  // Continues from the stored value, so the numbers rise by one across all rounds and a lost save
  // shows up as a smaller number.
  for (int i = store->GetInt("k", 0) + 1;; ++i) {
    if (!store->SetInt("k", i)) _exit(3);
    // Writes this small to a pipe are atomic, so the parent never reads half a number. If the pipe
    // fills up, the child waits here until the kill, still with at most one saved value
    // unreported.
    if (write(reportTo, &i, sizeof i) != sizeof i) _exit(4);
    if (i % 64 == 0) store->Checkpoint();  // so some kills land in a checkpoint
  }
}

TEST_F(StoreDir, AWriteThatReturnedSurvivesAKill) {
  const unsigned seed = TestSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set PURSUIT_TEST_SEED to repeat)");
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 5000);

  int stored = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // Does not return: it ends by the kill or by an exit code of its own, so the child never
      // runs the rest of the test.
      SaveUntilKilled(File(), fds[1]);
    }
    // While the parent held a write end, its reads would never see the end of the pipe, and the
    // loop after the kill would hang.
    close(fds[1]);
    // The delay runs from the first save, so that a slow start (a busy machine, a sanitizer)
    // cannot use it up in every round.
    int reported = stored;
    int v;
    // Blocks until the first save is reported. If the child fails before that, the pipe closes,
    // reported keeps its value and the status check below fails the test.
    if (read(fds[0], &v, sizeof v) == sizeof v) reported = v;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child loops forever unless something fails, so a normal exit means an error: 2 for
    // opening, 3 for saving, 4 for reporting.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    while (read(fds[0], &v, sizeof v) == sizeof v) reported = v;
    close(fds[0]);

    // Lives until the end of the round, so the file is closed again before the next child is
    // forked.
    auto store = KeyValueStore::Open(File());
    ASSERT_NE(store, nullptr);
    const int now = store->GetInt("k");
    // One more than reported: killed after the commit, before the report.
    ASSERT_GE(now, reported);
    // With 41 as the last reported value, the file may hold 41 or 42. 40 would be a lost save, and
    // 43 a save made without reporting the one before.
    ASSERT_LE(now, reported + 1);
    stored = now;
  }
  // Guards against a run in which nothing was ever saved and the comparisons held for zeros alone.
  EXPECT_GT(stored, 0);
  EXPECT_TRUE(CorruptFiles(dir_).empty());
  EXPECT_TRUE(messages_.Lines().empty()) << messages_.Lines()[0];
}

}  // namespace
}  // namespace engine
