#pragma once
// The saved-progress store: integers, floats and strings by text key, kept in SQLite.
// Every write is its own committed transaction, so a write that returned survives a crash.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class KeyValueStore {
 public:
  enum class Kind { Int, Float, String };
  struct Entry {
    std::string key;
    Kind kind;
    std::string value;  // as text: the shortest round-trip form for floats
  };

  // Opens or creates the store file. A file that cannot be opened or is not a valid
  // database is moved aside as "<file>.corrupt-<UTC timestamp>" with a message, and a
  // fresh store starts in its place. Returns null only if even a fresh file cannot be made.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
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

  // False (and a logged message) when the write failed; the value is then not stored.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Folds the write-ahead log into the database; called at quiet moments only.
  void Checkpoint();

  std::vector<Entry> All() const;  // sorted by key
  const std::filesystem::path& File() const { return file_; }  // empty for in-memory
  sqlite3* Handle() const { return db_; }  // for other tables of the same file

  // The store the game's persistent fields use; set by whoever owns it.
  static KeyValueStore* Current();
  static void SetCurrent(KeyValueStore* store);

  static std::string_view KindName(Kind kind);  // "int", "float", "string"

 private:
  KeyValueStore() = default;
  struct Statements;
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::unique_ptr<Statements> st_;
};

}  // namespace engine
