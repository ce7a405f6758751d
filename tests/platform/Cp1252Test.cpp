#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace zqt {
namespace {

struct CodecCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

class Cp1252Both : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1252Both, ConvertsBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp1252Both,
                         ::testing::Values(CodecCase{"ascii", "Rate 5%", "Rate 5%"},
                                           CodecCase{"euro", "\xE2\x82\xAC", "\x80"},
                                           CodecCase{"per_mille", "\xE2\x80\xB0", "\x89"},
                                           CodecCase{"oe", "\xC5\x93", "\x9C"},
                                           CodecCase{"y_diaeresis_upper", "\xC5\xB8", "\x9F"},
                                           CodecCase{"nbsp", "\xC2\xA0", "\xA0"},
                                           CodecCase{"e_acute", "Caf\xC3\xA9", "Caf\xE9"},
                                           CodecCase{"y_diaeresis", "\xC3\xBF", "\xFF"},
                                           CodecCase{"undefined_81", "\xC2\x81", "\x81"},
                                           CodecCase{"empty", "", ""},
                                           CodecCase{"nul", std::string("a\0b", 3), std::string("a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneWayCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

class Utf8ToCp1252Lossy : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(Utf8ToCp1252Lossy, ReplacesWhatCannotBeHeld) {
  EXPECT_EQ(Utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToCp1252Lossy,
    ::testing::Values(OneWayCase{"cjk", "a\xE4\xB8\xAD" "b", "a?b"},
                      OneWayCase{"emoji_is_one_char", "\xF0\x9F\x98\x80", "?"},
                      OneWayCase{"latin_ext_outside", "\xC4\x81", "?"},  // a with macron
                      OneWayCase{"lone_continuation", "x\x80y", "x?y"},
                      OneWayCase{"overlong_slash", "\xC0\xAF", "??"},
                      OneWayCase{"surrogate", "\xED\xA0\x80", "???"},
                      OneWayCase{"truncated_at_end", "ab\xE2\x82", "ab??"},
                      OneWayCase{"above_max", "\xF4\x90\x80\x80", "????"},
                      OneWayCase{"bad_then_good", "\xFF\xC3\xA9", "?\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1252, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  EXPECT_EQ(Utf8CharCount(utf8), 256u);
}

struct ValidCase {
  std::string text;
  bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<ValidCase> {};

TEST_P(Utf8Validity, Classifies) { EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Validity,
                         ::testing::Values(ValidCase{"", true}, ValidCase{"plain", true},
                                           ValidCase{"\xE2\x82\xAC", true}, ValidCase{"\xF0\x9F\x98\x80", true},
                                           ValidCase{"\xE9", false}, ValidCase{"\xC0\x80", false},
                                           ValidCase{"\xE0\x80\xAF", false}, ValidCase{"\xED\xBF\xBF", false},
                                           ValidCase{"\xF4\x90\x80\x80", false}, ValidCase{"\xC3", false}));

struct CutCase {
  const char* name;
  std::string text;
  std::size_t max;
  std::string cut;
  std::size_t length;  // characters of the whole text
};

class Utf8Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Utf8Cutting, CountsCharactersNotBytes) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8Cut(c.text, c.max), c.cut);
  EXPECT_EQ(Utf8CharCount(c.text), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Cutting,
    ::testing::Values(CutCase{"ascii", "abcdef", 3, "abc", 6},
                      CutCase{"two_byte", "h\xC3\xA9llo", 2, "h\xC3\xA9", 5},
                      CutCase{"four_byte_kept_whole", "\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80", 2},
                      CutCase{"zero", "abc", 0, "", 3},
                      CutCase{"beyond", "\xE2\x82\xAC", 10, "\xE2\x82\xAC", 1},
                      CutCase{"bad_byte_is_one_char", "\xFF\xFF" "a", 2, "\xFF\xFF", 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zqt
