#pragma once
#include <string>

namespace pursuit {

// "+50": a gain as the hub shows it.
inline std::string PlusText(int value) {
  std::string text(1, '+');
  text.append(std::to_string(value));
  return text;
}

}  // namespace pursuit
