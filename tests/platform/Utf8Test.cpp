#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

constexpr char32_t kBad = kReplacementChar;

// A text and how it decodes under the one rule: the characters' code points and
// their sizes in bytes ("1311": four characters of 1, 3, 1 and 1 bytes). A
// character of one byte decoded as U+FFFD is a bad byte.
struct DecodeCase {
  const char* name;
  std::string text;
  std::u32string codes;
  const char* sizes;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.text, c.codes, std::string(c.sizes));
}

bool IsBadByte(char32_t code, std::size_t size) { return code == kBad && size == 1; }

std::vector<std::size_t> Sizes(const char* digits) {
  std::vector<std::size_t> out;
  for (const char* p = digits; *p != '\0'; ++p) out.push_back(static_cast<std::size_t>(*p - '0'));
  return out;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ForwardsBackwardsAndWholeAgree) {
  const auto& c = GetParam();
  const std::vector<std::size_t> sizes = Sizes(c.sizes);
  ASSERT_EQ(sizes.size(), c.codes.size()) << "row is inconsistent";

  std::size_t pos = 0;
  for (std::size_t k = 0; k < c.codes.size(); ++k) {
    ASSERT_LT(pos, c.text.size()) << "character " << k;
    const Utf8Char ch = Utf8At(c.text, pos);
    EXPECT_EQ(ch.code, c.codes[k]) << "character " << k;
    EXPECT_EQ(ch.size, sizes[k]) << "character " << k;
    EXPECT_EQ(ch.valid, !IsBadByte(c.codes[k], sizes[k])) << "character " << k;
    pos += ch.size;
  }
  EXPECT_EQ(pos, c.text.size());

  std::size_t end = c.text.size();
  for (std::size_t k = c.codes.size(); k-- > 0;) {
    const Utf8Char ch = Utf8Before(c.text, end);
    EXPECT_EQ(ch.code, c.codes[k]) << "backwards, character " << k;
    EXPECT_EQ(ch.size, sizes[k]) << "backwards, character " << k;
    end -= std::min(ch.size, end);
  }
  EXPECT_EQ(end, 0u);

  EXPECT_EQ(DecodeUtf8(c.text), c.codes);
  EXPECT_EQ(Utf8Length(c.text), c.codes.size());
  bool allValid = true;
  for (std::size_t k = 0; k < sizes.size(); ++k) allValid = allValid && !IsBadByte(c.codes[k], sizes[k]);
  EXPECT_EQ(IsValidUtf8(c.text), allValid);
  // Writing the decoded text back gives the text itself when it was well-formed,
  // and otherwise a well-formed text with U+FFFD for each bad byte.
  const std::string again = EncodeUtf8(c.codes);
  if (allValid) {
    EXPECT_EQ(again, c.text);
  }
  EXPECT_TRUE(IsValidUtf8(again));
  EXPECT_EQ(DecodeUtf8(again), c.codes);
}

TEST_P(Utf8Decoding, CutsOnlyBetweenCharacters) {
  const auto& c = GetParam();
  const std::vector<std::size_t> sizes = Sizes(c.sizes);
  std::vector<std::size_t> bounds{0};
  for (std::size_t s : sizes) bounds.push_back(bounds.back() + s);

  for (std::size_t count = 0; count <= sizes.size() + 1; ++count) {
    const std::size_t cut = Utf8PrefixSize(c.text, count);
    EXPECT_EQ(cut, bounds[std::min(count, sizes.size())]) << count << " characters";
    EXPECT_EQ(Utf8Length(std::string_view(c.text).substr(0, cut)), std::min(count, sizes.size()))
        << count << " characters";
  }
  for (std::size_t maxBytes = 0; maxBytes <= c.text.size() + 1; ++maxBytes) {
    const std::size_t fit = *std::prev(std::upper_bound(bounds.begin(), bounds.end(), maxBytes));
    EXPECT_EQ(Utf8FitSize(c.text, maxBytes), fit) << maxBytes << " bytes";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(
        // Well-formed: one to four bytes, the edges of each length and of the surrogate gap.
        DecodeCase{"empty",                  "",                         U"",                          ""},
        DecodeCase{"ascii",                  "Ab1",                      U"Ab1",                       "111"},
        DecodeCase{"nul_is_a_character",     std::string("a\0b", 3),     std::u32string(U"a\0b", 3),   "111"},
        DecodeCase{"two_byte",               "\xC3\xA9",                 U"\u00E9",                    "2"},
        DecodeCase{"two_byte_lowest",        "\xC2\x80",                 U"\u0080",                    "2"},
        DecodeCase{"two_byte_highest",       "\xDF\xBF",                 U"\u07FF",                    "2"},
        DecodeCase{"three_byte_euro",        "\xE2\x82\xAC",             U"\u20AC",                    "3"},
        DecodeCase{"three_byte_lowest",      "\xE0\xA0\x80",             U"\u0800",                    "3"},
        DecodeCase{"below_surrogates",       "\xED\x9F\xBF",             U"\uD7FF",                    "3"},
        DecodeCase{"above_surrogates",       "\xEE\x80\x80",             U"\uE000",                    "3"},
        DecodeCase{"replacement_char_itself","\xEF\xBF\xBD",             U"\uFFFD",                    "3"},
        DecodeCase{"four_byte_emoji",        "\xF0\x9F\x98\x80",         U"\U0001F600",                "4"},
        DecodeCase{"four_byte_lowest",       "\xF0\x90\x80\x80",         U"\U00010000",                "4"},
        DecodeCase{"highest_code_point",     "\xF4\x8F\xBF\xBF",         U"\U0010FFFF",                "4"},
        DecodeCase{"mixed_lengths",          "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
                                                                         U"a\u00E9\u20AC\U0001F600z",  "12341"},
        // Overlong forms: every byte is bad.
        DecodeCase{"overlong_slash",         "\xC0\xAF",                 {kBad, kBad},                 "11"},
        DecodeCase{"overlong_nul",           "\xC0\x80",                 {kBad, kBad},                 "11"},
        DecodeCase{"overlong_c1_lead",       "\xC1\xBF",                 {kBad, kBad},                 "11"},
        DecodeCase{"overlong_three_byte",    "\xE0\x80\xAF",             {kBad, kBad, kBad},           "111"},
        DecodeCase{"overlong_four_byte",     "\xF0\x8F\xBF\xBF",         {kBad, kBad, kBad, kBad},     "1111"},
        // Surrogates and values beyond U+10FFFF are no characters.
        DecodeCase{"surrogate_high",         "\xED\xA0\x80",             {kBad, kBad, kBad},           "111"},
        DecodeCase{"surrogate_low",          "\xED\xBF\xBF",             {kBad, kBad, kBad},           "111"},
        DecodeCase{"above_max",              "\xF4\x90\x80\x80",         {kBad, kBad, kBad, kBad},     "1111"},
        DecodeCase{"lead_f5",                "\xF5\x80\x80\x80",         {kBad, kBad, kBad, kBad},     "1111"},
        DecodeCase{"byte_ff",                "\xFF",                     {kBad},                       "1"},
        DecodeCase{"latin1_byte",            "Caf\xE9",                  {U'C', U'a', U'f', kBad},     "1111"},
        // Truncated sequences.
        DecodeCase{"truncated_two_at_end",   "ab\xC3",                   {U'a', U'b', kBad},           "111"},
        DecodeCase{"truncated_three_at_end", "ab\xE2\x82",               {U'a', U'b', kBad, kBad},     "1111"},
        DecodeCase{"truncated_four_at_end",  "\xF0\x9F\x98",             {kBad, kBad, kBad},           "111"},
        DecodeCase{"truncated_before_ascii", "\xE2\x82" "x",             {kBad, kBad, U'x'},           "111"},
        DecodeCase{"lead_before_lead",       "\xC3\xC3\xA9",             {kBad, 0xE9},                 "12"},
        // Stray continuation bytes.
        DecodeCase{"lone_continuation",      "x\x80y",                   {U'x', kBad, U'y'},           "111"},
        DecodeCase{"continuation_run",       "\x80\xBF\x80",             {kBad, kBad, kBad},           "111"},
        DecodeCase{"continuation_after_char","\xC3\xA9\xA9",             {0xE9, kBad},                 "21"},
        DecodeCase{"extra_after_four_byte",  "\xF0\x9F\x98\x80\x80",     {0x1F600, kBad},              "41"},
        DecodeCase{"bad_then_good",          "\xFF\xC3\xA9",             {kBad, 0xE9},                 "12"}),
    test::TestNames());
// clang-format on

struct CutCase {
  const char* name;
  std::string text;
  std::size_t max;
  std::string cut;
};

void PrintTo(const CutCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.text, c.max, c.cut); }

class Utf8Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Utf8Cutting, KeepsWholeCharacters) {
  const auto& c = GetParam();
  EXPECT_EQ(c.text.substr(0, Utf8PrefixSize(c.text, c.max)), c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Cutting,
    ::testing::Values(CutCase{"ascii", "abcdef", 3, "abc"},
                      CutCase{"two_byte", "h\xC3\xA9llo", 2, "h\xC3\xA9"},
                      CutCase{"four_byte_kept_whole", "\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
                      CutCase{"zero", "abc", 0, ""}, CutCase{"beyond", "\xE2\x82\xAC", 10, "\xE2\x82\xAC"},
                      CutCase{"bad_byte_is_one_char",
                              "\xFF\xFF"
                              "a",
                              2, "\xFF\xFF"},
                      CutCase{"truncated_lead_is_one_char", "\xE2\x82\xE2\x82\xAC", 2, "\xE2\x82"}),
    test::TestNames());

struct EncodeCase {
  const char* name;
  char32_t code;
  std::string bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, static_cast<unsigned long>(c.code), c.bytes);
}

class Utf8Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encoding, WritesShortestForm) {
  std::string out = "<";
  AppendUtf8(out, GetParam().code);
  EXPECT_EQ(out, "<" + GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Encoding,
    ::testing::Values(EncodeCase{"nul", 0, std::string(1, '\0')}, EncodeCase{"ascii_top", 0x7F, "\x7F"},
                      EncodeCase{"two_byte_lowest", 0x80, "\xC2\x80"},
                      EncodeCase{"two_byte_highest", 0x7FF, "\xDF\xBF"},
                      EncodeCase{"three_byte_lowest", 0x800, "\xE0\xA0\x80"},
                      EncodeCase{"euro", 0x20AC, "\xE2\x82\xAC"},
                      EncodeCase{"three_byte_highest", 0xFFFF, "\xEF\xBF\xBF"},
                      EncodeCase{"four_byte_lowest", 0x10000, "\xF0\x90\x80\x80"},
                      EncodeCase{"highest", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
                      EncodeCase{"surrogate_becomes_replacement", 0xD800, "\xEF\xBF\xBD"},
                      EncodeCase{"beyond_max_becomes_replacement", 0x110000, "\xEF\xBF\xBD"}),
    test::TestNames());

TEST(Utf8, EveryScalarValueSurvivesARoundTrip) {
  for (char32_t code = 0; code <= kMaxCodePoint; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, code);
    const Utf8Char back = Utf8At(bytes, 0);
    ASSERT_TRUE(back.valid) << std::hex << static_cast<unsigned long>(code);
    ASSERT_EQ(back.code, code);
    ASSERT_EQ(back.size, bytes.size());
    ASSERT_EQ(Utf8Before(bytes, bytes.size()).code, code);
  }
}

TEST(Utf8, EverySingleHighByteIsOneBadCharacter) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string text = "a" + std::string(1, static_cast<char>(b)) + "z";
    EXPECT_EQ(DecodeUtf8(text), (std::u32string{U'a', kBad, U'z'})) << b;
    EXPECT_EQ(Utf8Length(text), 3u) << b;
    EXPECT_FALSE(IsValidUtf8(text)) << b;
  }
}

}  // namespace
}  // namespace zqt
