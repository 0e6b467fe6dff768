/*
 * Sends each message to a stderr logger unless muted, then to a file logger if one is set, then to
 * the memory sinks alive at that moment. One State, built on first use, holds these targets and
 * the switches the free functions set. Messages of every level pass through Write, which alone
 * drops debug ones.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine::log {
namespace {

struct State {
  std::shared_ptr<spdlog::logger> err;
  std::shared_ptr<spdlog::logger> file;
  bool toStderr = true;
  bool debug = false;
  bool fileFailed = false;
  std::vector<MemorySink*> sinks;

  State() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    err = std::make_shared<spdlog::logger>("pursuit", sink);
    err->set_pattern("%v");
    // A spdlog logger starts at info level, which would swallow debug messages even after
    // SetDebug(true); Write does the filtering instead.
    err->set_level(spdlog::level::debug);
  }
};

State& S() {
  static State state;
  return state;
}

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    default: return spdlog::level::info;
  }
}

}  // namespace

void Write(Level level, std::string_view message) {
  State& s = S();
  if (level == Level::Debug && !s.debug) return;
  // The message is an argument, not the format string, so braces in it are printed as they are.
  if (s.toStderr) s.err->log(ToSpd(level), "{}", message);
  if (s.file) {
    s.file->log(ToSpd(level), "{}", message);
    s.file->flush();
  }
  for (MemorySink* sink : s.sinks) sink->lines_.emplace_back(message);
}

void Debug(std::string_view message) { Write(Level::Debug, message); }
void SetDebug(bool enabled) { S().debug = enabled; }
bool DebugEnabled() { return S().debug; }
void Info(std::string_view message) { Write(Level::Info, message); }
void Warning(std::string_view message) { Write(Level::Warning, message); }
void Error(std::string_view message) { Write(Level::Error, message); }

bool SetFile(const std::filesystem::path& file) {
  // The old file goes first, so if opening fails the error below reaches only stderr and the
  // sinks.
  CloseFile();
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    auto logger = std::make_shared<spdlog::logger>("pursuit-file", sink);
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::debug);
    // A write or flush that fails (a full disk) is noted for the end of the run, not printed
    // for every message.
    logger->set_error_handler([](const std::string&) { S().fileFailed = true; });
    // Cleared only once the new file is open; CloseFile leaves the flag alone, so FileFailed still
    // answers afterwards.
    S().fileFailed = false;
    S().file = logger;
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Error("cannot open log file " + file.string() + ": " + e.what());
    return false;
  }
}

void CloseFile() { S().file.reset(); }

bool FileFailed() { return S().fileFailed; }

void SetStderr(bool enabled) { S().toStderr = enabled; }

MemorySink::MemorySink() { S().sinks.push_back(this); }

// State keeps raw pointers, so a sink must leave the list before it dies, or Write would append to
// freed memory.
MemorySink::~MemorySink() { std::erase(S().sinks, this); }

bool MemorySink::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// With the lines "a" and "ab", Count("a") is 1, while Contains("a") matches either.
size_t MemorySink::Count(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine::log
