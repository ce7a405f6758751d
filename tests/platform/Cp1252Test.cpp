#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Cp1252.h"
#include "platform/Utf8.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct CodecCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

void PrintTo(const CodecCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.utf8, c.cp1252); }

class Cp1252Both : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1252Both, ConvertsBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp1252Both,
    ::testing::Values(CodecCase{"ascii", "Rate 5%", "Rate 5%"}, CodecCase{"euro", "\xE2\x82\xAC", "\x80"},
                      CodecCase{"per_mille", "\xE2\x80\xB0", "\x89"}, CodecCase{"oe", "\xC5\x93", "\x9C"},
                      CodecCase{"y_diaeresis_upper", "\xC5\xB8", "\x9F"},
                      CodecCase{"nbsp", "\xC2\xA0", "\xA0"}, CodecCase{"e_acute", "Caf\xC3\xA9", "Caf\xE9"},
                      CodecCase{"y_diaeresis", "\xC3\xBF", "\xFF"},
                      CodecCase{"undefined_81", "\xC2\x81", "\x81"}, CodecCase{"empty", "", ""},
                      CodecCase{"nul", std::string("a\0b", 3), std::string("a\0b", 3)}),
    test::TestNames());

struct OneWayCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

void PrintTo(const OneWayCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.utf8, c.cp1252); }

class Utf8ToCp1252Lossy : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(Utf8ToCp1252Lossy, ReplacesWhatCannotBeHeld) {
  EXPECT_EQ(Utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

TEST_P(Utf8ToCp1252Lossy, DoesNotFit) { EXPECT_FALSE(FitsCp1252(GetParam().utf8)); }

TEST(Cp1252, TextThatWindows1252HoldsFits) {
  // A '?' of its own, the euro sign and the C1 stand-ins all come back as they were.
  EXPECT_TRUE(FitsCp1252(""));
  EXPECT_TRUE(
      FitsCp1252("Why? Caf\xC3\xA9 \xE2\x82\xAC"
                 "5 \xC2\x81"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToCp1252Lossy,
                         ::testing::Values(OneWayCase{"cjk",
                                                      "a\xE4\xB8\xAD"
                                                      "b",
                                                      "a?b"},
                                           OneWayCase{"emoji_is_one_char", "\xF0\x9F\x98\x80", "?"},
                                           OneWayCase{"latin_ext_outside", "\xC4\x81", "?"},  // a with macron
                                           OneWayCase{"lone_continuation", "x\x80y", "x?y"},
                                           OneWayCase{"overlong_slash", "\xC0\xAF", "??"},
                                           OneWayCase{"surrogate", "\xED\xA0\x80", "???"},
                                           OneWayCase{"truncated_at_end", "ab\xE2\x82", "ab??"},
                                           OneWayCase{"above_max", "\xF4\x90\x80\x80", "????"},
                                           OneWayCase{"bad_then_good", "\xFF\xC3\xA9", "?\xE9"},
                                           OneWayCase{"overlong_four_byte", "\xF0\x8F\xBF\xBF", "????"},
                                           OneWayCase{"continuation_after_char", "\xC3\xA9\xA9", "\xE9?"},
                                           OneWayCase{"replacement_char_itself", "\xEF\xBF\xBD", "?"}),
                         test::TestNames());

TEST(Cp1252, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  EXPECT_EQ(Utf8Length(utf8), 256u);
}

}  // namespace
}  // namespace zqt
