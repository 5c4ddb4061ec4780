// The readers of a save's numbers take a number only as the game writes it,
// so that whatever loads is written back as it stands: beside each spelling
// the game writes, the ones it never writes for the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "foundation/text.h"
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


// The room a save needs is measured with every number at the widest its
// field lets the game write: a sign counts, as do the digits of the smallest
// float and the two bytes of each letter of a UTF-16 table.
TEST(SavedTableRoom, EachNumberIsMeasuredAtTheWidestTheGameWritesThere) {
  EXPECT_EQ(WidestWritten(SavedWhole(u"w", -100000, 5)), 7u);
  EXPECT_EQ(WidestWritten(SavedWhole(u"w", 0, 123456)), 6u);
  EXPECT_EQ(WidestWritten(SavedHex(u"c", 0xFFFFFF)), 6u);
  EXPECT_EQ(WidestWritten(SavedDecimal(u"d", 0, 1)), 2u + 44u + 9u);
  EXPECT_EQ(WidestWritten(SavedDecimal(u"d", -1, 1)), 1u + 2u + 44u + 9u);
  EXPECT_EQ(WidestWritten(SavedText(u"t", 99)), 0u);
  // A field whose values play keeps at a finest one or above: the floats just
  // above a power of ten take nine digits after its zeros.
  for (int zeros = 0; zeros < 12; ++zeros) {
    const double finest = std::pow(10.0, -zeros - 1);
    const std::size_t widest = WidestWritten(SavedPlayedDecimal(u"p", 0, 1, finest));
    float value = static_cast<float>(finest);
    if (value < finest) value = std::nextafter(value, 1.0f);
    for (int i = 0; i < 16; ++i, value = std::nextafter(value, 1.0f)) {
      EXPECT_GE(widest, SavedFloatText(value).size()) << SavedFloatText(value);
    }
  }

  static constexpr sSavedField kFields[] = {SavedWhole(u"n", 0, 99999), SavedText(u"t", 10)};
  static constexpr sSavedLine kLines[] = {{.fields = kFields}};
  const sSavedTable eightBit{.file = u"x.csv", .lines = kLines};
  const sSavedTable utf16{.file = u"x.csv", .lines = kLines, .utf16 = true};
  const std::u16string text = u"1;ab;\n22;cd;";
  const sSavedRoom narrow = WidestSavedTable(eightBit, Utf16ToUtf8(text));
  EXPECT_EQ(narrow.bytes, text.size() + 4 + 3);
  EXPECT_EQ(narrow.largestField, u"n");
  const sSavedRoom wide = WidestSavedTable(utf16, Utf16ToUtf16Le(text));
  EXPECT_EQ(wide.bytes, 2 * (text.size() + 4 + 3));
}

std::vector<std::u16string>& Refusals() {
  static std::vector<std::u16string> refusals;
  return refusals;
}
void Note(std::u16string_view, int line, std::u16string_view what) {
  Refusals().push_back(Format(u"%i %s", line, what));
}

// A saved name keeps every byte from 0x80 up, letters of other code pages,
// and never a control character, DEL among them.
TEST(SavedTableText, ANameHoldsEveryLetterButAControlCharacter) {
  static constexpr sSavedField kFields[] = {SavedWhole(u"n", 0, 9), SavedText(u"Name", 20)};
  static constexpr sSavedLine kLines[] = {{.fields = kFields}};
  const sSavedTable table{.file = u"x.csv", .lines = kLines};
  Refusals().clear();
  CheckSavedTableText(table, "1;Pie\x9A\x9D" "any;\r\n2;\x8Fr\xF3" "d\xB3" "a;\r\n3;\xFF\x80\x81;", u"x.csv", Note);
  EXPECT_TRUE(Refusals().empty()) << Utf16ToUtf8(Refusals().front());
  for (const char* control : {"\x7F", "\x1F", "\x01"}) {
    Refusals().clear();
    CheckSavedTableText(table, std::string("1;Atak") + control + ";", u"x.csv", Note);
    ASSERT_EQ(Refusals().size(), 1u) << int(control[0]);
    EXPECT_TRUE(Refusals().front().starts_with(u"1 has ")) << Utf16ToUtf8(Refusals().front());
    EXPECT_NE(Refusals().front().find(u"field 2 (Name)"), std::u16string::npos);
  }
}


// Each text checked alone (check calls CheckSavedTableText with Note): refused once in words holding those given, or, given
// none, not refused.
void ExpectRefusals(const std::vector<std::pair<std::string, std::u16string>>& cases,
                    const std::function<void(const std::string&)>& check) {
  for (const auto& [text, refused] : cases) {
    Refusals().clear();
    check(text);
    if (refused.empty()) {
      EXPECT_TRUE(Refusals().empty()) << text << ": " << Utf16ToUtf8(Refusals().front());
      continue;
    }
    ASSERT_EQ(Refusals().size(), 1u) << text;
    EXPECT_NE(Refusals().front().find(refused), std::u16string::npos) << text << ": "
                                                                      << Utf16ToUtf8(Refusals().front());
  }
}

// Each kind of field takes a value at either end of the range its writer
// writes in, and refuses one past it, naming the field.
TEST(SavedTableText, EachFieldTakesBothEndsOfItsRangeAndNoValuePast) {
  static constexpr sSavedField kFields[] = {
      SavedWhole(u"Whole", -5, 9),         SavedDecimal(u"Float", -2, 1000),
      SavedDecimal(u"Double", 0, 2e7, SavedDoubleText), SavedHex(u"Colour", 0xFF),
      SavedText(u"Name", 5)};
  static constexpr sSavedLine kLines[] = {{.fields = kFields}};
  const sSavedTable table{.file = u"x.csv", .lines = kLines};
  ExpectRefusals(
      {
          {"-5;-2.000000;0.000000;0;A;", u""},
          {"9;1000.000000;20000000.000000;FF;Abcde;", u""},
          // A double keeps what a float would round.
          {"0;0.000000;16777217.000000;1;x;", u""},
          {"-6;0.000000;0.000000;0;A;", u"field 1 (Whole)"},
          {"10;0.000000;0.000000;0;A;", u"field 1 (Whole)"},
          {"0;-3.000000;0.000000;0;A;", u"field 2 (Float)"},
          {"0;1001.000000;0.000000;0;A;", u"field 2 (Float)"},
          {"0;16777217.000000;0.000000;0;A;", u"field 2 (Float)"},
          {"0;0.000000;20000001.000000;0;A;", u"field 3 (Double)"},
          {"0;0.000000;0.000000;100;A;", u"field 4 (Colour)"},
          {"0;0.000000;0.000000;0;;", u"field 5 (Name) empty"},
          {"0;0.000000;0.000000;0;Abcdef;", u"field 5 (Name)"},
      },
      [&](const std::string& text) { CheckSavedTableText(table, text, u"x.csv", Note); });
}

// A line's values past its declared fields are refused, the first such named,
// also behind empty fields; empty separators alone after the values pass.
// A list's every value is judged by its last field's declaration.
TEST(SavedTableText, ValuesPastALinesFieldsAreRefusedAndAListsEveryValueJudged) {
  static constexpr sSavedField kPair[] = {SavedWhole(u"ID", 0, 9), SavedWhole(u"Value", 0, 9)};
  static constexpr sSavedField kList[] = {SavedWhole(u"Key", 0, 9), SavedSwitch(u"Visited")};
  static constexpr sSavedLine kLines[] = {{.key = "1", .fields = kPair},
                                          {.key = "2", .fields = kList, .repeatLast = true}};
  const sSavedTable table{.file = u"x.csv", .lines = kLines};
  ExpectRefusals(
      {
          {"1;5;", u""},
          {"1;5;;;", u""},
          {"2;1;0;1;1;", u""},
          {"1;5;7;", u"has \"7\" in field 3, past the 2 fields"},
          {"1;5;;7;", u"has \"7\" in field 4, past the 2 fields"},
          {"1;5;;;7;", u"has \"7\" in field 5, past the 2 fields"},
          {"2;1;0;1;2;", u"has \"2\" in field 5 (Visited)"},
      },
      [&](const std::string& text) { CheckSavedTableText(table, text, u"x.csv", Note); });
}

// A field the writer left empty takes no room more at its widest: it stays empty.
TEST(SavedTableRoom, AFieldLeftEmptyStaysEmpty) {
  static constexpr sSavedField kFields[] = {SavedWhole(u"n", 0, 99999), SavedWhole(u"e", 0, 99),
                                            SavedWhole(u"m", 0, 99)};
  static constexpr sSavedLine kLines[] = {{.fields = kFields}};
  const sSavedTable table{.file = u"x.csv", .lines = kLines};
  const std::string text = "1;;5;\n";
  const sSavedRoom room = WidestSavedTable(table, text);
  EXPECT_EQ(room.bytes, text.size() + 4 + 1);
}

}  // namespace
}  // namespace tr
