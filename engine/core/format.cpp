#include "engine/core/format.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// libc++ 14 (the web's) has integer to_chars/from_chars only.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ENGINE_FLOAT_CHARCONV 1
#else
#define ENGINE_FLOAT_CHARCONV 0
#endif

namespace engine {

std::string FormatTwoTwo(double value) {
  char buf[64];
  // Width 5 with zero padding gives two integer digits for "d.dd"; a sign takes one more.
  // signbit, not < 0: printf writes a sign for -0.0 too.
  std::snprintf(buf, sizeof buf, std::signbit(value) ? "%06.2f" : "%05.2f", value);
  return buf;
}

namespace {

#if ENGINE_FLOAT_CHARCONV
template <class T>
std::string Shortest(T value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

template <class T>
std::optional<T> Parse(std::string_view text) {
  T v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v);
  if (res.ec != std::errc() || res.ptr != end || text.empty()) return std::nullopt;
  return v;
}
#endif

// fmt prints the shortest digits that read back; std::to_chars then takes the shorter of the
// fixed and the scientific form (fixed on a tie), as printf would write them.
template <class T>
std::string PortableShortest(T value) {
  if (!std::isfinite(value)) return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
  std::string text = fmt::format("{}", value);
  std::string sign;
  if (!text.empty() && text[0] == '-') sign = "-", text.erase(0, 1);
  // The digits without leading or trailing zeros, and the power of ten of the first one.
  std::string digits;
  int exponent = 0;
  const size_t e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const size_t point = mantissa.find('.');
  const int intDigits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  int first = -1;
  for (size_t i = 0, n = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') continue;
    if (first < 0 && mantissa[i] != '0') first = static_cast<int>(n);
    if (first >= 0) digits += mantissa[i];
    ++n;
  }
  if (first < 0) return sign.append("0");
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = intDigits - 1 - first + (e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1));

  const int k = static_cast<int>(digits.size());
  // Appends only: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string here.
  std::string sci = sign;
  sci.append(digits, 0, 1);
  if (k > 1) sci.append(".").append(digits, 1);
  sci += fmt::format("e{}{:02d}", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string fixed = sign;
  if (exponent >= k - 1) {
    // A whole number: to_chars writes its exact digits, not the shortest ones padded.
    fixed += fmt::format("{:.0f}", std::fabs(value));
  } else if (exponent >= 0) {
    fixed.append(digits, 0, static_cast<size_t>(exponent + 1)).append(".").append(digits, static_cast<size_t>(exponent + 1));
  } else {
    fixed.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
  }
  return fixed.size() <= sci.size() ? fixed : sci;
}

// strtod in the C locale (the game never sets another), held to what from_chars accepts: no
// leading space or '+', no hexadecimal, the whole text one number, out of range refused.
template <class T>
std::optional<T> PortableParse(std::string_view text) {
  if (text.empty() || text.size() > 400) return std::nullopt;
  std::string_view body = text[0] == '-' ? text.substr(1) : text;
  if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.' || std::isalpha(static_cast<unsigned char>(body[0]))))
    return std::nullopt;
  for (char c : body)
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  T v;
  if constexpr (std::is_same_v<T, float>) v = std::strtof(copy.c_str(), &end);
  else v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return std::nullopt;
  return v;
}

}  // namespace

namespace portable {
std::string ShortestFloat(float value) { return PortableShortest(value); }
std::string ShortestDouble(double value) { return PortableShortest(value); }
std::optional<float> ParseFloat(std::string_view text) { return PortableParse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return PortableParse<double>(text); }
}  // namespace portable

#if ENGINE_FLOAT_CHARCONV
std::string ShortestFloat(float value) { return Shortest(value); }
std::string ShortestDouble(double value) { return Shortest(value); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
#else
std::string ShortestFloat(float value) { return portable::ShortestFloat(value); }
std::string ShortestDouble(double value) { return portable::ShortestDouble(value); }
std::optional<float> ParseFloat(std::string_view text) { return portable::ParseFloat(text); }
std::optional<double> ParseDouble(std::string_view text) { return portable::ParseDouble(text); }
#endif

std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, v);
  if (res.ec != std::errc() || res.ptr != end || text.empty()) return std::nullopt;
  return v;
}

}  // namespace engine
