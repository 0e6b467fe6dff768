#pragma once
// The game's log lines that give a point of the 1080×1920 reference canvas, read back and put
// on a screen as a person would find them there.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace pursuit::testing {

// A reference point (y up) in screen pixels (origin bottom left), with nothing over the
// screen's bottom edge. The canvases scale with the screen's width, or with its height on a
// screen wider than the reference; their reference width stays centred.
inline glm::vec2 ReferenceToScreen(glm::vec2 point, glm::vec2 screen) {
  const bool wider = screen.x * 1920 > 1080 * screen.y;
  const float scale = wider ? screen.y / 1920 : screen.x / 1080;
  return {screen.x / 2 + (point.x - 540) * scale, point.y * scale};
}

// The "X Y" after the last occurrence of key in text.
inline std::optional<glm::vec2> LastLoggedPoint(std::string_view text, std::string_view key) {
  const size_t at = text.rfind(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string rest(text.substr(at + key.size(), 40));
  glm::vec2 p;
  if (std::sscanf(rest.c_str(), "%f %f", &p.x, &p.y) != 2) return std::nullopt;
  return p;
}

inline std::optional<glm::vec2> LastLoggedPoint(const std::vector<std::string>& lines, std::string_view key) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (std::optional<glm::vec2> p = LastLoggedPoint(*it, key)) return p;
  return std::nullopt;
}

}  // namespace pursuit::testing
