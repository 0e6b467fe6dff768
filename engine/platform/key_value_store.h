#pragma once
// The saved-progress store: integers, floats and strings by text key, kept in SQLite.
// A write outside a batch is its own committed transaction, so a write that returned survives
// a crash; a batch makes several writes one transaction. Once a write fails, or the file goes
// away, the store writes nothing more in this run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  enum class Kind { Int, Float, String };
  struct Entry {
    std::string key;
    Kind kind;
    // What the game reads, as text: the shortest round-trip form for floats. When the game
    // cannot read the stored value (and so uses its default), a description of what is stored.
    std::string value;
    bool readable = true;
  };

  // Opens or creates the store file. A file that cannot be opened or is not a store (an
  // empty file is a new one) is moved aside with its side files as
  // "<file>.corrupt-<UTC timestamp>", with a message, and a fresh store starts in its place.
  // A store that cannot be written (read-only, no room, I/O errors), or that another running
  // game holds (a lock beside the file, "<file>.lock"), is read all the same, with one
  // message that progress will not be saved; its writes then fail quietly. Returns null only
  // if no store can be had.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  // For looking at a store: changes no file, never moves one aside. Null, with a message,
  // when the file is missing, unreadable or not a store.
  static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::filesystem::path& file);
  // A private in-memory store, for tests.
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key has one kind; reading it as another kind, or a missing key, gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // False when the write failed; the value is then not stored. The first failure says so and
  // stops the store (see Saving).
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // One change of the game made of several writes: they commit together when the outermost
  // batch ends, and none of them does when it ends by an exception or after one of them
  // failed (the later ones are then refused), so a kill or a failing disk leaves the store at
  // the last whole change. A batch opened inside another joins it. Null store: no batch.
  class Batch {
   public:
    explicit Batch(KeyValueStore* store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore* store_;  // outlives the scope, which lives on the stack of one change
    int exceptions_;
  };
  bool InBatch() const { return batchDepth_ > 0; }

  // Folds the write-ahead log into the database; called at quiet moments only.
  void Checkpoint();

  // False once nothing more is saved: the store could not be written when it opened, or since
  // then a write failed or its file was deleted. The game plays on from what it holds.
  bool Saving() const { return !readOnly_ && !stopped_; }
  // A write failed or the file went away after the store opened: changes since are lost.
  bool Stopped() const { return stopped_; }
  // Steps a bound write statement on another table of this file (see Handle) under the same
  // rules: refused once the store stopped, and a failure stops it. what: "save the report x".
  bool StepWrite(sqlite3_stmt* s, int bindRc, std::string_view what);

  // Called after each committed transaction (a write outside a batch, or a whole batch), never
  // inside one, so the files then hold one whole change: the web build copies them to the
  // browser's storage from here.
  void SetCommitHook(std::function<void()> hook) { commitHook_ = std::move(hook); }

  // Tests only: called with its SQL after each statement run on this store's connection
  // (reads, writes, commits, other tables' too), so that a test can stop the game there.
  void SetStatementHook(std::function<void(std::string_view sql)> hook);

  std::vector<Entry> All() const;  // sorted by key
  const std::filesystem::path& File() const { return file_; }  // empty for in-memory
  bool ReadOnly() const { return readOnly_; }
  sqlite3* Handle() const { return db_; }  // for other tables of the same file

  // The store the game's persistent fields use; set by whoever owns it.
  static KeyValueStore* Current();
  static void SetCurrent(KeyValueStore* store);

  static std::string_view KindName(Kind kind);  // "int", "float", "string"

 private:
  KeyValueStore() = default;
  struct Statements;
  bool Prepare();
  bool Finish(sqlite3_stmt* s, int bindRc, std::string_view action, std::optional<std::string_view> key);
  static std::unique_ptr<KeyValueStore> OpenInUse(std::unique_ptr<KeyValueStore> store);
  void Watch();
  bool Writable();
  void Stop(const std::string& why);
  void BeginBatch();
  void EndBatch(bool commit);
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool readOnly_ = false;
  bool stopped_ = false;
  int lock_ = -1;                     // held while this game may write the file
  std::optional<std::pair<uint64_t, uint64_t>> opened_;  // the file's device and inode
  std::unique_ptr<Statements> st_;
  int batchDepth_ = 0;
  bool batchFailed_ = false;  // a write of the open batch failed: it will roll back
  bool batchWrote_ = false;   // the open batch has something to commit
  std::function<void(std::string_view)> statementHook_;
  std::function<void()> commitHook_;
};

}  // namespace engine
