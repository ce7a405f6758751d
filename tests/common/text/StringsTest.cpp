#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/text/Strings.h"

namespace zqt {
namespace {

struct IntCase {
  std::string text;
  std::int64_t expected;
};

TEST(SafeStrToInt64Test, ReadsDecimalHexAndRefusesTheRest) {
  const std::vector<IntCase> cases = {
      {"", 0},
      {"-", 0},
      {"$", 0},
      {"$g1", 0},
      {"1 2", 0},
      {"12345678901234567890", 0},  // 20 digits: does not fit
      {"   007", 7},
      {"$7fffffffffffffff", std::numeric_limits<std::int64_t>::max()},
      {"$8000000000000000", 0},  // beyond the largest 64-bit integer
      {"$ff", 255},
      {"$FF", 255},
      {"0012", 12},
      {"12a", 0},
      {"-7", -7},
      {"0x10", 0},
      {"  42  ", 42},
      {"+5", 0},
      {"--5", 0},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775809", 0},
      {"00-5", -5},  // leading zeros go before the sign is looked at
      {"0", 0},
      {"\t99\r\n", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeStrToInt64(c.text), c.expected) << "'" << c.text << "'";
}

TEST(SafeStrToInt64Test, ReadsOnlyTheFirst255Characters) {
  // 255 zeros then a 7: the 7 is cut away with the rest of the long text.
  EXPECT_EQ(SafeStrToInt64(std::string(255, '0') + "7"), 0);
  EXPECT_EQ(SafeStrToInt64(std::string(254, '0') + "7"), 7);
}

TEST(IntToShortStrTest, WritesDecimal) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"},
      {-5, "-5"},
      {1234567, "1234567"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}};
  for (const auto& [v, s] : cases) {
    EXPECT_EQ(IntToShortStr(v), s);
    EXPECT_EQ(SafeStrToInt64(IntToShortStr(v)), v) << "round trip of " << s;
  }
}

struct PadCase {
  std::int64_t value;
  int width;
  std::string pad, zero;
};

TEST(PaddingTest, PadAndZeroFillNumbers) {
  const std::vector<PadCase> cases = {
      {7, 3, "  7", "007"}, {-5, 4, "  -5", "00-5"}, {12345, 3, "12345", "12345"},
      {0, 0, "0", "0"},     {42, -3, "42", "42"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntToStrPad(c.value, c.width), c.pad);
    EXPECT_EQ(IntToStrZero(c.value, c.width), c.zero);
    EXPECT_EQ(ZeroFillInt(c.value, c.width), c.zero);
  }
}

TEST(PaddingTest, PadTextsCountCharactersNotBytes) {
  EXPECT_EQ(PadRight("ab", 5), "ab   ");
  EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
  EXPECT_EQ(PadRight("\xC3\xA9t\xC3\xA9", 4), "\xC3\xA9t\xC3\xA9 ");  // "été" is 3 characters
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeftWith("ab", 4, '*'), "**ab");
  EXPECT_EQ(PadLeftWith("abcd", 2, '*'), "abcd");
  EXPECT_EQ(PadLeftWith("\xC2\xAB", 3, '-'), "--\xC2\xAB");
  // Short texts: never more than 255 characters.
  EXPECT_EQ(PadLeftWith("x", 300, '.').size(), 255u);
  EXPECT_EQ(PadLeftWith(std::string(300, 'y'), 10, '.'), std::string(255, 'y'));
}

TEST(CharStrTest, RepeatsWithinShortTextBounds) {
  EXPECT_EQ(CharStr('-', 5), "-----");
  EXPECT_EQ(CharStr('-', 0), "");
  EXPECT_EQ(CharStr('-', -3), "");
  EXPECT_EQ(CharStr('=', 400), std::string(255, '='));
}

TEST(SmallTextsTest, IIfAndBool) {
  EXPECT_EQ(IIfStr(true, "a", "b"), "a");
  EXPECT_EQ(IIfStr(false, "a", "b"), "b");
  EXPECT_EQ(BoolText(true), "True");
  EXPECT_EQ(BoolText(false), "False");
}

TEST(IsTrueTextTest, AcceptsOnlyTheYesWords) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"  yes  ", true}, {"On", true},  {"t", true},         {"1", true},           {"Y", true},
      {"TRUE", true},    {"ok", true},  {"\tYes\r\n", true}, {"yes please", false}, {"0", false},
      {"", false},       {"no", false}, {"2", false},        {"truee", false},      {"y e s", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsTrueText(text), expected) << "'" << text << "'";
}

TEST(TrimOuterTest, KeepsGuillemetsAndDropsOtherOuterCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  abc  ", "abc"},
      {"\t\r\nabc\x01", "abc"},
      {"\xC2\xAB"
       "abc"
       "\xC2\xBB",
       "\xC2\xAB"
       "abc"
       "\xC2\xBB"},  // guillemets stay
      {"\xC3\xA9"
       "abc"
       "\xC3\xA9",
       "abc"},         // other letters beyond 127 go
      {"a b", "a b"},  // inner blanks stay
      {"\xE2\x82\xAC"
       "5",
       "5"},  // the euro sign goes
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimOuter(in), out) << "'" << in << "'";
}

TEST(SameTrimmedTest, IgnoresCaseAndOuterBlanks) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {" Abc\t", "aBC", true}, {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},  // ÉTÉ vs été
      {"a b", "ab", false},    {"", "  ", true},
      {"x", "y", false},
  };
  for (const auto& [a, b, same] : cases) {
    EXPECT_EQ(SameTrimmed(a, b), same) << a << " / " << b;
    EXPECT_EQ(DiffTrimmed(a, b), !same) << a << " / " << b;
  }
}

TEST(CaseTest, FoldsWindows1252Letters) {
  EXPECT_EQ(AnsiUpperCase("abc \xC3\xA9\xC5\xA1\xC5\x93\xC3\xBF"), "ABC \xC3\x89\xC5\xA0\xC5\x92\xC5\xB8");
  EXPECT_EQ(AnsiLowerCase("ABC \xC3\x89\xC5\xA0\xC5\x92\xC5\xB8"), "abc \xC3\xA9\xC5\xA1\xC5\x93\xC3\xBF");
  EXPECT_EQ(AnsiUpperCase("\xC3\x97\xC3\xB7"), "\xC3\x97\xC3\xB7");  // × and ÷ are no letters
  EXPECT_EQ(AnsiUpperCase("\xC3\x9F"), "\xC3\x9F");                  // ß has no single capital
  // A stray byte decodes as one replacement character, which has no case.
  EXPECT_EQ(AnsiUpperCase("a\xFF"
                          "b"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
}

TEST(CutCharsTest, CutsWholeCharacters) {
  EXPECT_EQ(CutChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(CutChars("abc", 10), "abc");
  EXPECT_EQ(Utf8Length("\xC3\xA9t\xC3\xA9"), 3u);
  // A bad byte is one character and is kept as it is.
  EXPECT_EQ(CutChars("\xFF\xC3\xA9xyz", 2), "\xFF\xC3\xA9");
  EXPECT_EQ(ShortStr(std::string(300, 'a')).size(), 255u);
  const std::string longAccents = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "\xC3\xA9";
    return s;
  }();
  EXPECT_EQ(Utf8Length(ShortStr(longAccents)), 255u);
}

TEST(ProperCaseNameTest, NameCasingRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mcdonald", "McDonald"},
      {"john mcdonald", "John Mcdonald"},
      {"o'brien-smith", "O'Brien-Smith"},
      {"MACINTOSH", "MacIntosh"},
      {"C:\\PROGRAM FILES\\BRENMOR\\VUK\\", "C:\\Program Files\\Brenmor\\Vuk\\"},
      {"/usr/local/share", "/Usr/Local/Share"},
      {"smith (jnr).esq", "Smith (Jnr).Esq"},
      {"x", "X"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ProperCaseName(in), out) << in;
}

TEST(StrToCharBufTest, ZeroTerminatedCopy) {
  char buf[6];
  std::fill(std::begin(buf), std::end(buf), 'x');
  StrToCharBuf(buf, sizeof buf, "abcdefgh");
  EXPECT_EQ(std::string(buf), "abcde");
  StrToCharBuf(buf, sizeof buf, "ab");
  EXPECT_EQ(std::string(buf, sizeof buf), std::string("ab\0\0\0\0", 6));
  // A two-byte character that does not fit whole is left out.
  StrToCharBuf(buf, sizeof buf, "abcd\xC3\xA9");
  EXPECT_EQ(std::string(buf), "abcd");
  StrToCharBuf(buf, 0, "zz");  // nothing to write into
  EXPECT_EQ(std::string(buf), "abcd");
  // Stray bytes are characters of one byte each, so they fill the buffer.
  StrToCharBuf(buf, sizeof buf, "abc\x80\x80\x80");
  EXPECT_EQ(std::string(buf), "abc\x80\x80");
}

TEST(ExtractUrlFileNameTest, LastPartWithoutQuery) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://example.org/docs/manual.pdf?x=1", "manual.pdf"},
      {"C:\\Data\\rates.ci2", "rates.ci2"},
      {"/home/u/file.txt", "file.txt"},
      {"http://x/get/a.zip&session=2", "a.zip"},
      {"page.html?a=1&b=2", "page.html"},
      {"name", "name"},
      {"dir/", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ExtractUrlFileName(in), out) << in;
}

TEST(HasFileExtTest, ComparesExtensionWithoutCase) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"rates.CI2", "ci2", true}, {"rates.ci2", "CI2", true},  {"rates.ci2.bak", "ci2", false},
      {"rates", "", false},       {"dir.x/rates", "x", false}, {"archive.tar.gz", "gz", true},
  };
  for (const auto& [name, ext, has] : cases) EXPECT_EQ(HasFileExt(name, ext), has) << name << " " << ext;
}

struct ReplaceCase {
  std::string text, find, repl;
  std::string result;
  int count;
};

TEST(ReplaceTest, StrReplaceAll) {
  const std::vector<ReplaceCase> cases = {
      {"xyz", "x", "x", "xyz", 0},     {"abab", "ab", "", "", 2},
      {"aaa", "a", "aa", "aaaaaa", 3},  // goes on after the insert: never loops
      {"Abab", "ab", "-", "Ab-", 1},    // exact case
      {"abc", "", "z", "abc", 0},      {"a.b.c", ".", "::", "a::b::c", 2},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(StrReplaceAll(t, c.find, c.repl), c.count) << c.text;
    EXPECT_EQ(t, c.result) << c.text;
    std::string u = c.text;
    EXPECT_EQ(ReplaceAll(u, c.find, c.repl), c.count);
    EXPECT_EQ(u, c.result);
  }
}

TEST(ReplaceTest, ReplaceAllNoCaseWithWildcards) {
  const std::vector<ReplaceCase> cases = {
      {"abc ABD aXc", "A?C", "-", "- ABD -", 2},
      {"Hello HELLO", "hello", "bye", "bye bye", 2},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T?", "x", "x", 1},  // ? is one character, not one byte
      {"same", "same", "same", "same", 0},
      {"aaa", "A", "aa", "aaaaaa", 3},
      {"abc", "", "x", "abc", 0},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(ReplaceAllNoCase(t, c.find, c.repl), c.count) << c.text;
    EXPECT_EQ(t, c.result) << c.text;
  }
}

TEST(ReplaceTest, ReplaceToken) {
  const std::vector<ReplaceCase> cases = {
      {"item %n of %n", "%n", "3", "item 3 of 3", 0},
      // A replacement that forms a new token with the text before it is replaced too.
      {"%%nn", "%n", "", "", 0},
      {"aabb", "ab", "", "", 0},
      // The value holds the token: every original token is replaced once, and it ends.
      {"x %n y %n", "%n", "[%n]", "x [%n] y [%n]", 0},
      {"%n", "%n", "%n%n", "%n%n", 0},
      {"abc", "", "z", "abc", 0},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    ReplaceToken(t, c.find, c.repl);
    EXPECT_EQ(t, c.result) << c.text;
  }
}

TEST(ContainsWildNoCaseTest, FindsPatterns) {
  EXPECT_TRUE(ContainsWildNoCase("Total Interest", "inter?st"));
  EXPECT_FALSE(ContainsWildNoCase("Total", "totals"));
  EXPECT_TRUE(ContainsWildNoCase("abc", ""));
}

TEST(LetteringTest, LetterOfIsSpreadsheetColumnNaming) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {1, "A"},
      {26, "Z"},
      {27, "AA"},
      {52, "AZ"},
      {53, "BA"},
      {702, "ZZ"},
      {703, "AAA"},
      {0, ""},
      {-28, "AB"},
      {18278, "ZZZ"},
      {std::numeric_limits<std::int64_t>::min(), "CRPXNLSKVLJFHH"},
  };
  for (const auto& [n, s] : cases) EXPECT_EQ(LetterOf(n), s) << n;
}

TEST(LetteringTest, NumberToLettersOtherAlphabets) {
  const std::vector<std::tuple<std::int64_t, std::string, std::string>> cases = {
      {5, "", ""},      // empty alphabet: nothing, no division by zero
      {3, "x", "xxx"},  // one letter: bijective base 1
      {1000, "x", std::string(255, 'x')},
      {6, "ab", "bb"},  // 1 a, 2 b, 3 aa, 4 ab, 5 ba, 6 bb
      {7, "ab", "aaa"},
      {4, "\xCE\xB1\xCE\xB2", "\xCE\xB1\xCE\xB2"},  // αβ: 4 is αβ
  };
  for (const auto& [n, alpha, s] : cases) EXPECT_EQ(NumberToLetters(n, alpha), s) << n << " " << alpha;
}

TEST(RomanNumeralTest, Numerals) {
  const std::vector<std::tuple<int, bool, std::string>> cases = {
      {1994, false, "mcmxciv"},
      {4999, true, "MMMMCMXCIX"},
      {0, false, ""},
      {10000, true, ""},
      {-3, false, ""},
      {1, true, "I"},
      {9999, false, "mmmmmmmmmcmxcix"},
      {40, false, "xl"},
      {2024, true, "MMXXIV"},
      {808, false, "dcccviii"},
  };
  for (const auto& [n, upper, s] : cases) EXPECT_EQ(RomanNumeral(n, upper), s) << n;
}

struct LinesCase {
  std::string text;
  int style;
  std::string result;
};

TEST(NumberLinesTest, LabelsFirstLineOfEachParagraph) {
  const std::string text = "one\r\nmore\r\n\r\ntwo";
  const std::vector<LinesCase> cases = {
      {text, 1, "1. one\r\nmore\r\n\r\n2. two\r\n"},
      {text, 2, "(a) one\r\nmore\r\n\r\n(b) two\r\n"},
      {text, 3, "(i) one\r\nmore\r\n\r\n(ii) two\r\n"},
      {text, 4, "A. one\r\nmore\r\n\r\nB. two\r\n"},
      {text, 5, "I. one\r\nmore\r\n\r\nII. two\r\n"},
      {text, 6, "(1) one\r\nmore\r\n\r\n(2) two\r\n"},
      {text, 7, "(A) one\r\nmore\r\n\r\n(B) two\r\n"},
      {text, 8, "<li class=\"plain\">one</li>\r\nmore\r\n\r\n<li class=\"plain\">two</li>\r\n"},
      {text, 0, text},
      {text, 9, text},
      {"a\nb\n\n\nc\n", 1, "1. a\r\nb\r\n\r\n\r\n2. c\r\n"},  // LF read; runs of empty lines
      {"", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberLines(c.text, c.style), c.result) << c.style;
}

TEST(NumberLinesTest, ExcludedLinesCountAsEmpty) {
  EXPECT_EQ(NumberLines("one\r\n-- note --\r\ntwo", 1, "NO?E"), "1. one\r\n-- note --\r\n2. two\r\n");
}

TEST(WrapText80Test, ShortTextUnchanged) {
  EXPECT_EQ(WrapText80("Short text."), "Short text.");
  EXPECT_EQ(WrapText80(""), "");
  EXPECT_EQ(WrapText80(std::string(80, 'a')), std::string(80, 'a'));
}

TEST(WrapText80Test, BreaksAfterLastBreakCharacterThatFits) {
  // 16 words of 4 letters and a blank: 80 columns hold exactly 16 words.
  std::string text;
  for (int i = 0; i < 20; ++i) text += "word ";
  const std::string wrapped = WrapText80(text);
  std::string line1;
  for (int i = 0; i < 16; ++i) line1 += "word ";
  EXPECT_EQ(wrapped, line1 + "\r\nword word word word ");
}

TEST(WrapText80Test, EveryLineFitsAndNothingButBlanksIsLost) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "alpha-beta;gamma. ";
  const std::string wrapped = WrapText80(text);
  auto noBlanks = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  std::string rejoined;
  std::size_t start = 0;
  int lines = 0;
  while (true) {
    const auto p = wrapped.find("\r\n", start);
    const std::string line = wrapped.substr(start, p == std::string::npos ? std::string::npos : p - start);
    ++lines;
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(line.front(), ' ') << "a line starts with a blank: " << line;
    rejoined += line;
    if (p == std::string::npos) break;
    start = p + 2;
  }
  EXPECT_GE(lines, 12);  // 900 characters need at least 12 lines of 80
  EXPECT_EQ(noBlanks(rejoined), noBlanks(text));
}

TEST(WrapText80Test, LongRunStaysWholeOnItsOwnLine) {
  const std::string run(100, 'x');
  EXPECT_EQ(WrapText80("see " + run + " end"), "see \r\n" + run + " \r\nend");
  EXPECT_EQ(WrapText80(run), run);
}

TEST(WrapText80Test, QuotedPartIsNotBroken) {
  const std::string quoted = "\"" + std::string(30, 'q') + " " + std::string(30, 'r') + "\"";
  const std::string text = std::string(40, 'a') + " " + quoted + " tail";
  // The only break that fits lies inside the quotes, so the line breaks before them.
  EXPECT_EQ(WrapText80(text), std::string(40, 'a') + " \r\n" + quoted + " tail");
  // An apostrophe that is never closed does not start a quoted part.
  std::string words = "I can't ";
  for (int i = 0; i < 20; ++i) words += "word ";
  const std::string wrapped = WrapText80(words);
  ASSERT_NE(wrapped.find("\r\n"), std::string::npos);
  EXPECT_LE(wrapped.find("\r\n"), 80u);
}

TEST(WrapText80Test, ExistingLineBreaksAreKept) {
  EXPECT_EQ(WrapText80("one\ntwo\r\nthree\r\n"), "one\r\ntwo\r\nthree\r\n");
}

class CommandLineTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetProgramCommandLine(); }
};

TEST_F(CommandLineTest, SwitchCountsOnlyAsWholeWord) {
  struct Case {
    std::string commandLine, sw;
    bool ignoreCase, expected;
  };
  const std::vector<Case> cases = {
      {"/opt/zqt4 /xwin7", "/XWIN7", true, true},
      {"/opt/zqt4 /xwin71", "/XWIN7", true, false},
      {"/opt/zqt4 /XWIN7", "/xwin7", false, false},
      {"/opt/zqt4 /xwin7 /pp", "/xwin7", false, true},
      {"/opt/zqt4 /ppx", "/pp", true, false},
      {"/pp", "/pp", true, true},
      {std::string(260, 'a') + " /pp", "/pp", true, false},  // only the first 255 characters count
  };
  for (const auto& c : cases) {
    SetProgramCommandLine(c.commandLine);
    EXPECT_EQ(HasSwitch(c.sw, c.ignoreCase), c.expected) << c.commandLine << " " << c.sw;
  }
}

TEST_F(CommandLineTest, PostProductionSwitch) {
  SetProgramCommandLine("zqt4 /PP");
  EXPECT_TRUE(IsPostProduction());
  SetProgramCommandLine("zqt4 /pp2");
  EXPECT_FALSE(IsPostProduction());
}

TEST_F(CommandLineTest, DefaultIsTheRunningProcess) {
  ResetProgramCommandLine();
  const std::string line = ProgramCommandLine();
  const std::string first = line.substr(0, line.find(' '));
  EXPECT_EQ(std::filesystem::path(first).filename(),
            std::filesystem::read_symlink("/proc/self/exe").filename())
      << line;
}

}  // namespace
}  // namespace zqt
