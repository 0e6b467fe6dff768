#pragma once
// The files of one store on disk: the database and the files SQLite keeps beside it. They
// belong together: a log replayed into another database, or deleted because its database is
// gone, loses saved progress. So a broken store moves aside as a whole, and the move is
// written down first, so that whatever instant a kill lands at, the next start finishes it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreFiles {
 public:
  explicit StoreFiles(std::filesystem::path file) : file_(std::move(file)) {}

  // The suffixes of the files SQLite keeps beside a database.
  static constexpr std::string_view SideSuffixes[] = {"-wal", "-shm", "-journal"};

  const std::filesystem::path& File() const { return file_; }
  std::filesystem::path Side(std::string_view suffix) const;
  // Where the record of a move in progress lives.
  std::filesystem::path MoveRecord() const { return Side(".moving"); }

  // Size of a file; nullopt when it does not exist (or cannot be looked at).
  static std::optional<uintmax_t> SizeOf(const std::filesystem::path& p);

  // The first bytes of a non-empty file must be SQLite's header. Why it is not a database,
  // or empty when it may be one (also when it is missing or empty).
  std::string HeaderProblem() const;

  // Finishes a move aside that was cut short, and moves aside a log whose database is missing
  // or empty (SQLite would delete it). Every move is logged. False when something
  // that needed moving could not be moved.
  bool Recover();

  // Moves the database and its side files to "<file>.corrupt-<UTC time>[.n]" (plus their
  // suffixes), a name none of them has yet; returns that name, or nullopt and why.
  std::optional<std::filesystem::path> MoveAside(std::string& why);

  // Tests only: called before every change to the files, so that a test can kill there.
  static void SetStepHook(void (*hook)());

 private:
  bool Finish(const std::filesystem::path& target, std::string& why);
  std::filesystem::path file_;
};

}  // namespace engine
