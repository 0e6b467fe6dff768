/*
 * Pins down how numbers become text and come back. Fixed tables give the expected text or parse
 * result for chosen edge cases, with an empty optional standing for rejected input. The last test
 * instead compares the portable functions with std::to_chars and with the default parsers, over
 * listed extremes, seeded random bit patterns and a list of odd texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/core/format.h"

namespace engine {
namespace {

TEST(FormatTest, TwoTwo) {
  struct Case {
    double value;
    const char* text;
  };
  // The sign is not counted in the two-digit padding, so -3.1 gives "-03.10", and it survives
  // rounding to zero, as -0.001 shows. Rounding may carry into a new digit: 9.999 becomes "10.00".
  for (const Case c : {Case{0, "00.00"}, Case{5.3, "05.30"}, Case{12, "12.00"}, Case{123.45, "123.45"},
                       Case{9.999, "10.00"}, Case{0.004, "00.00"}, Case{-3.1, "-03.10"}, Case{-0.001, "-00.00"},
                       Case{-0.0, "-00.00"}}) {
    EXPECT_EQ(FormatTwoTwo(c.value), c.text) << c.value;
  }
}

TEST(FormatTest, ShortestFloatIsShortAndReadsBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case c : {Case{2, "2"}, Case{0.35f, "0.35"}, Case{1e-7f, "1e-07"}, Case{-1.5f, "-1.5"},
                       Case{0.1f, "0.1"}, Case{1 / 3.f, "0.33333334"}, Case{16777216.f, "16777216"}}) {
    EXPECT_EQ(ShortestFloat(c.value), c.text);
  }
  using L = std::numeric_limits<float>;
  for (float v : {0.1f, 1 / 3.f, -2.5e-3f, 123456.79f, L::max(), L::min(), L::denorm_min(), L::lowest(), -0.0f}) {
    std::optional<float> back = ParseFloat(ShortestFloat(v));
    ASSERT_TRUE(back.has_value()) << ShortestFloat(v);
    // Bits are compared because -0.0f == 0.0f, so a lost sign would pass a plain comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(v)) << ShortestFloat(v);
  }
  EXPECT_EQ(ShortestDouble(0.1), "0.1");
}

TEST(FormatTest, ParseTakesExactlyOneNumber) {
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // The number must fill the whole text: "4.0" is refused, not read as 4, and a value too big for
  // int gives nothing instead of a clamped number.
  for (const IntCase c : {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"", std::nullopt}, IntCase{" 4", std::nullopt},
                          IntCase{"4 ", std::nullopt}, IntCase{"4.0", std::nullopt},
                          IntCase{"99999999999", std::nullopt}}) {
    EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
  }
  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  for (const FloatCase c : {FloatCase{"0.35", 0.35f}, FloatCase{"-1e-07", -1e-7f}, FloatCase{"3", 3.0f},
                            FloatCase{"", std::nullopt}, FloatCase{"1.5x", std::nullopt},
                            FloatCase{"abc", std::nullopt}, FloatCase{"1e99", std::nullopt}}) {
    EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
  }
}

// The web build's float texts, without float to_chars/from_chars, must be the standard's byte
// for byte: traces and stored arrays use them.
TEST(FormatTest, PortableTextsMatchTheStandardOnes) {
  // The argument's type picks the overload: 0.1f gives "0.1" as a float, but widened to double it
  // would need many more digits.
  auto standard = [](auto v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, res.ptr);
  };
  std::mt19937_64 bits(7);
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  std::vector<float> floats{0.0f, -0.0f, 1, 2, 0.35f, 1e-7f, 1e8f, 1e16f, 123456.79f, 16777216.f, 1e10f, 300000.f,
                            F::max(), F::min(), F::denorm_min(), F::lowest(), F::infinity(), -F::infinity()};
  std::vector<double> doubles{0.0, 0.1, 1e22, 1e23, 5e-324, 123456789012345678.0, D::max(), D::min(), -D::infinity()};
  for (int i = 0; i < 50000; ++i) {
    uint64_t b = bits();
    // The low 32 bits reinterpreted can be any float, including denormals, infinities and NaN.
    floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(b)));
    doubles.push_back(std::bit_cast<double>(b));
    floats.push_back(static_cast<float>(b % 100000) / 100.0f);  // the game's everyday values
    doubles.push_back(static_cast<double>(b % 10000000) / 1000.0);
  }
  for (float v : floats) {
    // NaN never equals itself, so the parse comparison below would fail even for matching results.
    if (std::isnan(v)) continue;
    const std::string text = standard(v);
    ASSERT_EQ(portable::ShortestFloat(v), text) << std::bit_cast<uint32_t>(v);
    ASSERT_EQ(portable::ParseFloat(text), ParseFloat(text)) << text;
  }
  for (double v : doubles) {
    if (std::isnan(v)) continue;
    const std::string text = standard(v);
    ASSERT_EQ(portable::ShortestDouble(v), text) << std::bit_cast<uint64_t>(v);
    ASSERT_EQ(portable::ParseDouble(text), ParseDouble(text)) << text;
  }
  // Float and double are checked apart because range matters: "1e99" overflows a float but fits a
  // double.
  for (const char* text : {"", "-", "+1", " 1", "1 ", "0x10", "1e", "1.5x", "abc", "1e99", "-1e-99", ".5", "5.",
                           "1e-46", "inf", "-infinity", "nan", "1e+5", "00012", "1,5", "0x1p3"}) {
    EXPECT_EQ(portable::ParseFloat(text).has_value(), ParseFloat(text).has_value()) << '"' << text << '"';
    if (ParseFloat(text) && !std::isnan(*ParseFloat(text))) {
      EXPECT_EQ(portable::ParseFloat(text), ParseFloat(text)) << text;
    }
    EXPECT_EQ(portable::ParseDouble(text).has_value(), ParseDouble(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine
