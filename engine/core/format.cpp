#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatTwoTwo(double value) {
  char buf[64];
  // Width 5 with zero padding gives two integer digits for "d.dd"; a sign takes one more.
  // signbit, not < 0: printf writes a sign for -0.0 too.
  std::snprintf(buf, sizeof buf, std::signbit(value) ? "%06.2f" : "%05.2f", value);
  return buf;
}

std::string ShortestFloat(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string ShortestDouble(double value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v);
  if (res.ec != std::errc() || res.ptr != end || text.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v);
  if (res.ec != std::errc() || res.ptr != end || text.empty()) return std::nullopt;
  return v;
}

}  // namespace engine
