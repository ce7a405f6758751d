/*
 * Checks TRp, the list of report font styles, and its helpers: how one style becomes settings text
 * and back, how a section of COUNT and numbered FNT keys is loaded, topped up with the factory
 * styles and rewritten, and how styles are found, applied and edited. Each test writes its
 * settings file through the fixture, then builds TRp on that path and section. It either loads at
 * construction with a minimum count, or calls Load and Save itself. Message boxes go through the
 * scripted Boxes() recorder: a test primes it with Expect before the call that should show a box,
 * then inspects Shown(). Save takes its separator from the shared IntlSettings().ListSeparator, so
 * tests that depend on it set it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/ReportFonts.h"
#include "common/dates/IntlSettings.h"
#include "platform/IniFile.h"
#include "support/CalcFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::Boxes;
using test::MakeFontStyle;

// Section name shared by the fixture writers and every TRp built in these tests.
constexpr const char* kSection = "ZQT Fonts";

// Renders a whole list as one comma-separated line per style, so two lists compare in one
// assertion and a mismatch prints readable text.
std::string Styles(const TRp& rp) {
  std::string out;
  for (int i = 0; i < rp.Count(); ++i) out += FontStyleText(rp.StyleAt(i), ",") + "\n";
  return out;
}

class ReportFontsTest : public ::testing::Test {
 protected:
  // Every test uses this one path; the tests that expect no file afterwards check this same path.
  std::string Ini() const { return (test::TestHome() / "k8t.ini").string(); }

  // A settings file with a font section of COUNT and the given FNT values.
  void WriteSection(int count, const std::vector<std::string>& values) {
    // Binary mode keeps the \n line ends exactly as written; the [Other] section in front lets a
    // test confirm that a save leaves other sections untouched.
    std::ofstream f(Ini(), std::ios::binary);
    f << "[Other]\nKey=1\n[" << kSection << "]\nCOUNT=" << count << "\n";
    // FNT keys are numbered by position in values, not by count, so COUNT can declare more or
    // fewer keys than are written.
    for (std::size_t i = 0; i < values.size(); ++i) f << "FNT" << i << "=" << values[i] << "\n";
  }
  // Overwrites the file with the text as given, for sections a test needs malformed, reordered or
  // duplicated.
  void WriteRaw(const std::string& text) { std::ofstream(Ini(), std::ios::binary) << text; }
};

// The factory set as the report needs it: every font "Arial", black, no
// underline or strikeout, charcase 0.
TEST_F(ReportFontsTest, MissingSectionGivesTheFactorySetInOrderWithoutABox) {
  struct Row {
    const char* name;
    std::int16_t size;
    bool bold;
    bool italic;
  };
  // Factory order and the fields that differ per style; the shared fields are as the comment above
  // states.
  const Row expected[] = {
      {"Body Text", 11, false, false}, {"Report Title", 14, true, false}, {"Column Heading", 7, true, false},
      {"Footer", 8, false, true},      {"Grid Text", 9, false, false},
  };
  // One pass has no settings file; the other has a file whose COUNT and FNT keys sit under
  // [Other], so the font section itself is absent in both passes.
  for (bool fileExists : {false, true}) {
    SCOPED_TRACE(fileExists);
    if (fileExists) WriteRaw("[Other]\nCOUNT=3\nFNT0=Body Text,Times,0,20,True,False,False,0,False\n");
    // Loads at construction with a minimum of 5, so an empty load must be replaced by the five
    // factory styles.
    TRp rp(Ini(), kSection, true, 5);
    ASSERT_EQ(rp.Count(), 5);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(rp.StyleAt(i), MakeFontStyle(expected[i].name, "Arial", 0, expected[i].size, expected[i].bold,
                                             false, expected[i].italic, 0, false));
      // FindStyle returns a pointer into the list itself, so it must be the same address that
      // StyleAt refers to.
      EXPECT_EQ(rp.FindStyle(expected[i].name), &rp.StyleAt(i));
    }
  }
  // No message was passed to the constructor, so adding the factory set must show no box.
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ReportFontsTest, ValueTextReadsBackWhateverTheSeparator) {
  // Extremes on purpose: colour -1 and 0x00FF8040, size 32767, and one style with every flag set.
  const ReportFontStyle styles[] = {
      MakeFontStyle("Body Text", "Arial", 0, 11, false, false, false, 0, false),
      MakeFontStyle("Footer", "DejaVu Serif", 0x00FF8040, 8, true, true, true, 1, true),
      MakeFontStyle("Grid Text", "Liberation Mono", -1, 32767, false, true, false, 1, true),
      MakeFontStyle("Report Title", "Arial", 255, 1, true, false, true, 0, false),
  };
  // Separators include an empty one, a tab and the two-character ", ", so reading must not depend
  // on which separator was written.
  for (const char* sep : {",", ";", "", "|", "\t", ", "}) {
    for (const auto& s : styles) {
      SCOPED_TRACE(std::string("sep '") + sep + "' " + FontStyleText(s, sep));
      ReportFontStyle back;
      // ASSERT ends this pass on a failed read, since back would then hold the fallback style.
      ASSERT_TRUE(ReadFontStyleText(FontStyleText(s, sep), back));
      EXPECT_EQ(back, s);
    }
  }
}

struct NameCase {
  const char* name;
  std::string style;
  std::string font;
};

// Lets gtest print each field of a failing case instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.style, c.font); }

class ReportFontNames : public ReportFontsTest, public ::testing::WithParamInterface<NameCase> {};

// A name holding the characters the reader splits at, or quotes, must come
// back whole after a save and a load under either list separator, never as
// the fallback Arial 10.
TEST_P(ReportFontNames, SurviveASaveAndALoad) {
  const NameCase& c = GetParam();
  // Non-default colour, size and flags, so a fallback Arial 10 result cannot pass by accident.
  const ReportFontStyle style = MakeFontStyle(c.style, c.font, 0x123456, 13, true, false, true, 1, false);
  for (const char* sep : {",", ";"}) {
    SCOPED_TRACE(sep);
    ReportFontStyle back;
    // The text round trip is checked on its own before the file round trip, so a failure shows
    // which layer lost the name.
    ASSERT_TRUE(ReadFontStyleText(FontStyleText(style, sep), back)) << FontStyleText(style, sep);
    EXPECT_EQ(back, style);

    // Save takes its separator from this shared setting, so it is set before each write.
    IntlSettings().ListSeparator = sep;
    TRp written(Ini(), kSection);
    written.AddStyle(style);
    // Save returns the number of styles written; the two-argument constructor loaded nothing, so
    // only the added style is there.
    ASSERT_EQ(written.Save(), 1);
    // A minimum of 0 keeps the factory set out, so the single stored style is the whole list.
    TRp read(Ini(), kSection, true, 0);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.StyleAt(0), style);
  }
}

// Each case puts one awkward character pattern into the style name or the font name; the last
// case, plain names, is the control.
INSTANTIATE_TEST_SUITE_P(Cases, ReportFontNames,
                         ::testing::Values(NameCase{"comma in font", "Body Text", "Times, Bold"},
                                           NameCase{"semicolon in font", "Body Text", "Serif;Condensed"},
                                           NameCase{"both separators", "Footer", "A,B;C"},
                                           NameCase{"quotes in font", "Footer", "The \"Best\" Font"},
                                           NameCase{"quote at the start", "Footer", "\"Quoted"},
                                           NameCase{"quote at the end", "Footer", "Quoted\""},
                                           NameCase{"blank at the ends", "Footer", " Padded "},
                                           NameCase{"comma in style", "Body, Text", "Arial"},
                                           NameCase{"quoted style and font", "\"Title\"", "\"Sans\""},
                                           NameCase{"plain names", "Grid Text", "DejaVu Sans Mono"}),
                         test::TestNames());

TEST_F(ReportFontsTest, PlainNamesAreWrittenAsTheEarlierProgramDid) {
  // Plain names are not quoted; colour is decimal and flags are True or False, in the order style,
  // font, colour, size, bold, underline, italic, charcase, strikeout.
  EXPECT_EQ(
      FontStyleText(MakeFontStyle("Body Text", "DejaVu Sans", 0, 11, false, false, false, 0, false), ","),
      "Body Text,DejaVu Sans,0,11,False,False,False,0,False");
  // The comma in the font is quoted even under a semicolon separator, since the reader splits at
  // either character.
  EXPECT_EQ(
      FontStyleText(MakeFontStyle("Body Text", "Times, Bold", 0, 11, false, false, false, 0, false), ";"),
      "Body Text;\"Times, Bold\";0;11;False;False;False;0;False");
}

TEST_F(ReportFontsTest, ValueTextPutsCharcaseBeforeStrikeout) {
  // The field order differs from the legend: the ninth field is strikeout.
  EXPECT_EQ(FontStyleText(MakeFontStyle("Footer", "Arial", 255, 8, true, false, true, 1, false), ";"),
            "Footer;Arial;255;8;True;False;True;1;False");
  // The second case flips every flag of the first, showing that each lands in its own field.
  EXPECT_EQ(FontStyleText(MakeFontStyle("Footer", "Arial", 0, 8, false, true, false, 0, true), ","),
            "Footer,Arial,0,8,False,True,False,0,True");
}

TEST_F(ReportFontsTest, ReadingValues) {
  // What a failed read leaves: the first item as the name, Arial at size 10, colour 0, every flag
  // cleared and charcase 0.
  const ReportFontStyle fallbackBody =
      MakeFontStyle("Body Text", "Arial", 0, 10, false, false, false, 0, false);
  // A nine-item value still fails on an empty font, a size of 0 or less, a size that is not a
  // number, a size too large for 16 bits, or a charcase of 2 or 256. Since 65547 is 65536 + 11, a
  // read that wrapped to 16 bits would wrongly accept size 11, and 256 would likewise wrap to
  // charcase 0.
  struct Case {
    const char* text;
    bool ok;
    ReportFontStyle expected;
  };
  // Accepted forms: quotes around the whole value, $ hex colours, blanks around items, either
  // separator, and yes, T, ON, Y, 1, TRUE or ok for true. Unknown words such as x read as false,
  // $FFFFFFFF reads as -1, and names over 32 characters are cut to 32.
  const Case cases[] = {
      {"\"Footer,Times New Roman,$FF,8,yes,0,T,1,ok\"", true,
       MakeFontStyle("Footer", "Times New Roman", 255, 8, true, false, true, 1, true)},
      {"Grid Text;Courier;-1;9;ON;Y;no;0;TRUE", true,
       MakeFontStyle("Grid Text", "Courier", -1, 9, true, true, false, 0, true)},
      {" Body Text , Arial , 0 , 11 , false , 1 , off , 0 , x ", true,
       MakeFontStyle("Body Text", "Arial", 0, 11, false, true, false, 0, false)},
      {"Body Text,Arial,$FFFFFFFF,11,False,False,False,0,False", true,
       MakeFontStyle("Body Text", "Arial", -1, 11, false, false, false, 0, false)},
      {",Arial,0,10,F,F,F,0,F", true, MakeFontStyle("", "Arial", 0, 10, false, false, false, 0, false)},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,abcdefghijklmnopqrstuvwxyz0123456789,0,10,F,F,F,0,F", true,
       MakeFontStyle("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "abcdefghijklmnopqrstuvwxyz012345", 0, 10, false,
                     false, false, 0, false)},
      // Eight or ten items.
      {"Body Text,Times,0,11,True,False,False,0", false, fallbackBody},
      {"Body Text,Times,0,11,True,False,False,0,False,Extra", false, fallbackBody},
      // Nine items that make no valid style.
      {"Body Text,,0,11,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,0,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,-4,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,big,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,70000,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,65547,True,False,False,0,False", false, fallbackBody},
      {"Body Text,Times,0,11,True,False,False,2,False", false, fallbackBody},
      {"Body Text,Times,0,11,True,False,False,256,False", false, fallbackBody},
      {"", false, MakeFontStyle("", "Arial", 0, 10, false, false, false, 0, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from junk in every field, so both success and failure are seen to overwrite the whole
    // style.
    ReportFontStyle got = MakeFontStyle("junk", "junk", 9, 99, true, true, true, 1, true);
    EXPECT_EQ(ReadFontStyleText(c.text, got), c.ok);
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(ReportFontsTest, ThreeStoredStylesAreFollowedByTheFactorySetAndWinForTheirNames) {
  // Three valid stored styles, fewer than the minimum of 5.
  WriteSection(
      3, {"Body Text,Times,255,12,True,False,False,0,False", "Footer,Courier,0,6,False,False,False,1,True",
          "Column Heading,Arial,0,9,False,True,False,0,False"});
  auto rp = std::make_unique<TRp>(Ini(), kSection, true, 5);
  // Below the minimum, the whole factory set of five is appended after the three stored styles,
  // duplicates included: 3 + 5 = 8.
  ASSERT_EQ(rp->Count(), 8);
  EXPECT_EQ(rp->StyleAt(0).font, "Times");
  EXPECT_EQ(rp->StyleAt(3), FactoryFontStyles()[0]);
  // Look-up ignores case and takes the first match, so the stored style wins over the factory copy
  // appended later.
  EXPECT_EQ(rp->FindStyle("BODY TEXT")->font, "Times");
  EXPECT_EQ(*rp->FindStyle("footer"), MakeFontStyle("Footer", "Courier", 0, 6, false, false, false, 1, true));
  EXPECT_EQ(rp->FindStyle("Column Heading")->size, 9);
  EXPECT_EQ(*rp->FindStyle("Report Title"), *FactoryFontStyle("Report Title"));

  // FreeAndSave with true writes the list, then resets the pointer.
  FreeAndSave(rp, true);
  EXPECT_EQ(rp, nullptr);
  IniFile ini(Ini());
  // All eight are written with the legend and no key past FNT7, and the [Other] key written by the
  // fixture survives.
  EXPECT_EQ(ini.ReadInteger(kSection, "COUNT", -1), 8);
  EXPECT_EQ(ini.ReadString(kSection, "LEGEND", ""), kFontsLegendText);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(ini.ValueExists(kSection, "FNT" + std::to_string(i))) << i;
  EXPECT_FALSE(ini.ValueExists(kSection, "FNT8"));
  EXPECT_EQ(ini.ReadString(kSection, "FNT0", ""), "Body Text,Times,255,12,True,False,False,0,False");
  EXPECT_EQ(ini.ReadString("Other", "Key", ""), "1");

  // And the next start reads those 8 back unchanged.
  TRp again(Ini(), kSection, true, 5);
  // Eight styles already meet the minimum and every factory name is present, so the second load
  // adds nothing.
  EXPECT_EQ(again.Count(), 8);
  EXPECT_EQ(again.StyleAt(1).font, "Courier");
}

TEST_F(ReportFontsTest, SemicolonSeparatedSectionReadsUnderACommaSeparator) {
  // Writes under semicolons, then reads under commas: the reader splits at either character
  // whatever the current setting.
  IntlSettings().ListSeparator = ";";
  TRp written(Ini(), kSection);
  written.AddStyle("Footer", "Courier", 0x123456, 7, true, false, true, 1, true);
  written.AddDefaultStyles();
  // One added style plus the five defaults.
  ASSERT_EQ(written.Save(), 6);
  // Colour 0x123456 is written in decimal, as 1193046.
  EXPECT_EQ(IniFile(Ini()).ReadString(kSection, "FNT0", ""),
            "Footer;Courier;1193046;7;True;False;True;1;True");

  IntlSettings().ListSeparator = ",";
  TRp read(Ini(), kSection, true, 5);
  EXPECT_EQ(Styles(read), Styles(written));
}

TEST_F(ReportFontsTest, AListSeparatorTheReaderCannotSplitAtIsWrittenAsComma) {
  // An empty separator, a pipe and a two-byte non-ASCII sequence: the reader splits at none of
  // them, so Save writes commas instead.
  for (const char* sep : {"", "|", "\xD8\x9B"}) {
    SCOPED_TRACE(sep);
    IntlSettings().ListSeparator = sep;
    TRp written(Ini(), kSection);
    written.AddDefaultStyles();
    ASSERT_EQ(written.Save(), 5);
    EXPECT_EQ(IniFile(Ini()).ReadString(kSection, "FNT1", ""),
              "Report Title,Arial,0,14,True,False,False,0,False");
    // Reading back with no minimum confirms that the comma text loads to the same list.
    TRp read(Ini(), kSection, true, 0);
    EXPECT_EQ(Styles(read), Styles(written));
  }
}

TEST_F(ReportFontsTest, DamagedValues) {
  // One FNT0 value each; loaded with no minimum, so Load alone decides.
  const ReportFontStyle title = *FactoryFontStyle("Report Title");
  struct Case {
    const char* value;
    std::optional<ReportFontStyle> expected;  // none: the value is skipped
  };
  // The damage covers a bad size, too few items, and a bad flag or charcase. The lower-case report
  // title shows that the factory match ignores case, while the stored name keeps the spelling
  // written.
  const Case cases[] = {
      // A damaged factory style keeps its factory look under the name as written.
      {"Report Title,Arial,0,0,True,False,False,0,False", title},
      {"report title", MakeFontStyle("report title", "Arial", 0, 14, true, false, false, 0, false)},
      {"Footer,Times,0", *FactoryFontStyle("Footer")},
      // Any other name gets the fallback attributes.
      {"My Style,Times,0,11,x", MakeFontStyle("My Style", "Arial", 0, 10, false, false, false, 0, false)},
      {"My Style,Times,0,11,True,False,False,7,False",
       MakeFontStyle("My Style", "Arial", 0, 10, false, false, false, 0, false)},
      // Nothing to call it by.
      {"", std::nullopt},
      {",,,,", std::nullopt},
      {"\"\"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Rewrites the file for each case with COUNT=1, so only FNT0 is read.
    WriteSection(1, {c.value});
    // A minimum of 0, so an empty result stays empty instead of being filled with factory styles.
    TRp rp(Ini(), kSection, true, 0);
    if (!c.expected) {
      EXPECT_EQ(rp.Count(), 0);
      continue;
    }
    ASSERT_EQ(rp.Count(), 1);
    EXPECT_EQ(rp.StyleAt(0), *c.expected);
  }
}

TEST_F(ReportFontsTest, OneBadValueCostsOnlyItsOwnStyle) {
  // Five values meet the minimum; the third is not a style value at all.
  WriteSection(
      5, {"Body Text,Times,0,12,False,False,False,0,False",
          "Report Title,Times,0,20,True,False,False,0,False", "garbage",
          "Footer,Times,0,6,False,False,True,0,False", "Grid Text,Times,0,10,False,False,False,0,False"});
  TRp rp(Ini(), kSection, true, 5);
  // The garbage value still loads, as a fallback style named garbage. Column Heading is absent
  // from the stored five, so it is the one factory style appended: 5 + 1 = 6.
  ASSERT_EQ(rp.Count(), 6);
  for (const char* name : {"Body Text", "Report Title", "Footer", "Grid Text"})
    EXPECT_EQ(rp.FindStyle(name)->font, "Times") << name;
  EXPECT_EQ(rp.StyleAt(2).style, "garbage");
  EXPECT_EQ(*rp.FindStyle("Column Heading"), *FactoryFontStyle("Column Heading"));
}

TEST_F(ReportFontsTest, ARequiredStyleMissingFromAFullSectionGetsItsFactoryStyle) {
  // Five values meet the minimum, but Fotter is not Footer, so the factory Footer is the single
  // style appended at the end.
  WriteSection(
      5,
      {"Body Text,Times,0,12,False,False,False,0,False", "Report Title,Times,0,20,True,False,False,0,False",
       "Column Heading,Times,0,8,True,False,False,0,False", "Fotter,Times,0,6,False,False,True,0,False",
       "Grid Text,Times,0,10,False,False,False,0,False"});
  TRp rp(Ini(), kSection, true, 5);
  ASSERT_EQ(rp.Count(), 6);
  EXPECT_EQ(rp.StyleAt(3).style, "Fotter");
  EXPECT_EQ(rp.StyleAt(5), *FactoryFontStyle("Footer"));
  EXPECT_EQ(rp.FindStyle("Grid Text")->font, "Times");

  // Without a minimum the caller gets exactly what is stored.
  TRp exact(Ini(), kSection, true, 0);
  EXPECT_EQ(exact.Count(), 5);
  EXPECT_EQ(exact.FindStyle("Footer"), nullptr);
}

TEST_F(ReportFontsTest, OnlyTheCountedKeysAreRead) {
  struct Case {
    const char* section;
    std::vector<std::string> fonts;  // fonts of the styles read, in order
  };
  // A huge COUNT reads only the keys present, in number order, and keys past COUNT are ignored.
  // Key names match without case, but FNT01 is not FNT1. A negative, missing or non-numeric COUNT
  // reads nothing, and of two FNT0 keys the first wins.
  const Case cases[] = {
      {"COUNT=2147483647\nFNT7=A,Seven,0,9,F,F,F,0,F\nFNT0=A,Zero,0,9,F,F,F,0,F\n", {"Zero", "Seven"}},
      {"COUNT=1\nFNT0=A,Zero,0,9,F,F,F,0,F\nFNT1=A,One,0,9,F,F,F,0,F\n", {"Zero"}},
      {"COUNT=3\nfnt0=A,Zero,0,9,F,F,F,0,F\nFNT01=A,Padded,0,9,F,F,F,0,F\nFNT2=A,Two,0,9,F,F,F,0,F\n",
       {"Zero", "Two"}},
      {"COUNT=-3\nFNT0=A,Zero,0,9,F,F,F,0,F\n", {}},
      {"FNT0=A,Zero,0,9,F,F,F,0,F\n", {}},
      {"COUNT=x\nFNT0=A,Zero,0,9,F,F,F,0,F\n", {}},
      {"COUNT=2\nFNT0=A,Zero,0,9,F,F,F,0,F\nFNT0=A,Dup,0,9,F,F,F,0,F\nFNT1=A,One,0,9,F,F,F,0,F\n",
       {"Zero", "One"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    WriteRaw(std::string("[") + kSection + "]\n" + c.section);
    TRp rp(Ini(), kSection);
    rp.AddDefaultStyles();  // Load starts from an empty list
    // Load's result is the number of styles read, which must equal the number of fonts listed for
    // the case.
    EXPECT_EQ(rp.Load(), static_cast<int>(c.fonts.size()));
    std::vector<std::string> fonts;
    for (int i = 0; i < rp.Count(); ++i) fonts.push_back(rp.StyleAt(i).font);
    EXPECT_EQ(fonts, c.fonts);
  }
}

// A section of a hundred thousand styles: a look-up of each key through the
// whole section would take minutes; every style must be read, in key order.
TEST_F(ReportFontsTest, ASectionOfManyStylesIsReadInOnePass) {
  constexpr int kCount = 100000;
  std::string text = std::string("[") + kSection + "]\nCOUNT=" + std::to_string(kCount) + "\n";
  // Keys are written in descending order, so reading in key order cannot rely on the order in the
  // file.
  for (int i = kCount - 1; i >= 0; --i)
    text +=
        "FNT" + std::to_string(i) + "=S" + std::to_string(i) + ",F" + std::to_string(i) + ",0,9,F,F,F,0,F\n";
  // A later lower-case duplicate of FNT0 must lose to the first FNT0.
  text += "fnt0=Late,Copy,0,9,F,F,F,0,F\n";
  WriteRaw(text);
  TRp rp(Ini(), kSection);
  ASSERT_EQ(rp.Load(), kCount);
  EXPECT_EQ(rp.StyleAt(0).font, "F0");
  EXPECT_EQ(rp.StyleAt(4321).style, "S4321");
  EXPECT_EQ(rp.StyleAt(kCount - 1).font, "F99999");
}

TEST_F(ReportFontsTest, EveryFieldSurvivesASaveAndALoad) {
  TRp written(Ini(), kSection);
  // Each value of bits from 0 to 31 sets one combination: bit 0 bold, bit 1 underline, bit 2
  // italic, bit 3 strikeout, bit 4 charcase. For example, bits 13 gives bold, italic and strikeout
  // with charcase 0, size 18, DejaVu Sans and colour 13 * 0x030507.
  for (int bits = 0; bits < 32; ++bits)
    written.AddStyle("Style " + std::to_string(bits), bits % 2 ? "DejaVu Sans" : "Arial", bits * 0x030507,
                     static_cast<std::int16_t>(5 + bits), bits & 1, bits & 2, bits & 4, (bits & 16) ? 1 : 0,
                     bits & 8);
  ASSERT_EQ(written.Save(), 32);
  TRp read(Ini(), kSection, true, 0);
  ASSERT_EQ(read.Count(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(read.StyleAt(i), written.StyleAt(i)) << i;
}

TEST_F(ReportFontsTest, SaveRewritesTheWholeSection) {
  // The old section has a higher COUNT, a key past the new count and an unrelated key, and Save
  // must drop all three.
  WriteRaw(std::string("[") + kSection + "]\nCOUNT=9\nFNT8=x\nStray=1\n[After]\nK=v\n");
  TRp rp(Ini(), kSection);
  rp.AddDefaultStyles();
  ASSERT_EQ(rp.Save(), 5);
  IniFile ini(Ini());
  // The rewritten section holds exactly LEGEND, COUNT and FNT0 to FNT4, in that order, and the
  // section after it is kept.
  EXPECT_EQ(ini.ReadSection(kSection),
            (std::vector<std::string>{"LEGEND", "COUNT", "FNT0", "FNT1", "FNT2", "FNT3", "FNT4"}));
  EXPECT_EQ(ini.ReadString("After", "K", ""), "v");
}

TEST_F(ReportFontsTest, NoFileOrSectionMeansNothingReadOrWritten) {
  const std::string missingFolder = (test::TestHome() / "no such folder" / "k8t.ini").string();
  struct Case {
    std::string file;
    std::string section;
  };
  // An empty file name, an empty section, and a file in a folder that does not exist.
  const Case cases[] = {{"", kSection}, {Ini(), ""}, {missingFolder, kSection}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " [" + c.section + "]");
    TRp rp(c.file, c.section);
    rp.AddDefaultStyles();
    // With nowhere to write, Save and Load both report 0, even though the list holds five styles.
    EXPECT_EQ(rp.Save(), 0);
    EXPECT_EQ(rp.Load(), 0);
    // No case may create the fixture's file, including the case given its path with an empty
    // section.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
  }
}

TEST_F(ReportFontsTest, RestoreDefaultsSaysSoOnceAndRewritesFiveStyles) {
  WriteSection(8, {"Body Text,Times,0,12,False,False,False,0,False", "A,Times,0,9,F,F,F,0,F",
                   "B,Times,0,9,F,F,F,0,F", "C,Times,0,9,F,F,F,0,F", "D,Times,0,9,F,F,F,0,F",
                   "E,Times,0,9,F,F,F,0,F", "F,Times,0,9,F,F,F,0,F", "G,Times,0,9,F,F,F,0,F"});
  // Eight stored styles meet the minimum, but four factory names are absent, so those four are
  // appended: 8 + 4 = 12.
  TRp rp(Ini(), kSection, true, 5);
  ASSERT_EQ(rp.Count(), 12);
  // The box must be primed before the call that shows it.
  Boxes().Expect(MsgDlgType::Information, "Restored original fonts");
  // RestoreDefaults replaces the list with the five factory styles and returns the new count.
  EXPECT_EQ(rp.RestoreDefaults(), 5);
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].text, "Restored original fonts");
  ASSERT_EQ(rp.Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rp.StyleAt(i), FactoryFontStyles()[static_cast<std::size_t>(i)]);

  IniFile ini(Ini());
  // It also saves: COUNT drops to 5 and FNT5 is gone.
  EXPECT_EQ(ini.ReadInteger(kSection, "COUNT", -1), 5);
  EXPECT_FALSE(ini.ValueExists(kSection, "FNT5"));
  TRp read(Ini(), kSection, true, 0);
  EXPECT_EQ(Styles(read), Styles(rp));
}

TEST_F(ReportFontsTest, DefaultStylesMessageTellsTheNewCount) {
  struct Case {
    int existing;
    const char* message;
    const char* shown;  // null: no box
  };
  // %n becomes the new count wherever it appears, so 2 + 5 gives 7 twice. Text without %n is shown
  // as written, and an empty message shows no box.
  const Case cases[] = {
      {0, "%n styles", "5 styles"},
      {2, "Added: %n of %n", "Added: 7 of 7"},
      {1, "No count here", "No count here"},
      {3, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Boxes() keeps its record across cases, so only the growth from this point is checked.
    const std::size_t before = Boxes().Shown().size();
    if (c.shown) Boxes().Expect(MsgDlgType::Information, c.shown);
    TRp rp(Ini(), kSection);
    for (int i = 0; i < c.existing; ++i) rp.AddStyle("X", "Arial", 0, 9, false, false, false, 0, false);
    // AddDefaultStyles always appends five, whatever is already there, and returns the new total.
    EXPECT_EQ(rp.AddDefaultStyles(c.message), c.existing + 5);
    ASSERT_EQ(Boxes().Shown().size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(Boxes().Shown().back().text, c.shown);
    }
  }
}

TEST_F(ReportFontsTest, CreateWithAMessageShowsItOnlyWhenTheFactorySetIsAdded) {
  Boxes().Expect(MsgDlgType::Information, "Fonts reset to 5");
  // There is no file yet, so the factory set is added and the message is shown with %n as 5.
  TRp fresh(Ini(), kSection, true, 5, "Fonts reset to %n");
  EXPECT_EQ(fresh.Count(), 5);
  ASSERT_EQ(fresh.Save(), 5);
  // The saved file already holds all five factory names, so nothing is added and no second box
  // appears.
  TRp loaded(Ini(), kSection, true, 5, "Fonts reset to %n");
  EXPECT_EQ(Boxes().Shown().size(), 1u);
}

TEST_F(ReportFontsTest, NamesAreCutAndFoundWithoutCase) {
  TRp rp(Ini(), kSection);
  // Forty characters long, so AddStyle must cut it.
  const std::string longName = "A Very Long Style Name Beyond Thirty-Two";
  ReportFontStyle& added =
      rp.AddStyle(longName, "An Exceedingly Long Font Family Name Here", 0, 9, false, false, false, 0, false);
  // Both the style name and the font name keep only their first 32 characters.
  EXPECT_EQ(added.style, longName.substr(0, 32));
  EXPECT_EQ(added.font, std::string("An Exceedingly Long Font Family Name Here").substr(0, 32));
  EXPECT_EQ(rp.FindStyle(longName), &added);
  // The query is also cut to 32 before a comparison that ignores case. Any longer text with the
  // same start finds the style, while a shorter prefix does not.
  EXPECT_EQ(rp.FindStyle("a very long style name beyond thirty-two and more"), &added);
  EXPECT_EQ(rp.FindStyle("A Very Long Style Name"), nullptr);

  ReportFontStyle& first = rp.AddStyle("Footer", "One", 0, 9, false, false, false, 0, false);
  // A second style whose name differs only in case is still added.
  rp.AddStyle("FOOTER", "Two", 0, 9, false, false, false, 0, false);
  // Look-up returns the first of the two.
  EXPECT_EQ(rp.FindStyle("footer"), &first);
  // An empty name finds nothing here.
  EXPECT_EQ(rp.FindStyle(""), nullptr);
  rp.Clear();
  EXPECT_EQ(rp.Count(), 0);
  EXPECT_EQ(rp.FindStyle("Footer"), nullptr);
}

// Records each style handed to it and, when fail is set, throws after recording, so a test can see
// that the call happened before the failure.
struct RecordingTarget : TReportFontTarget {
  std::vector<ReportFontStyle> got;
  bool fail = false;
  void SetReportFont(const ReportFontStyle& style) override {
    got.push_back(style);
    if (fail) throw std::runtime_error("canvas gone");
  }
};

TEST_F(ReportFontsTest, ApplyStyleHandsOnlyAnExistingStyleAndSwallowsFailures) {
  TRp rp(Ini(), kSection);
  rp.AddDefaultStyles();
  RecordingTarget target;
  // Case is ignored, but Gridtext matches no style, so only one call reaches the target.
  rp.ApplyStyle(target, "grid text");
  rp.ApplyStyle(target, "Gridtext");
  ASSERT_EQ(target.got.size(), 1u);
  EXPECT_EQ(target.got[0], *FactoryFontStyle("Grid Text"));

  target.fail = true;
  // The throw from the target must not escape ApplyStyle, yet the style was still handed over.
  EXPECT_NO_THROW(rp.ApplyStyle(target, "Footer"));
  EXPECT_EQ(target.got.size(), 2u);
}

TEST_F(ReportFontsTest, FontSizeLimits) {
  struct Case {
    int smallest, largest;
    FontSizeRange expected;
  };
  // No bounds give 1..32767, and a smallest of 0 or less becomes 1. A smallest alone caps the
  // range at 360 unless it is higher, so 400 gives 400..400. A largest over 32767 is cut to 32767.
  const Case cases[] = {
      {0, 0, {1, 32767}}, {-3, 0, {1, 32767}},  {5, 0, {5, 360}},       {0, 20, {1, 20}},
      {8, 72, {8, 72}},   {400, 0, {400, 400}}, {5, 99999, {5, 32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.smallest) + ".." + std::to_string(c.largest));
    EXPECT_EQ(FontSizeLimits(c.smallest, c.largest), c.expected);
  }
}

TEST_F(ReportFontsTest, EditingAStyle) {
  const std::int32_t red = 0x0000FF;
  const std::int32_t navy = 0x800000;
  struct Case {
    const char* name;
    int smallest, largest;
    bool whiteAllowed;
    std::int32_t chosenColour;
    bool ok;  // the dialog's answer
    bool expectedResult;
    std::int32_t expectedColour;
    bool errorBox;
  };
  // For Footer with white not allowed, the chosen white is refused, the colour stays navy and the
  // error box shows. A cancelled edit of an existing style still returns true but changes nothing.
  // An unknown style returns false without calling the dialog.
  const Case cases[] = {
      {"Footer", 5, 0, false, kWhiteColour, true, true, navy, true},
      {"Footer", 5, 0, false, red, true, true, red, false},
      {"Body Text", 0, 0, true, kWhiteColour, true, true, kWhiteColour, false},
      {"Grid Text", 0, 0, true, red, false, true, navy, false},
      {"No Such Style", 0, 0, true, red, true, false, navy, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(c.ok ? " OK" : " Cancel"));
    TRp rp(Ini(), kSection);
    // Every style starts navy, so a refused white has a known colour to revert to.
    for (const auto& s : FactoryFontStyles()) rp.AddStyle(s).colour = navy;
    const ReportFontStyle* target = rp.FindStyle(c.name);
    // Default for a name that matches nothing, where the dialog must not be called at all.
    const ReportFontStyle before = target ? *target : ReportFontStyle{};

    int calls = 0;
    FontSizeRange offered;
    // The dialog gets the current style and the size range, changes every field, and returns
    // whether the user chose OK.
    rp.SetFontDialog([&](ReportFontStyle& s, FontSizeRange sizes) {
      ++calls;
      offered = sizes;
      EXPECT_EQ(s, before);
      s.font = "A Family Name Longer Than Thirty-Two Characters";
      s.colour = c.chosenColour;
      s.size = 30;
      s.bold = !s.bold;
      s.underline = true;
      s.italic = !s.italic;
      s.strikeout = true;
      s.style = "Renamed";  // neither name nor charcase is the dialog's to change
      s.charcase = 1;
      return c.ok;
    });
    // The error box must be expected before the edit that shows it.
    if (c.errorBox)
      Boxes().Expect(MsgDlgType::Error, "White font is not allowed,\r\nreverting to previous shade.");
    const std::size_t boxes = Boxes().Shown().size();

    EXPECT_EQ(rp.EditStyleLimited(c.name, c.smallest, c.largest, c.whiteAllowed), c.expectedResult);
    EXPECT_EQ(Boxes().Shown().size(), boxes + (c.errorBox ? 1 : 0));
    if (!target) {
      EXPECT_EQ(calls, 0);
      continue;
    }
    EXPECT_EQ(calls, 1);
    // The range offered is the one FontSizeLimits computes from the same bounds.
    EXPECT_EQ(offered, FontSizeLimits(c.smallest, c.largest));
    ReportFontStyle expected = before;
    if (c.ok) {
      // The 47-character family comes back cut to 32.
      expected.font = "A Family Name Longer Than Thirty";
      // When white is not allowed, a chosen white reverts to navy; any other chosen colour stays.
      expected.colour = c.expectedColour;
      expected.size = 30;
      expected.bold = !before.bold;
      expected.underline = true;
      expected.italic = !before.italic;
      expected.strikeout = true;
    }
    // Name and charcase keep their old values whatever the dialog set.
    EXPECT_EQ(*target, expected);
  }
}

TEST_F(ReportFontsTest, EditStyleOffersEverySizeAndAllowsWhite) {
  TRp rp(Ini(), kSection);
  rp.AddDefaultStyles();
  // Without a dialog, EditStyle still reports success for an existing style.
  EXPECT_TRUE(rp.EditStyle("Footer"));  // no dialog installed: nothing changes
  EXPECT_EQ(*rp.FindStyle("Footer"), *FactoryFontStyle("Footer"));

  FontSizeRange offered;
  rp.SetFontDialog([&](ReportFontStyle& s, FontSizeRange sizes) {
    offered = sizes;
    s.colour = kWhiteColour;
    return true;
  });
  EXPECT_TRUE(rp.EditStyle("Footer"));
  // EditStyle offers the unbounded range, 1..32767, and keeps a chosen white.
  EXPECT_EQ(offered, FontSizeLimits(0, 0));
  EXPECT_EQ(rp.FindStyle("Footer")->colour, kWhiteColour);
  // An unknown name fails.
  EXPECT_FALSE(rp.EditStyle("Nothing"));
  // Editing never writes the file.
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(ReportFontsTest, FreeAndSaveWritesOnlyWhenAsked) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    // Loads with a minimum of 5; with no file, that yields the five factory styles.
    auto rp = std::make_unique<TRp>(Ini(), kSection, true, 5);
    FreeAndSave(rp, save);
    EXPECT_EQ(rp, nullptr);
    // Only the saving pass leaves a COUNT behind; -1 is the default returned when none exists.
    EXPECT_EQ(IniFile(Ini()).ReadInteger(kSection, "COUNT", -1), save ? 5 : -1);
  }
  std::unique_ptr<TRp> none;
  // An empty pointer is accepted and stays empty.
  FreeAndSave(none, true);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ReportFontsTest, SavedFontRecordCarriesTheFontFields) {
  const ReportFontStyle styles[] = {
      MakeFontStyle("Footer", "Arial", 0x00123456, 8, false, false, true, 1, false),
      MakeFontStyle("Grid Text", "DejaVu Sans Mono", 0, 9, true, true, false, 0, true),
      MakeFontStyle("Body Text", "Liberation Serif", 0x00FFFFFF, 300, true, false, true, 0, true),
  };
  for (const auto& s : styles) {
    SCOPED_TRACE(s.style);
    // Converts to a TPasFont and checks its name, size, colour and each style bit against the
    // style.
    const TPasFont font = FontStyleToPasFont(s);
    EXPECT_EQ(font.name, s.font);
    EXPECT_EQ(font.size, s.size);
    // The colour is compared as a signed 32-bit value, which the record's color must match after
    // the cast.
    EXPECT_EQ(static_cast<std::int32_t>(font.color), s.colour);
    EXPECT_EQ((font.style & fsBold) != 0, s.bold);
    EXPECT_EQ((font.style & fsItalic) != 0, s.italic);
    EXPECT_EQ((font.style & fsUnderline) != 0, s.underline);
    EXPECT_EQ((font.style & fsStrikeOut) != 0, s.strikeout);
    // Every font field starts opposite or as junk, so the check shows PasFontToFontStyle
    // overwrites each one. Name and charcase are preset to match, since only the font fields are
    // under test.
    ReportFontStyle back =
        MakeFontStyle(s.style, "x", 1, 1, !s.bold, !s.underline, !s.italic, s.charcase, !s.strikeout);
    PasFontToFontStyle(font, back);
    EXPECT_EQ(back, s);
  }
}

}  // namespace
}  // namespace zqt
