#include <gtest/gtest.h>

#include <string>

#include "common/richtext/RtfReader.h"
#include "common/richtext/RtfWriter.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

CharFormat Bold() {
  CharFormat f;
  f.bold = true;
  return f;
}

CharFormat Colored(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  CharFormat f;
  f.color = RgbColor{r, g, b};
  return f;
}

// The writer's exact output, pinned: other programs read these files, so a
// change of form must be a decision, not an accident.
TEST(RtfWriterTest, WritesAPlainDocumentExactly) {
  RichDocument doc;
  doc.NewParagraph();
  doc.AppendText("Hello {world}", CharFormat{});
  doc.NewParagraph();
  doc.AppendText("a\\b\tc\nd", CharFormat{});
  EXPECT_EQ(RtfWriter().Write(doc),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
            "{\\colortbl ;}\r\n"
            "\\uc1\\pard\\f0 Hello \\{world\\}\\par\r\n"
            "a\\\\b\\tab c\\line d\\par\r\n"
            "}\r\n");
}

TEST(RtfWriterTest, WritesFormatsColoursAndEscapesExactly) {
  RichDocument doc;
  doc.NewParagraph();
  doc.AppendText("Total", Bold());
  doc.AppendText(" caf\xC3\xA9 \xE2\x82\xAC", CharFormat{});
  CharFormat big = Colored(255, 0, 0);
  big.fontSize = 28;
  big.italic = true;
  doc.AppendText("big", big);
  doc.AppendText(" \xD0\x96\xF0\x9F\x98\x80", CharFormat{});
  doc.AppendText("blue", Colored(0, 0, 255));
  RtfWriter writer;
  writer.SetFontName("Times New Roman");
  EXPECT_EQ(writer.Write(doc),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
            "\\uc1\\pard\\f0 \\b Total\\b0  caf\\'e9 \\'80\\i\\fs28\\cf1 big"
            "\\plain  \\u1046?\\u-10179?\\u-8704?\\cf2 blue\\par\r\n"
            "}\r\n");
}

TEST(RtfWriterTest, AnEmptyDocumentHasNoParagraph) {
  const std::string rtf = RtfWriter().Write(RichDocument{});
  EXPECT_EQ(rtf.find("\\par\r\n"), std::string::npos);
  RtfReader reader;
  EXPECT_TRUE(reader.Read(rtf).Empty());
  EXPECT_FALSE(reader.HasError());
}

struct RoundTripCase {
  const char* name;
  RichDocument doc;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackTheSameDocument) {
  const RichDocument& doc = GetParam().doc;
  const std::string rtf = RtfWriter().Write(doc);
  for (const char c : rtf) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is written in 7-bit characters";
  }
  RtfReader reader;
  const RichDocument back = reader.Read(rtf);
  EXPECT_FALSE(reader.HasError()) << reader.ErrorString();
  EXPECT_EQ(back, doc) << rtf;
  EXPECT_EQ(back.PlainText(), doc.PlainText());
}

RichDocument Doc(std::initializer_list<std::initializer_list<TextRun>> paragraphs) {
  RichDocument doc;
  for (const auto& runs : paragraphs) {
    doc.NewParagraph();
    for (const auto& run : runs) doc.AppendText(run.text, run.format);
  }
  return doc;
}

CharFormat Fmt(bool b, bool i, bool u, int size, std::optional<RgbColor> color = std::nullopt) {
  return CharFormat{b, i, u, size, color};
}

const RgbColor kRed{200, 10, 10};
const RgbColor kGreen{0, 160, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfRoundTrip,
    ::testing::Values(
        RoundTripCase{"one plain paragraph", Doc({{{"Interest is charged daily.", {}}}})},
        RoundTripCase{"empty paragraphs kept", Doc({{}, {{"b", {}}}, {}, {}})},
        RoundTripCase{"every format on and off", Doc({{{"a", Fmt(true, false, false, 0)},
                                                       {"b", Fmt(true, true, false, 0)},
                                                       {"c", Fmt(false, true, true, 0)},
                                                       {"d", Fmt(false, false, true, 30)},
                                                       {"e", Fmt(false, false, false, 30, kRed)},
                                                       {"f", Fmt(true, false, false, 0, kRed)},
                                                       {"g", Fmt(false, false, false, 0)}}})},
        RoundTripCase{"sizes back to the default",
                      Doc({{{"big", Fmt(true, true, true, 40, kGreen)}, {"plain", {}}},
                           {{"small", Fmt(false, false, false, 16)}}})},
        RoundTripCase{"colours across paragraphs", Doc({{{"red", Fmt(false, false, false, 0, kRed)}},
                                                        {{"green", Fmt(false, false, false, 0, kGreen)}},
                                                        {{"red again", Fmt(false, false, false, 0, kRed)}}})},
        RoundTripCase{"text that needs escapes",
                      Doc({{{"{braces} and \\ back\tslash\nnext line", Fmt(true, false, false, 0)}}})},
        RoundTripCase{
            "characters of every reach",
            Doc({{{"\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C \xD0\x96\xE4\xB8\xAD \xF0\x9F\x98\x80 \xC2\x81", {}}}})},
        RoundTripCase{"leading and trailing blanks",
                      Doc({{{"  two  ", Fmt(false, true, false, 0)}, {" x ", {}}}})},
        RoundTripCase{"digits after a format word",
                      Doc({{{"12", Fmt(false, false, false, 24)}, {"34", {}}}})}),
    test::TestNames());

}  // namespace
}  // namespace zqt
