#pragma once
// Plain diagnostic messages: the exact texts the game prints, one per line.
// They go to stderr (unless muted), to an optional file, and to any memory sinks.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

// Development detail, such as a driver's state switches: dropped, not even built into a
// line for the sinks, unless debug messages are switched on.
void Debug(std::string_view message);
void SetDebug(bool enabled);  // off by default
bool DebugEnabled();          // test before building a costly message
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// Also append every message to this file; false (and a message) if it cannot be opened.
bool SetFile(const std::filesystem::path& file);
void CloseFile();
// Some message could not be written to the file since it was set: the file is incomplete.
bool FileFailed();
void SetStderr(bool enabled);

// Collects messages while it lives; tests read them back.
class MemorySink {
 public:
  MemorySink();
  ~MemorySink();
  MemorySink(const MemorySink&) = delete;
  MemorySink& operator=(const MemorySink&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // some line contains text
  size_t Count(std::string_view line) const;   // lines equal to line
  void Clear() { lines_.clear(); }

 private:
  friend void Write(Level, std::string_view);
  std::vector<std::string> lines_;
};

}  // namespace engine::log
