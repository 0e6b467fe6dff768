// Batches: several writes of one change of the game, committed together or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives a test its own temporary directory and a sink that collects log lines, so it can check
// both what reached the file and how many messages were written. Stderr logging is off while the
// test runs.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pursuit-batch-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so dir_ can take the name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log::SetStderr(false);
  }
  void TearDown() override {
    log::SetStderr(true);
    // With an error_code, a failed removal doesn't throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / "store.db"; }

  fs::path dir_;
  log::MemorySink messages_;
};

// What another connection to the file sees: only what was committed.
std::string Committed(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  // Stays as it is when the open, the prepare or the step gives no row, so a missing key and an
  // unreadable file look alike to the caller.
  std::string value = "<none>";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  // Both calls accept null, so they run whichever step failed. The statement goes first:
  // sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return value;
}

// The hook the web build syncs from: once per committed transaction, each time with the
// change whole in the file and no transaction open; never for a change that rolled back.
TEST_F(BatchTest, CommitHookRunsAfterEachCommittedChangeOnly) {
  auto store = KeyValueStore::Open(File());
  ASSERT_NE(store, nullptr);
  std::vector<std::string> seen;
  // Committed reads through a second connection, so each entry records what the file holds at that
  // moment, not the store's own view.
  store->SetCommitHook([&] {
    EXPECT_FALSE(store->InBatch());
    EXPECT_NE(sqlite3_get_autocommit(store->Handle()), 0) << "a transaction is still open";
    seen.push_back(Committed(File(), "a") + "/" + Committed(File(), "b"));
  });
  store->SetInt("a", 1);
  {
    KeyValueStore::Batch outer(store.get());
    store->SetInt("a", 2);
    {
      KeyValueStore::Batch inner(store.get());
      store->SetInt("b", 3);
    }
    // The one entry comes from the lone SetInt before the batch.
    EXPECT_EQ(seen.size(), 1u) << "nothing is committed inside a batch";
  }
  { KeyValueStore::Batch empty(store.get()); }  // commits nothing
  try {
    KeyValueStore::Batch failed(store.get());
    store->SetInt("a", 9);
    throw std::runtime_error("the change is cut short");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1/<none>", "2/3"}));
}

TEST_F(BatchTest, NestedBatchesCommitOnceWhenTheOutermostEnds) {
  auto store = KeyValueStore::Open(File());
  ASSERT_NE(store, nullptr);
  int commits = 0;
  // The comparison adds 0 or 1, and counts only a statement whose whole text is COMMIT.
  store->SetStatementHook([&](std::string_view sql) { commits += sql == "COMMIT"; });
  {
    KeyValueStore::Batch change(store.get());
    EXPECT_TRUE(store->InBatch());
    EXPECT_TRUE(store->SetInt("money", 800));
    {
      KeyValueStore::Batch inner(store.get());
      EXPECT_TRUE(store->SetString("boosters", "1\\0\\0"));
    }
    EXPECT_EQ(store->GetString("boosters"), "1\\0\\0") << "the change reads its own writes";
    EXPECT_EQ(Committed(File(), "money"), "<none>");
    EXPECT_EQ(Committed(File(), "boosters"), "<none>") << "an inner batch joins the outer one";
    store->Checkpoint();  // waits for the change
    EXPECT_EQ(commits, 0);
  }
  EXPECT_FALSE(store->InBatch());
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(Committed(File(), "money"), "800");
  EXPECT_EQ(Committed(File(), "boosters"), "1\\0\\0");
  EXPECT_TRUE(store->SetInt("money", 700)) << "a write alone commits again";
  EXPECT_EQ(Committed(File(), "money"), "700");
  EXPECT_TRUE(messages_.Lines().empty()) << messages_.Lines()[0];
}

TEST_F(BatchTest, AnExceptionOrAFailedWriteTakesTheWholeChangeBack) {
  auto store = KeyValueStore::OpenInMemory();
  ASSERT_NE(store, nullptr);
  auto readOnly = [&](bool on) {
    // Makes SQLite refuse writes on this connection, which works for an in-memory store where file
    // permissions can't.
    sqlite3_exec(store->Handle(), on ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, nullptr);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The failed write must stay last: it stops the store, so the setup writes of a case after it
  // would be refused.
  const Case cases[] = {
      {"an exception out of the change",
       [&] {
         try {
           KeyValueStore::Batch change(store.get());
           store->SetInt("a", 2);
           store->SetInt("b", 2);
           throw std::runtime_error("stop");
         } catch (const std::runtime_error&) {
         }
       }},
      {"an exception out of an inner batch, caught in the change",
       [&] {
         KeyValueStore::Batch change(store.get());
         store->SetInt("a", 2);
         try {
           KeyValueStore::Batch inner(store.get());
           store->SetInt("b", 2);
           throw std::runtime_error("stop");
         } catch (const std::runtime_error&) {
         }
         // Unwinding ended the inner batch, and that dooms the outer one although the exception
         // was caught here. So a goes back to 1 too.
         EXPECT_FALSE(store->SetInt("c", 2)) << "the change is lost already";
       }},
      {"a failed write",
       [&] {
         KeyValueStore::Batch change(store.get());
         EXPECT_TRUE(store->SetInt("a", 2));
         readOnly(true);
         EXPECT_FALSE(store->SetInt("b", 2));
         // Writing is allowed again before c is tried, so its refusal comes from the store and not
         // from query_only.
         readOnly(false);
         EXPECT_FALSE(store->SetInt("c", 2)) << "later writes of the change are refused";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from 1, writes 2 inside the change and 3 after it, so a value read back
    // tells which write it came from.
    ASSERT_TRUE(store->SetInt("a", 1) && store->SetInt("b", 1) && store->SetInt("c", 1));
    messages_.Clear();
    c.change();
    EXPECT_FALSE(store->InBatch());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 1);
    EXPECT_EQ(store->GetInt("c"), 1);
    EXPECT_LE(messages_.Lines().size(), 1u) << "the failed write's message alone";
    if (store->Stopped()) {
      // A failed write stops the store for the run: the record stays at the last whole change.
      EXPECT_STREQ(c.what, "a failed write");
      EXPECT_FALSE(store->SetInt("a", 3));
      EXPECT_EQ(store->GetInt("a"), 1);
      continue;
    }
    EXPECT_TRUE(store->SetInt("a", 3)) << "the next change is saved";
    EXPECT_EQ(store->GetInt("a"), 3);
  }
  EXPECT_TRUE(store->Stopped()) << "the failed write stopped the store";
}

// A full disk shows at the commit, where the log is written: the whole change stays out.
TEST_F(BatchTest, ACommitThatCannotBeWrittenKeepsTheLastWholeChange) {
  const fs::path file = File();
  // The size limit and the ignored signal stay in the child. It leaves through _exit, so it never
  // runs TearDown, which would delete the directory the parent still needs.
  const pid_t pid = fork();
  if (pid == 0) {
    // Growing a file past the limit raises SIGXFSZ, which kills by default. Ignored, it lets the
    // write fail with an error SQLite can report.
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = KeyValueStore::Open(file);
    if (!store || !store->SetString("money", "800") || !store->SetString("boosters", "1")) _exit(10);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is the log's present size, so appending to it fails. Only the soft limit drops;
    // the hard one is kept so that the child can raise it again below.
    const rlimit full{static_cast<rlim_t>(fs::file_size(file.string() + "-wal")), limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
    {
      KeyValueStore::Batch change(store.get());
      // Both writes must still succeed here, or the failure would not be the commit's.
      if (!store->SetString("money", std::string(20000, '6')) || !store->SetString("boosters", "2")) _exit(12);
    }
    // The commit runs as the batch goes out of scope and returns nothing, so its failure shows
    // only in the values read back and in the message.
    if (store->GetString("money") != "800" || store->GetString("boosters") != "1") _exit(13);
    // Checked in the child because its messages_ is a copy made by fork; the parent's never
    // receives these lines.
    if (!messages_.Contains("cannot commit a change")) _exit(15);
    // Stopped for the run, even with room again: nothing after the failure reaches the file.
    setrlimit(RLIMIT_FSIZE, &limit);
    {
      KeyValueStore::Batch change(store.get());
      if (store->SetString("money", "600") || store->SetString("boosters", "3")) _exit(14);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status has a meaning only if the child exited by itself, so this comes first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "10 setup, 11 setrlimit, 12 the write failed before the commit, "
                                       "13 half a change kept, 14 wrote after the failure, 15 no message";
  // The child never closed its store, so this opens the file and log just as they were left.
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("money"), "800");
  EXPECT_EQ(store->GetString("boosters"), "1");
}

}  // namespace
}  // namespace engine
