#pragma once
// Making and checking the SQLite connection under a KeyValueStore. A file is a store only if
// it holds the store's tables, exactly as the game makes them, and nothing else; an empty
// file or database is a new store.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace engine {

class StoreDatabase {
 public:
  // Invalid: the file's content is not a usable store, so moving it aside loses nothing.
  // Failed: something else is wrong (locked, I/O, no room, no permission): the file stays.
  enum class Outcome { Ok, Invalid, Failed };
  struct Attempt {
    Outcome outcome = Outcome::Ok;
    int code = SQLITE_OK;  // SQLite's result code when Failed
    std::string why;
    bool readOnly = false;  // Ok, but writes will fail
  };

  // Read-write, in WAL mode, creating the file and the tables if need be. Writes nothing
  // before the content is known to be a store's.
  static Attempt OpenWritable(const std::filesystem::path& file, sqlite3*& db);
  static Attempt OpenInMemory(sqlite3*& db);
  // Never writes, creates, converts or locks out anything in the file's directory: for
  // looking at a store, and for playing from one the game cannot write. Writes through the
  // connection fail.
  static Attempt OpenReadable(const std::filesystem::path& file, sqlite3*& db);

  // The failure means the file or its directory cannot be written (read-only, no room, I/O
  // errors), not that it is broken.
  static bool CannotWrite(int code);
};

}  // namespace engine
