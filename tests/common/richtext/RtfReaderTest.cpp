#include <gtest/gtest.h>

#include <string>

#include "common/richtext/RtfReader.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// The runs of a document in a compact form: paragraphs between " | ", each run
// as its text, after its format in brackets when it has one
// ("[b i u 24 #ff0000]").
std::string Describe(const RichDocument& doc) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
    if (p > 0) out += " | ";
    for (const auto& run : doc.paragraphs[p].runs) {
      const CharFormat& f = run.format;
      std::string tags;
      auto tag = [&tags](const std::string& t) { tags += (tags.empty() ? "" : " ") + t; };
      if (f.bold) tag("b");
      if (f.italic) tag("i");
      if (f.underline) tag("u");
      if (f.fontSize != 0) tag(std::to_string(f.fontSize));
      if (f.color) {
        std::string c = "#";
        for (const std::uint8_t v : {f.color->red, f.color->green, f.color->blue}) {
          c += hex[v >> 4];
          c += hex[v & 15];
        }
        tag(c);
      }
      if (!tags.empty()) out += "[" + tags + "]";
      out += run.text;
    }
  }
  return out;
}

struct ReadCase {
  const char* name;
  std::string rtf;
  std::string plain;  // the plain text of the document read
  bool error;         // whether the reader reports an error
};

void PrintTo(const ReadCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.rtf, c.plain, c.error); }

class RtfReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReading, GivesThePlainText) {
  const ReadCase& c = GetParam();
  RtfReader reader;
  const RichDocument doc = reader.Read(c.rtf);
  EXPECT_EQ(doc.PlainText(), c.plain);
  EXPECT_EQ(reader.HasError(), c.error) << reader.ErrorString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReading,
    ::testing::Values(
        ReadCase{"plain words", "{\\rtf1 Hello world}", "Hello world", false},
        ReadCase{"paragraphs and a final par", "{\\rtf1 one\\par two\\par\r\n}", "one\r\ntwo", false},
        ReadCase{"an empty paragraph between", "{\\rtf1 one\\par\\par two}", "one\r\n\r\ntwo", false},
        ReadCase{"line ends of the file are not text", "{\\rtf1 al\r\npha\nbeta}", "alphabeta", false},
        ReadCase{"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", "a\r\nb", false},
        ReadCase{"line break and tab", "{\\rtf1 a\\line b\\tab c}", "a\r\nb\tc", false},
        ReadCase{"delimiter blank taken, second kept", "{\\rtf1 \\b  bold}", " bold", false},
        ReadCase{"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", "{x}\\", false},
        ReadCase{"cp1252 escapes", "{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94}",
                 "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", false},
        ReadCase{"upper-case hex", "{\\rtf1 \\'E9}", "\xC3\xA9", false},
        ReadCase{"raw high byte read as cp1252", "{\\rtf1 \xA3" "5}", "\xC2\xA3" "5", false},
        ReadCase{"unicode with fallback skipped", "{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x", false},
        ReadCase{"negative unicode", "{\\rtf1 \\u-3937?}", "\xEF\x82\x9F", false},
        ReadCase{"uc2 skips two fallbacks", "{\\rtf1\\uc2 \\u1046??z}", "\xD0\x96z", false},
        ReadCase{"uc0 skips none", "{\\rtf1\\uc0 \\u1046 z}", "\xD0\x96z", false},
        ReadCase{"fallback escape counts as one", "{\\rtf1\\uc1 \\u233\\'e9z}", "\xC3\xA9z", false},
        ReadCase{"uc restored after a group", "{\\rtf1 {\\uc3 x}\\u1046?z}", "x\xD0\x96z", false},
        ReadCase{"brace ends fallback skipping", "{\\rtf1\\uc2 {\\u1046?}z}", "\xD0\x96z", false},
        ReadCase{"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80", false},
        ReadCase{"lone high surrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx", false},
        ReadCase{"symbol words", "{\\rtf1 \\ldblquote a\\rdblquote \\emdash\\~\\bullet}",
                 "\xE2\x80\x9C" "a\xE2\x80\x9D\xE2\x80\x94\xC2\xA0\xE2\x80\xA2", false},
        ReadCase{"escaped control characters dropped", "{\\rtf1 a\\'00\\'0d\\'7f\\u8?\\u13?b\\'09c}", "ab\tc", false},
        ReadCase{"optional hyphen shows nothing", "{\\rtf1 co\\-op}", "coop", false},
        ReadCase{"nested groups", "{\\rtf1 a{b{c}d}e}", "abcde", false},
        ReadCase{"font table skipped", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}x}", "x", false},
        ReadCase{"stylesheet and info skipped",
                 "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}body}", "body", false},
        ReadCase{"starred group skipped", "{\\rtf1 a{\\*\\generator Writer 1.0;}b}", "ab", false},
        ReadCase{"starred unknown word skipped", "{\\rtf1 a{\\*\\xyzzy deep {inner} text}b}", "ab", false},
        ReadCase{"picture with binary skipped", "{\\rtf1 a{\\pict\\bin4 }{\\}}b}", "ab", false},
        ReadCase{"binary outside a picture", "{\\rtf1 a\\bin3 {{{b}", "ab", false},
        ReadCase{"hidden text dropped", "{\\rtf1 a\\v secret\\v0 b{\\v c}d\\v e\\plain f}", "abdf", false},
        ReadCase{"field result kept", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link", false},
        ReadCase{"unknown words ignored", "{\\rtf1\\ansi\\deff0\\viewkind4\\pard\\sa200\\sl276\\slmult1 text}",
                 "text", false},
        ReadCase{"over-long word ignored", "{\\rtf1 \\" + std::string(200, 'q') + " ok}", "ok", false},
        ReadCase{"huge parameter", "{\\rtf1 \\fs99999999999999999999 big}", "big", false},
        ReadCase{"text after the document ignored", "{\\rtf1 in}out{more}", "in", false},
        ReadCase{"extra closing brace ends it", "{\\rtf1 a}}b", "a", false},
        ReadCase{"leading blanks", "  \r\n{\\rtf1 x}", "x", false},
        ReadCase{"empty document", "{\\rtf1}", "", false},
        ReadCase{"only a paragraph mark", "{\\rtf1\\par}", "", false},
        ReadCase{"missing closing brace keeps text", "{\\rtf1 one\\par two", "one\r\ntwo", true},
        ReadCase{"missing inner closing brace", "{\\rtf1 a{\\b b}", "ab", true},
        ReadCase{"not rtf", "Hello {world}", "", true},
        ReadCase{"empty input", "", "", true},
        ReadCase{"backslash at the end", "{\\rtf1 a\\", "a", true},
        ReadCase{"escape cut short", "{\\rtf1 a\\'", "a", true},
        ReadCase{"deep nesting rejected", "{\\rtf1 x" + std::string(150, '{') + "y" + std::string(150, '}') + "}", "",
                 true},
        ReadCase{"nesting at the limit", "{\\rtf1 x" + std::string(99, '{') + "y" + std::string(99, '}') + "}", "xy",
                 false}),
    test::TestNames());
// clang-format on

struct FormatCase {
  const char* name;
  std::string rtf;
  std::string runs;  // as Describe gives them
};

void PrintTo(const FormatCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.rtf, c.runs); }

class RtfFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormats, GivesTheRuns) {
  const FormatCase& c = GetParam();
  RtfReader reader;
  const RichDocument doc = reader.Read(c.rtf);
  EXPECT_FALSE(reader.HasError()) << reader.ErrorString();
  EXPECT_EQ(Describe(doc), c.runs);
}

const std::string kColors = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfFormats,
    ::testing::Values(
        FormatCase{"bold on and off", "{\\rtf1 a\\b b\\b0 c}", "a[b]bc"},
        FormatCase{"italic and underline", "{\\rtf1 \\i x\\ul y\\ulnone z\\i0 w}", "[i]x[i u]y[i]zw"},
        FormatCase{"ul0 ends underline", "{\\rtf1 \\ul a\\ul0 b}", "[u]ab"},
        FormatCase{"dotted underline is underline", "{\\rtf1 \\uld a\\ulc2 b}", "[u]ab"},
        FormatCase{"group restores the format", "{\\rtf1 a{\\b\\i b}c}", "a[b i]bc"},
        FormatCase{"font size", "{\\rtf1 \\fs32 big\\fs0 norm}", "[32]bignorm"},
        FormatCase{"colours from the table", "{\\rtf1" + kColors + "\\cf1 red\\cf2 blue\\cf0 auto}",
                   "[#ff0000]red[#0080ff]blueauto"},
        FormatCase{"colour index beyond the table", "{\\rtf1" + kColors + "\\cf7 x}", "x"},
        FormatCase{"plain resets everything", "{\\rtf1" + kColors + "\\b\\i\\ul\\fs28\\cf1 a\\plain b}",
                   "[b i u 28 #ff0000]ab"},
        FormatCase{"format carries over paragraphs", "{\\rtf1 \\b a\\par b}", "[b]a | [b]b"},
        FormatCase{"escapes take the format", "{\\rtf1 \\b caf\\'e9\\u8364?}", "[b]caf\xC3\xA9\xE2\x82\xAC"},
        FormatCase{"tab and line in a bold run", "{\\rtf1 \\b a\\tab b\\line c}", "[b]a\tb\nc"},
        FormatCase{"empty paragraph kept", "{\\rtf1 a\\par\\par b\\par}", "a |  | b"}),
    test::TestNames());
// clang-format on

TEST(RtfReaderTest, RefusesAnInputBeyondItsSize) {
  RtfReader reader;
  reader.SetMaxSize(64);
  const std::string big = "{\\rtf1 " + std::string(100, 'x') + "}";
  EXPECT_TRUE(reader.Read(big).Empty());
  EXPECT_TRUE(reader.HasError());
  EXPECT_TRUE(reader.Read("{\\rtf1 small}").PlainText() == "small");
  EXPECT_FALSE(reader.HasError()) << "the error of the last read only";
}

TEST(RtfReaderTest, DeepNestingCostsNoStack) {
  // Far deeper than any recursion could take: refused with an error, quickly.
  RtfReader reader;
  const std::string deep = "{\\rtf1 " + std::string(2'000'000, '{') + "x";
  EXPECT_TRUE(reader.Read(deep).Empty());
  EXPECT_NE(reader.ErrorString().find("100"), std::string::npos) << reader.ErrorString();
}

TEST(RtfReaderTest, ManyGroupsInSequenceAreFine) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 20000; ++i) rtf += "{\\b x}";
  rtf += "}";
  RtfReader reader;
  const RichDocument doc = reader.Read(rtf);
  EXPECT_FALSE(reader.HasError());
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u) << "runs of one format are joined";
  EXPECT_EQ(doc.paragraphs[0].runs[0].text.size(), 20000u);
}

TEST(RtfReaderTest, ReadsWhatAWordProcessorWrites) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
      "{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22\\lang9 Interest\\cf0\\b0  is \\i charged\\i0  "
      "daily.\\par\r\n"
      "{\\pntext\\f1\\'B7\\tab}Fees \\'96 none\\par\r\n"
      "}\r\n";
  RtfReader reader;
  const RichDocument doc = reader.Read(rtf);
  EXPECT_FALSE(reader.HasError()) << reader.ErrorString();
  EXPECT_EQ(Describe(doc),
            "[b 22 #c00000]Interest[22] is [i 22]charged[22] daily. | [22]\xC2\xB7\tFees \xE2\x80\x93 none");
}

TEST(RichDocumentTest, PlainTextRoundTripsThroughTheModel) {
  const RichDocument doc = RichDocumentFromPlainText("one\r\ntwo\n\nfour\r\n");
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_TRUE(doc.paragraphs[2].runs.empty());
  EXPECT_EQ(doc.PlainText(), "one\r\ntwo\r\n\r\nfour");
  EXPECT_TRUE(RichDocumentFromPlainText("").Empty());
}

}  // namespace
}  // namespace zqt
