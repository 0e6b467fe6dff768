#pragma once
// Lists written out as text for the log: numbered or plain, with an optional caption line.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace pursuit::DebugTools {

namespace detail {
template <class T>
std::string Text(const T& v) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else {
    std::ostringstream out;
    out << v;
    return out.str();
  }
}
}  // namespace detail

template <class Items>
std::string ItemsToString(const Items& items, std::string_view caption, std::string_view delim, bool skipNumbers) {
  std::string text;
  int n = 0;
  for (const auto& item : items) {
    if (!text.empty()) text += delim;
    if (!skipNumbers) text += std::to_string(n) + ": ";
    text += detail::Text(item);
    ++n;
  }
  return caption.empty() ? text : std::string(caption) + "\n" + text;
}

template <class Items>
void ListAllItems(const Items& items, std::string_view caption, bool skipNumbers) {
  engine::log::Info(ItemsToString(items, caption, "\n", skipNumbers));
}

// Entries of a map, each as "key: value".
template <class Map>
void ListAllEntries(const Map& map, std::string_view caption) {
  std::string text;
  for (const auto& [key, value] : map) {
    if (!text.empty()) text += "\n";
    text += detail::Text(key) + ": " + detail::Text(value);
  }
  engine::log::Info(caption.empty() ? text : std::string(caption) + "\n" + text);
}

}  // namespace pursuit::DebugTools
