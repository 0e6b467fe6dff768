/*
 * Defines the two music modes and gives their names, or empty text for other values.
 */
#pragma once
#include <string_view>

namespace pursuit {

enum class MusicMode { Hub = 0, Level = 1 };

constexpr std::string_view Name(MusicMode m) {
  switch (m) {
    case MusicMode::Hub: return "Hub";
    case MusicMode::Level: return "Level";
  }
  return "";
}

}  // namespace pursuit
