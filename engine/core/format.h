#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// "00.00": at least two integer digits and two decimals ("05.30", "123.45", "-03.10").
std::string FormatTwoTwo(double value);
// The shortest text that reads back as the same float ("2", "0.35", "1e-07").
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);

// Whole-text conversions; nullopt when the text is not exactly one number.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The same texts without the floating-point std::to_chars/from_chars, which the web's C++
// library lacks: the web build uses these, and the native tests hold them to the standard's.
namespace portable {
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
}  // namespace portable

}  // namespace engine
