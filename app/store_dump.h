#pragma once
#include <filesystem>
#include <ostream>

namespace pursuit::app {

// key<TAB>kind<TAB>value per line, sorted by key. A missing store prints nothing.
int DumpStore(const std::filesystem::path& file, std::ostream& out);

}  // namespace pursuit::app
