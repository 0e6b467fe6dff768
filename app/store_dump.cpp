#include "app/store_dump.h"

#include "engine/platform/key_value_store.h"

namespace pursuit::app {

int DumpStore(const std::filesystem::path& file, std::ostream& out) {
  if (!std::filesystem::exists(file)) return 0;
  auto store = engine::KeyValueStore::Open(file);
  if (!store) return 1;
  for (const auto& e : store->All())
    out << e.key << '\t' << engine::KeyValueStore::KindName(e.kind) << '\t' << e.value << '\n';
  return 0;
}

}  // namespace pursuit::app
