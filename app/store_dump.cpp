/*
 * Prints the saved progress or the stored reports as tab-separated lines for scripts. Both dumps
 * first ask Look whether the file is there, then open it read-only and turn any failure into exit
 * code 1.
 */
#include "app/store_dump.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_publisher.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

enum class Found { Yes, No, Unknown };

Found Look(const fs::path& file) {
  std::error_code ec;
  fs::file_status s = fs::status(file, ec);
  // The type is tested before ec, since a missing file may set ec as well and is no error here.
  if (s.type() == fs::file_type::not_found) return Found::No;
  if (ec) {
    engine::log::Error("cannot read the store " + file.string() + ": " + ec.message());
    return Found::Unknown;
  }
  return Found::Yes;
}

}  // namespace

int DumpStore(const fs::path& file, std::ostream& out) {
  Found found = Look(file);
  if (found != Found::Yes) return found == Found::No ? 0 : 1;
  auto store = engine::KeyValueStore::OpenReadOnly(file);
  if (!store) return 1;
  for (const auto& e : store->All()) {
    out << e.key << '\t' << engine::KeyValueStore::KindName(e.kind) << '\t' << e.value;
    if (!e.readable) out << "\tunreadable: the game uses its default";
    out << '\n';
  }
  // The flush brings out a late write error, such as a full disk, while it can still change the
  // exit code.
  return out.flush() ? 0 : 1;
}

int DumpReports(const fs::path& file, std::ostream& out) {
  Found found = Look(file);
  if (found != Found::Yes) return found == Found::No ? 0 : 1;
  auto store = engine::KeyValueStore::OpenReadOnly(file);
  if (!store) return 1;
  bool complete = false;
  for (const engine::StoredReport& r : engine::ReadReports(*store, &complete))
    out << r.time << '\t' << r.kind << '\t' << r.args << '\n';
  // A list of reports cut short still prints what was read, but gives 1.
  return complete && out.flush() ? 0 : 1;
}

}  // namespace pursuit::app
