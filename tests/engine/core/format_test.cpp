/*
 * Checks number formatting and parsing against tables of exact expected texts, and ties the two
 * together by requiring that ParseFloat read back bit for bit what ShortestFloat writes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/core/format.h"

namespace engine {
namespace {

TEST(FormatTest, TwoTwo) {
  struct Case {
    double value;
    const char* text;
  };
  // The padding to two whole digits does not count the sign, so -3.1 gives -03.10. Rounding
  // carries into the whole part, 9.999 to 10.00, and the minus sign stays even when the digits
  // round to zero.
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
    // Bits are compared because -0.0f == 0.0f holds, so a plain comparison would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(v)) << ShortestFloat(v);
  }
  EXPECT_EQ(ShortestDouble(0.1), "0.1");
}

TEST(FormatTest, ParseTakesExactlyOneNumber) {
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // A space on either side, a fraction or a value too large for int gives nullopt, not a partial
  // result.
  for (const IntCase c : {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"", std::nullopt}, IntCase{" 4", std::nullopt},
                          IntCase{"4 ", std::nullopt}, IntCase{"4.0", std::nullopt},
                          IntCase{"99999999999", std::nullopt}}) {
    EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
  }
  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  // 1e99 is well formed but beyond the float range, so it gives nullopt rather than infinity.
  for (const FloatCase c : {FloatCase{"0.35", 0.35f}, FloatCase{"-1e-07", -1e-7f}, FloatCase{"3", 3.0f},
                            FloatCase{"", std::nullopt}, FloatCase{"1.5x", std::nullopt},
                            FloatCase{"abc", std::nullopt}, FloatCase{"1e99", std::nullopt}}) {
    EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace engine
