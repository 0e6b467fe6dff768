#pragma once
// The level files, built into the game so that it finds them wherever it runs. The build
// turns each file of content/levels into bytes of a generated source.
#include <cstddef>
#include <span>
#include <string_view>

namespace pursuit::content {

struct EmbeddedFile {
  std::string_view name;  // "level05.json"
  std::string_view text;
};

std::span<const EmbeddedFile> EmbeddedLevelFiles();

}  // namespace pursuit::content
