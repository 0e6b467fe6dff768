#include "engine/platform/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

void (*stepHook)() = nullptr;

void Step() {
  if (stepHook) stepHook();
}

// A path that cannot be looked at counts as there: nothing may be moved onto it.
bool Exists(const fs::path& p) {
  std::error_code ec;
  fs::file_status s = fs::symlink_status(p, ec);
  return s.type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path result = p;
  result += suffix;
  return result;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, n);
}

// Only names this file gives: a record pointing anywhere else is not followed.
bool IsTargetName(std::string_view name, std::string_view base) {
  const std::string prefix = std::string(base) + ".corrupt-";
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 40 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= '0' && c <= '9') || c == 'T' || c == 'Z' || c == '.')) return false;
  return true;
}

void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// On disk before any file moves, so a power loss cannot reorder the two.
bool WriteDurably(const fs::path& file, const std::string& text, std::string& why) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  if (!ok) why = "cannot write " + file.string() + ": " + std::strerror(errno);
  ::close(fd);
  if (!ok) {
    std::error_code ec;
    fs::remove(file, ec);
    return false;
  }
  SyncDirectory(file.parent_path());
  return true;
}

}  // namespace

void StoreFiles::SetStepHook(void (*hook)()) { stepHook = hook; }

fs::path StoreFiles::Side(std::string_view suffix) const { return WithSuffix(file_, suffix); }

std::optional<uintmax_t> StoreFiles::SizeOf(const fs::path& p) {
  std::error_code ec;
  uintmax_t size = fs::file_size(p, ec);
  if (ec) return std::nullopt;
  return size;
}

std::string StoreFiles::HeaderProblem() const {
  std::optional<uintmax_t> size = SizeOf(file_);
  if (!size || *size == 0) return "";
  static constexpr char kMagic[] = "SQLite format 3";  // and its NUL: 16 bytes
  char head[sizeof kMagic] = {};
  std::ifstream in(file_, std::ios::binary);
  if (!in) return "";  // SQLite will say why it cannot be read
  in.read(head, sizeof head);
  if (in.gcount() < static_cast<std::streamsize>(sizeof head))
    return "not a database: only " + std::to_string(*size) + (*size == 1 ? " byte" : " bytes");
  if (std::memcmp(head, kMagic, sizeof head) != 0) return "not a database: it does not begin with SQLite's header";
  return "";
}

std::optional<fs::path> StoreFiles::MoveAside(std::string& why) {
  const std::string stamp = ".corrupt-" + UtcStamp();
  fs::path target;
  for (int n = 0;; ++n) {
    target = WithSuffix(file_, n == 0 ? stamp : stamp + "." + std::to_string(n));
    bool taken = Exists(target);
    for (std::string_view side : SideSuffixes) taken = taken || Exists(WithSuffix(target, side));
    if (!taken) break;
  }
  Step();
  if (!WriteDurably(MoveRecord(), target.filename().string(), why)) return std::nullopt;
  if (!Finish(target, why)) return std::nullopt;  // the record stays: the next start finishes
  return target;
}

bool StoreFiles::Finish(const fs::path& target, std::string& why) {
  // The database last: until it goes, the files still look like the store they were.
  constexpr std::string_view parts[] = {SideSuffixes[0], SideSuffixes[1], SideSuffixes[2], ""};
  for (std::string_view part : parts) {
    const fs::path from = Side(part), to = WithSuffix(target, part);
    if (!Exists(from)) continue;
    if (Exists(to)) {
      // Appeared after the move began; never overwrite what was moved.
      log::Error("store " + file_.string() + ": " + from.string() + " stays where it is: " + to.string() +
                 " is already taken");
      continue;
    }
    Step();
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      why = "cannot move " + from.string() + ": " + ec.message();
      return false;
    }
  }
  SyncDirectory(file_.parent_path());
  Step();
  std::error_code ec;
  fs::remove(MoveRecord(), ec);
  if (ec) {
    why = "cannot remove " + MoveRecord().string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool StoreFiles::Recover() {
  const fs::path record = MoveRecord();
  if (SizeOf(record)) {
    std::ifstream in(record, std::ios::binary);
    std::string name((std::istreambuf_iterator<char>(in)), {});
    std::string why;
    if (IsTargetName(name, file_.filename().string())) {
      const fs::path target = file_.parent_path() / name;
      // The database goes last: once it is there, all went, and what is here now is newer.
      if (Exists(target)) {
        Step();
        std::error_code ec;
        fs::remove(record, ec);
      } else if (!Finish(target, why)) {
        log::Error("store " + file_.string() + ": cannot finish moving it to " + target.string() + ": " + why);
        return false;
      } else {
        log::Error("store " + file_.string() + ": finished moving the unusable store to " + target.string() +
                   " (the game was stopped while moving it)");
      }
    } else {
      // Written before anything moves: a record that is not whole means nothing has moved.
      Step();
      std::error_code ec;
      fs::remove(record, ec);
    }
  }
  std::optional<uintmax_t> main = SizeOf(file_);
  if (main && *main > 0) return true;
  // A rollback journal of an empty database holds nothing (a kill while SQLite made the file
  // leaves one); a log holds commits.
  std::optional<uintmax_t> wal = SizeOf(Side("-wal"));
  if (!wal || *wal == 0) return true;
  std::string why;
  std::optional<fs::path> moved = MoveAside(why);
  if (!moved) {
    log::Error("store " + file_.string() + " has a log but no database, and it cannot be moved aside: " + why);
    return false;
  }
  log::Error("store " + file_.string() + " has a log but no database; moved the log to " + moved->string() +
             "-wal before SQLite would delete it");
  return true;
}

}  // namespace engine
