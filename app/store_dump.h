#pragma once
#include <filesystem>
#include <ostream>

namespace pursuit::app {

// Both read the store without changing a byte of it. A missing store prints nothing and gives
// 0; a store that cannot be read or is not a store gives 1, with a message.

// key<TAB>kind<TAB>value per line, sorted by key. A value the game cannot read (it uses its
// default instead) shows what is stored, and a fourth column says so.
int DumpStore(const std::filesystem::path& file, std::ostream& out);
// time<TAB>kind<TAB>args per line, in the order written.
int DumpReports(const std::filesystem::path& file, std::ostream& out);

}  // namespace pursuit::app
