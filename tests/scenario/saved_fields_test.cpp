// The readers of a save's numbers take a number only as the game writes it,
// so that whatever loads is written back as it stands: beside each spelling
// the game writes, the ones it never writes for the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "scenario/saved_fields.h"

namespace tr {
namespace {

template <typename T>
struct sCase {
  std::string text;
  std::optional<T> value;  // none: refused
};

TEST(SavedNumbers, AWholeNumberIsTakenOnlyAsTheGameWritesIt) {
  const std::vector<sCase<std::int32_t>> cases{
      {"0", 0},        {"5", 5},    {"-5", -5},       {"10", 10},         {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"05", {}},   {"00", {}},         {"-0", {}},        {"-05", {}},
      {"+5", {}},      {" 5", {}},  {"5 ", {}},       {"", {}},           {"-", {}},
      {"5a", {}},      {"1.5", {}}, {"5.", {}},       {"2147483648", {}}, {"-2147483649", {}},
      {"99999999999", {}},         {"0x5", {}},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(StrictWhole(text), value) << '"' << text << '"';
}

TEST(SavedNumbers, AColourIsTakenOnlyInTheGamesCapitalHexDigits) {
  const std::vector<sCase<std::uint32_t>> cases{
      {"0", 0u},    {"9", 9u},   {"A", 10u},  {"F", 15u},   {"10", 16u},        {"FF00FF", 0xFF00FFu},
      {"FFFFFFFF", 0xFFFFFFFFu}, {"a", {}},   {"f", {}},    {"Ff", {}},         {"G", {}},
      {"0A", {}},   {"00", {}},  {"-1", {}},  {"+1", {}},   {"", {}},           {" A", {}},
      {"A ", {}},   {"0x1F", {}}, {"100000000", {}},       {"1.0", {}},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(StrictHex(text), value) << '"' << text << '"';
}

TEST(SavedNumbers, ADecimalIsTakenOnlyAsTheGameWritesTheValueItKeeps) {
  // A float's own spellings, and "%f" of a float as an earlier release wrote it.
  const std::vector<sCase<double>> floats{
      {"0.000000", 0.0},
      {"-0.000000", -0.0},
      {"5.000000", 5.0},
      {"-5.000000", -5.0},
      {"12.500000", 12.5},
      {"16777216.000000", 16777216.0},
      {"0.0000001", static_cast<double>(1e-7f)},
      {"340282346638528859811704183484516925440.000000", 3.4028234663852886e38},
      {"5.", {}},
      {"5", {}},
      {"44", {}},
      {"01", {}},
      {"-0", {}},
      {"12.5", {}},
      {"05.000000", {}},
      {"5.0000000", {}},
      {"5.00000", {}},
      {"+5.000000", {}},
      {" 5.000000", {}},
      {"5.000000 ", {}},
      {"5.000000x", {}},
      {"", {}},
      {"-", {}},
      {".5", {}},
      {"5e0", {}},
      {"inf", {}},
      {"nan", {}},
      // A float holds no such value: it would be written back as its nearest.
      {"16777217.000000", {}},
      {"0.123456789", {}},
      // Past the float range: held at its largest.
      {"1000000000000000000000000000000000000000.000000", {}},
  };
  for (const auto& [text, value] : floats) {
    const std::optional<double> read = StrictDecimal(text);
    EXPECT_EQ(read.has_value(), value.has_value()) << '"' << text << '"';
    if (read && value) {
      EXPECT_EQ(static_cast<float>(*read), static_cast<float>(*value)) << '"' << text << '"';
      EXPECT_EQ(std::signbit(*read), std::signbit(*value)) << '"' << text << '"';
    }
  }
  for (const float value : {0.1f, 0.3333333f, 123.456f, 1e-3f, 99999.99f, 2.5e9f, -7.77f}) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    EXPECT_TRUE(StrictDecimal(text).has_value()) << text;
    EXPECT_TRUE(StrictDecimal(text, SavedDoubleText).has_value()) << text;
  }
  // A double keeps what a float cannot, and is refused where it would be rounded.
  EXPECT_EQ(StrictDecimal("16777217.000000", SavedDoubleText), 16777217.0);
  EXPECT_EQ(StrictDecimal("123456789.123456", SavedDoubleText), 123456789.123456);
  EXPECT_FALSE(StrictDecimal("123456789.123456"));
  EXPECT_FALSE(StrictDecimal("5.", SavedDoubleText));
  EXPECT_FALSE(StrictDecimal("44", SavedDoubleText));
  EXPECT_FALSE(StrictDecimal("-0", SavedDoubleText));
}

}  // namespace
}  // namespace tr
