#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/forms/CheckStates.h"
#include "common/text/CursorStack.h"
#include "common/dates/Dates.h"
#include "common/table/FieldGetters.h"
#include "common/forms/FormDefaults.h"
#include "common/files/IniHelpers.h"
#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/files/PathMacros.h"
#include "common/files/RecentFiles.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSec = "Main61";

// Dates and floats are checked under the Australian settings ("dd/mm/yyyy").
const bool kAustralianSettings = (test::AddResetHook([] { SetTestIntlSettings(); }), true);

std::string IniPath() { return (test::TestHome() / "k8t.ini").string(); }

// Writes the file's content as given, so tests can start from any stored text.
void WriteRaw(const std::string& content) { std::ofstream(IniPath(), std::ios::binary) << content; }

std::string Stored(const std::string& key) {
  IniFile ini(IniPath());
  return ini.ValueExists(kSec, key) ? ini.ReadString(kSec, key, "") : std::string("<missing>");
}

// ---- Integers, Booleans, bytes, texts ------------------------------------

struct IntCase {
  std::string stored;  // "<missing>" for no key
  int32_t defaultValue;
  int32_t read;
};

class IniRWIntReadTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniRWIntReadTest, Reads) {
  const IntCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? "[" + std::string(kSec) + "]\n"
                                   : "[" + std::string(kSec) + "]\nKey=" + c.stored + "\n");
  IniFile ini(IniPath());
  int32_t v = -999;
  EXPECT_TRUE(IniRWInt(ini, kSec, "Key", true, c.defaultValue, v));
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWIntReadTest,
                         ::testing::Values(IntCase{"42", 0, 42}, IntCase{"-7", 0, -7},
                                           IntCase{"<missing>", 15, 15}, IntCase{"abc", 15, 15},
                                           IntCase{"", 3, 3}, IntCase{"$1F", 0, 31},
                                           IntCase{"0x10", 0, 16}));

TEST(IniRWInt, WritesDecimalAndReadsBack) {
  IniFile ini(IniPath());
  for (int32_t v : {0, 1, -5, 2147483647}) {
    int32_t w = v;
    ASSERT_TRUE(IniRWInt(ini, kSec, "N", false, 99, w));
    EXPECT_EQ(Stored("N"), std::to_string(v));
    int32_t r = 0;
    IniRWInt(ini, kSec, "N", true, 99, r);
    EXPECT_EQ(r, v);
  }
}

struct BoolCase {
  std::string stored;
  bool defaultValue;
  bool read;
};

class IniRWBoolReadTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(IniRWBoolReadTest, Reads) {
  const BoolCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? std::string() : "[" + std::string(kSec) + "]\nB=" + c.stored + "\n");
  IniFile ini(IniPath());
  bool v = !c.read;
  IniRWBool(ini, kSec, "B", true, c.defaultValue, v);
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWBoolReadTest,
                         ::testing::Values(BoolCase{"1", false, true}, BoolCase{"0", true, false},
                                           BoolCase{"2", false, true}, BoolCase{"-1", false, true},
                                           BoolCase{"yes", true, true}, BoolCase{"yes", false, false},
                                           BoolCase{"<missing>", true, true},
                                           BoolCase{"<missing>", false, false}));

TEST(IniRWBool, WritesOneAndZero) {
  IniFile ini(IniPath());
  for (bool b : {true, false}) {
    bool w = b;
    ASSERT_TRUE(IniRWBool(ini, kSec, "B", false, !b, w));
    EXPECT_EQ(Stored("B"), b ? "1" : "0");
  }
}

struct ByteCase {
  std::string stored;
  uint8_t defaultValue;
  uint8_t read;
};

class IniRWByteReadTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(IniRWByteReadTest, KeepsTheLowEightBits) {
  const ByteCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? std::string() : "[" + std::string(kSec) + "]\nY=" + c.stored + "\n");
  IniFile ini(IniPath());
  uint8_t v = 123;
  IniRWByte(ini, kSec, "Y", true, c.defaultValue, v);
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWByteReadTest,
                         ::testing::Values(ByteCase{"300", 0, 44}, ByteCase{"256", 7, 0},
                                           ByteCase{"-1", 0, 255}, ByteCase{"4", 0, 4},
                                           ByteCase{"<missing>", 9, 9}, ByteCase{"x", 9, 9}));

struct RangeCase {
  std::string stored;
  uint8_t read;
};

class IniRWByteInRangeTest : public ::testing::TestWithParam<RangeCase> {};

// A days-per-year basis lies in 0..4; anything else gives the default (1).
TEST_P(IniRWByteInRangeTest, OutOfRangeGivesTheDefault) {
  const RangeCase& c = GetParam();
  WriteRaw("[" + std::string(kSec) + "]\nDPY=" + c.stored + "\n");
  IniFile ini(IniPath());
  uint8_t v = 200;
  IniRWByteInRange(ini, kSec, "DPY", true, 1, v, 0, 4);
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWByteInRangeTest,
                         ::testing::Values(RangeCase{"0", 0}, RangeCase{"3", 3}, RangeCase{"4", 4},
                                           RangeCase{"5", 1}, RangeCase{"7", 1}, RangeCase{"-1", 1},
                                           RangeCase{"260", 1}, RangeCase{"abc", 1}, RangeCase{"", 1}));

TEST(IniRWByteInRange, WritesLikeAByte) {
  IniFile ini(IniPath());
  uint8_t v = 3;
  ASSERT_TRUE(IniRWByteInRange(ini, kSec, "DPY", false, 1, v, 0, 4));
  EXPECT_EQ(Stored("DPY"), "3");
}

TEST(IniRWString, ReadsWritesAndDefaults) {
  IniFile ini(IniPath());
  std::string v = "Interest Calculation";
  ASSERT_TRUE(IniRWString(ini, kSec, "ReportTitle", false, "", v));
  std::string r;
  IniRWString(ini, kSec, "ReportTitle", true, "x", r);
  EXPECT_EQ(r, "Interest Calculation");
  IniRWString(ini, kSec, "Missing", true, "dflt", r);
  EXPECT_EQ(r, "dflt");
}

class FakeCheckItem : public CheckableItem {
 public:
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override {
    checked = c;
    ++sets;
  }
  bool checked = false;
  int sets = 0;
};

TEST(IniRWChecked, WritesAndSetsTheCheckMark) {
  IniFile ini(IniPath());
  FakeCheckItem item;
  item.checked = true;
  ASSERT_TRUE(IniRWChecked(ini, kSec, "Restore", false, false, &item));
  EXPECT_EQ(Stored("Restore"), "1");
  EXPECT_EQ(item.sets, 0);

  FakeCheckItem other;
  IniRWChecked(ini, kSec, "Restore", true, false, &other);
  EXPECT_TRUE(other.checked);
  IniRWChecked(ini, kSec, "Abbreviate", true, true, &other);
  EXPECT_TRUE(other.checked);
  IniRWChecked(ini, kSec, "Abbreviate", true, false, &other);
  EXPECT_FALSE(other.checked);
}

TEST(IniRWChecked, NoItemNoKey) {
  IniFile ini(IniPath());
  EXPECT_TRUE(IniRWChecked(ini, kSec, "Restore", false, true, nullptr));
  EXPECT_TRUE(IniRWChecked(ini, kSec, "Restore", true, true, nullptr));
  EXPECT_EQ(Stored("Restore"), "<missing>");
}

// ---- Floats ---------------------------------------------------------------

struct FloatCase {
  double value;
  std::string text;
  double readBack;
};

// "1,000,...,000.0000000000" with `zeros` zeros before the point.
std::string GroupedPowerOfTen(int zeros) {
  std::string text = "1";
  for (int i = 0; i < zeros / 3; ++i) text += ",000";
  return text + ".0000000000";
}

class IniRWFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(IniRWFloatTest, WritesTenGroupedDecimalsAndReadsBackCut) {
  const FloatCase& c = GetParam();
  IniFile ini(IniPath());
  double w = c.value;
  ASSERT_TRUE(IniRWFloat(ini, kSec, "Rate", false, 0, w));
  EXPECT_EQ(Stored("Rate"), c.text);
  double r = -1;
  IniRWFloat(ini, kSec, "Rate", true, 99, r);
  EXPECT_EQ(r, c.readBack) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWFloatTest,
                         ::testing::Values(FloatCase{1234.5, "1,234.5000000000", 1234.5},
                                           FloatCase{1.0 / 3.0, "0.3333333333", 0.3333333333},
                                           FloatCase{10, "10.0000000000", 10},
                                           FloatCase{-1234567.25, "-1,234,567.2500000000", -1234567.25},
                                           FloatCase{0, "0.0000000000", 0},
                                           FloatCase{1e17, "100,000,000,000,000,000.0000000000", 1e17},
                                           FloatCase{1e180, GroupedPowerOfTen(180), 1e180},
                                           // Past 255 characters: the shortest exact text.
                                           FloatCase{1e200, "1e+200", 1e200},
                                           FloatCase{1.2345678901234567e189, "1.2345678901234567e+189",
                                                     1.2345678901234567e189},
                                           FloatCase{-1.7976931348623157e308, "-1.7976931348623157e+308",
                                                     -1.7976931348623157e308}));

TEST(IniRWFloat, LargeValuesReadBackExactly) {
  // Every magnitude from where cutting stops to the largest double, both signs:
  // the text stays within what the reader takes and gives the value back (the
  // file keeps the text as it is, as the table above shows).
  for (int exponent = 15; exponent <= 308; ++exponent) {
    for (double sign : {1.0, -1.0}) {
      const double value = sign * 1.2345678901234567 * std::pow(10.0, exponent);
      const std::string text = IniFloatText(value);
      EXPECT_LE(text.size(), 255u) << exponent;
      EXPECT_EQ(IniFloatValue(text), value) << text;
    }
  }
}

TEST(IniRWFloat, TextIsTheSameWhateverTheLocaleSeparators) {
  TIntlSource source = AustralianIntlSource();
  source["sDecimal"] = ",";
  source["sThousand"] = ".";
  SetIntlSourceProvider([source] { return source; });
  ReadIntlSettings();
  ASSERT_EQ(IntlSettings().DecimalSeparator, ",");
  IniFile ini(IniPath());
  double w = 1234.5678;
  ASSERT_TRUE(IniRWFloat(ini, kSec, "Rate", false, 0, w));
  EXPECT_EQ(Stored("Rate"), "1,234.5678000000");
  double r = 0;
  IniRWFloat(ini, kSec, "Rate", true, 0, r);
  EXPECT_EQ(r, 1234.5678);
}

struct FloatReadCase {
  std::string stored;
  double defaultValue;
  double read;
};

class IniRWFloatReadTest : public ::testing::TestWithParam<FloatReadCase> {};

TEST_P(IniRWFloatReadTest, Reads) {
  const FloatReadCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? std::string()
                                   : "[" + std::string(kSec) + "]\nRate=" + c.stored + "\n");
  IniFile ini(IniPath());
  double v = -1;
  IniRWFloat(ini, kSec, "Rate", true, c.defaultValue, v);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Table, IniRWFloatReadTest,
                         ::testing::Values(FloatReadCase{"<missing>", 10, 10},
                                           FloatReadCase{"<missing>", 1.0 / 3.0, 0.3333333333},
                                           FloatReadCase{"abc", 10, 0},
                                           FloatReadCase{"nan", 10, 0},
                                           FloatReadCase{"1e999", 10, 0},
                                           FloatReadCase{"12.345678901234", 0, 12.3456789012},
                                           FloatReadCase{"$5.25", 0, 5.25}));

// ---- Dates ----------------------------------------------------------------

double D(int y, int m, int d) { return SafeEncodeDate(y, m, d); }

TEST(IniRWDate, WritesTheShortDateAndItsIsoCompanion) {
  IniFile ini(IniPath());
  double w = D(2024, 3, 5) + 0.75;  // the time of day is not stored
  ASSERT_TRUE(IniRWDate(ini, kSec, "From", false, 0, w));
  EXPECT_EQ(Stored("From"), "05/03/2024");
  EXPECT_EQ(Stored(IniDateIsoKey("From")), "2024-03-05");
  double r = 0;
  IniRWDate(ini, kSec, "From", true, 0, r);
  EXPECT_EQ(r, D(2024, 3, 5));
}

TEST(IniRWDate, AChangeOfDateFormatDoesNotSwapDayAndMonth) {
  IniFile ini(IniPath());
  for (double date : {D(2024, 3, 5), D(2023, 12, 1), D(1999, 1, 12)}) {
    ApplyDateFormat("dd/mm/yyyy");
    double w = date;
    ASSERT_TRUE(IniRWDate(ini, kSec, "To", false, 0, w));
    ApplyDateFormat("mm/dd/yyyy");
    double r = 0;
    IniRWDate(ini, kSec, "To", true, 0, r);
    EXPECT_EQ(r, date) << Stored("To");
    ApplyDateFormat("yyyy/mm/dd");
    IniRWDate(ini, kSec, "To", true, 0, r);
    EXPECT_EQ(r, date) << Stored("To");
  }
}

struct DateReadCase {
  const char* what;
  std::string content;  // lines of the section
  std::string format;   // short date format in force when read
  double defaultValue;
  double read;
};

class IniRWDateReadTest : public ::testing::TestWithParam<DateReadCase> {};

TEST_P(IniRWDateReadTest, Reads) {
  const DateReadCase& c = GetParam();
  ApplyDateFormat(c.format);
  WriteRaw("[" + std::string(kSec) + "]\n" + c.content);
  IniFile ini(IniPath());
  double v = -1;
  IniRWDate(ini, kSec, "From", true, c.defaultValue, v);
  EXPECT_EQ(v, c.read) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniRWDateReadTest,
    ::testing::Values(
        DateReadCase{"no date", "From=00/00/0000\n", "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"empty", "From=\n", "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"day 0", "From=30/12/1899\n", "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"missing", "", "dd/mm/yyyy", D(2020, 1, 1) + 0.5, D(2020, 1, 1)},
        DateReadCase{"no date text", "From=soon\n", "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"separators", "From=05.03.2024\n", "dd/mm/yyyy", 0, D(2024, 3, 5)},
        // A file written before the companion key: read in the format in force.
        DateReadCase{"old file, format kept", "From=05/03/2024\n", "dd/mm/yyyy", 0, D(2024, 3, 5)},
        DateReadCase{"old file, other format", "From=05/03/2024\n", "mm/dd/yyyy", 0, D(2024, 5, 3)},
        // ... unless that format cannot read it: then the other order is taken.
        DateReadCase{"old file, unreadable in format", "From=25/03/2024\n", "mm/dd/yyyy", 0,
                     D(2024, 3, 25)},
        DateReadCase{"old file, iso order", "From=2024/03/25\n", "dd/mm/yyyy", 0, D(2024, 3, 25)},
        // The companion counts only while the short text still holds its date.
        DateReadCase{"companion", "From=05/03/2024\nFrom.iso=2024-03-05\n", "mm/dd/yyyy", 0,
                     D(2024, 3, 5)},
        DateReadCase{"two-digit year", "From=05/03/24\nFrom.iso=2024-03-05\n", "mm/dd/yyyy", 0,
                     D(2024, 3, 5)},
        DateReadCase{"stale companion", "From=06/03/2024\nFrom.iso=2024-03-05\n", "dd/mm/yyyy", 0,
                     D(2024, 3, 6)},
        DateReadCase{"bad companion", "From=05/03/2024\nFrom.iso=2024-02-30\n", "dd/mm/yyyy", 0,
                     D(2024, 3, 5)},
        DateReadCase{"no date beats companion", "From=00/00/0000\nFrom.iso=2024-03-05\n",
                     "dd/mm/yyyy", D(2020, 1, 1), 0},
        // A digit group too long for a day, month or year makes the text no date,
        // whatever the companion says.
        DateReadCase{"ten-digit year beside companion", "From=2/3/2999999923\nFrom.iso=2024-03-02\n",
                     "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"ten-digit day beside companion", "From=2999999902/3/2024\nFrom.iso=2024-03-02\n",
                     "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"twenty-digit year", "From=2/3/99999999999999999999\n", "dd/mm/yyyy",
                     D(2020, 1, 1), 0},
        DateReadCase{"ten-digit month, other format", "From=2/4294967299/2024\n", "mm/dd/yyyy",
                     D(2020, 1, 1), 0}));

TEST(IniRWDate, DayZeroRoundTrips) {
  IniFile ini(IniPath());
  double w = 0;
  ASSERT_TRUE(IniRWDate(ini, kSec, "From", false, D(2020, 1, 1), w));
  EXPECT_EQ(Stored("From"), "30/12/1899");
  double r = -1;
  IniRWDate(ini, kSec, "From", true, D(2020, 1, 1), r);
  EXPECT_EQ(r, 0);
}

// ---- Failed writes --------------------------------------------------------

TEST(IniWrites, AFailedWriteIsReportedByEveryRoutine) {
  IniFile ini(IniPath());
  ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Replace; });
  int32_t i = 1;
  double f = 1.5;
  bool b = true;
  uint8_t y = 2;
  double d = D(2024, 1, 2);
  std::string s = "x";
  FakeCheckItem item;
  const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
      {"int", [&] { return IniRWInt(ini, kSec, "I", false, 0, i); }},
      {"float", [&] { return IniRWFloat(ini, kSec, "F", false, 0, f); }},
      {"bool", [&] { return IniRWBool(ini, kSec, "B", false, false, b); }},
      {"byte", [&] { return IniRWByte(ini, kSec, "Y", false, 0, y); }},
      {"byte in range", [&] { return IniRWByteInRange(ini, kSec, "Y", false, 0, y, 0, 4); }},
      {"checked", [&] { return IniRWChecked(ini, kSec, "C", false, false, &item); }},
      {"date", [&] { return IniRWDate(ini, kSec, "D", false, 0, d); }},
      {"string", [&] { return IniRWString(ini, kSec, "S", false, "", s); }},
      {"list", [&] {
         StringList l;
         l.Add("a");
         return IniWriteStrings(l, "MRU", IniPath());
       }},
  };
  for (const auto& [what, write] : writes) EXPECT_FALSE(write()) << what;
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST(IniWrites, AMissingFolderFailsTheWrite) {
  IniFile ini((test::TestHome() / "no/such/folder/k8t.ini").string());
  int32_t i = 1;
  EXPECT_FALSE(IniRWInt(ini, kSec, "I", false, 0, i));
}

// ---- Numbered lists -------------------------------------------------------

std::vector<std::pair<std::string, int64_t>> Entries(const StringList& l) {
  std::vector<std::pair<std::string, int64_t>> out;
  for (int i = 0; i < l.Count(); ++i) out.emplace_back(l[i], l.Object(i));
  return out;
}

TEST(NumberedList, WrittenListsReadBackInOrder) {
  const std::string longLine = "/data/" + std::string(400, 'r') + "/AU.ci2";
  StringList lines;
  for (const std::string& s : {std::string("/lib/AU.ci2"), longLine, std::string("/lib/US.ci2")})
    lines.Add(s);
  ASSERT_TRUE(IniWriteStrings(lines, "MRU", IniPath()));
  IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadInteger("MRU", "Count", -1), 3);
  StringList read;
  read.Add("stale");
  IniReadNumbered(read, "MRU", IniPath());
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"/lib/AU.ci2", 1}, {longLine, 2}, {"/lib/US.ci2", 3}};
  EXPECT_EQ(Entries(read), expected);
}

TEST(NumberedList, AShorterListReplacesALongerOne) {
  StringList five;
  for (const char* s : {"a", "b", "c", "d", "e"}) five.Add(s);
  ASSERT_TRUE(IniWriteStrings(five, "MRU", IniPath()));
  StringList none;
  ASSERT_TRUE(IniWriteStrings(none, "MRU", IniPath()));
  IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadSectionValues("MRU"), std::vector<std::string>{"Count=0"});
  StringList read;
  IniReadNumbered(read, "MRU", IniPath());
  EXPECT_EQ(read.Count(), 0);
}

TEST(NumberedList, OnlyKeysAboveZeroCount) {
  WriteRaw("[MRU]\nCount=9\n0=zero\n-1=minus\nabc=letters\n$A=ten\n2=two\n 007 =seven\nnoequals\n"
           "[Other]\n1=elsewhere\n");
  StringList read;
  IniReadNumbered(read, "MRU", IniPath());
  const std::vector<std::pair<std::string, int64_t>> expected = {{"ten", 10}, {"two", 2}, {"seven", 7}};
  EXPECT_EQ(Entries(read), expected);
}

TEST(NumberedList, MissingFileOrSectionGivesAnEmptyList) {
  StringList read;
  read.Add("x");
  IniReadNumbered(read, "MRU", IniPath());
  EXPECT_EQ(read.Count(), 0);
}

// ---- Recent files ---------------------------------------------------------

TEST(RecentFiles, KeepsTheNewestEightWithoutDuplicates) {
  RecentFiles mru;
  for (int i = 1; i <= 10; ++i) mru.Add("/lib/f" + std::to_string(i) + ".ci2");
  std::vector<std::string> expected;
  for (int i = 10; i >= 3; --i) expected.push_back("/lib/f" + std::to_string(i) + ".ci2");
  EXPECT_EQ(mru.Files(), expected);

  mru.Add("/LIB/F5.CI2");  // the same file, other case: moves to the front
  ASSERT_EQ(mru.Files().size(), 8u);
  EXPECT_EQ(mru.Files().front(), "/LIB/F5.CI2");
  EXPECT_EQ(std::count_if(mru.Files().begin(), mru.Files().end(),
                          [](const std::string& f) { return f == "/lib/f5.ci2"; }),
            0);
  EXPECT_EQ(mru.Files().back(), "/lib/f3.ci2");
  mru.Add("");
  EXPECT_EQ(mru.Files().front(), "/LIB/F5.CI2");
}

TEST(RecentFiles, NamesGoThroughThePathMacros) {
  SetMacroList("<LIB>=/data/Lib");
  RecentFiles mru;
  mru.Add("<LIB>\\Australia\\AU.ci2");
  mru.Add("/data/lib/australia/au.ci2");
  EXPECT_EQ(mru.Files(), std::vector<std::string>{"/data/lib/australia/au.ci2"});
}

TEST(RecentFiles, SaveLoadAndErase) {
  SetMacroList("<LIB>=/data/Lib");
  RecentFiles mru;
  for (const char* f : {"/a.ci2", "/b.ci2", "/c.ci2"}) mru.Add(f);
  ASSERT_TRUE(mru.Save(IniPath()));
  EXPECT_EQ(IniFile(IniPath()).ReadString("MRU", "1", ""), "/c.ci2");

  RecentFiles loaded;
  loaded.Load(IniPath());
  EXPECT_EQ(loaded.Files(), mru.Files());

  // Entries come in key order, expanded, at most the list's size.
  WriteRaw("[MRU]\nCount=4\n3=/three\n1=<LIB>/one.ci2\n2=/two\n4=/four\n");
  RecentFiles three(3);
  three.Load(IniPath());
  EXPECT_EQ(three.Files(), (std::vector<std::string>{"/data/Lib/one.ci2", "/two", "/three"}));

  ASSERT_TRUE(three.Erase(IniPath()));
  EXPECT_TRUE(three.Files().empty());
  EXPECT_FALSE(IniFile(IniPath()).SectionExists("MRU"));
}

// ---- Form-defaults walker -------------------------------------------------

class FakeComponent : public FormComponent {
 public:
  FakeComponent(FormComponentKind kind, std::string name, int tag = 0, int fieldType = 0)
      : kind_(kind), name_(std::move(name)), tag_(tag), fieldType_(fieldType) {}
  FormComponentKind Kind() const override { return kind_; }
  std::string Name() const override { return name_; }
  int Tag() const override { return tag_; }
  void SetCaption(const std::string& c) override {
    if (failCaption) throw std::runtime_error("caption");
    caption = c;
  }
  void SetEditMask(const std::string& m) override { editMask = m; }
  void SetDisplayFormat(const std::string& f) override { displayFormat = f; }
  int FieldType() const override { return fieldType_; }
  void SetPictureMask(const std::string& m) override { pictureMask = m; }
  void SetDropDownCount(int n) override {
    if (failDropDown) throw std::runtime_error("drop-down");
    dropDown = n;
  }
  void ShowFirstPage() override { page = 0; }
  void SetMaxLength(int n) override { maxLength = n; }
  void SetPrintPageSize(int n) override { pageSize = n; }

  std::string caption = "design";
  std::string editMask, displayFormat, pictureMask;
  int dropDown = 8, page = 2, maxLength = 100, pageSize = 1;
  bool failCaption = false, failDropDown = false;

 private:
  FormComponentKind kind_;
  std::string name_;
  int tag_;
  int fieldType_;
};

class FakeOwner : public FormComponentOwner {
 public:
  int ComponentCount() const override { return static_cast<int>(items.size()); }
  FormComponent& Component(int i) override { return *items[static_cast<std::size_t>(i)]; }
  FakeComponent& Add(FormComponentKind kind, std::string name, int tag = 0, int fieldType = 0) {
    items.push_back(std::make_unique<FakeComponent>(kind, std::move(name), tag, fieldType));
    return *items.back();
  }
  std::vector<std::unique_ptr<FakeComponent>> items;
};

class RecordingCursor : public CursorHook {
 public:
  TCursor ScreenCursor() const override { return cursor; }
  void SetScreenCursor(TCursor c) override {
    cursor = c;
    if (c == crHourGlass) ++hourglasses;
  }
  TCursor cursor = crDefault;
  int hourglasses = 0;
};

class FormDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCursorStack();
    cursor_ = std::make_shared<RecordingCursor>();
    previous_ = SetCursorHook(cursor_);
  }
  void TearDown() override { SetCursorHook(previous_); }
  std::shared_ptr<RecordingCursor> cursor_;
  std::shared_ptr<CursorHook> previous_;
};

TEST_F(FormDefaultsTest, GivesEachKindItsSettings) {
  using K = FormComponentKind;
  FakeOwner owner;
  auto& panel = owner.Add(K::Panel, "pnlTop");
  auto& keptPanel = owner.Add(K::Panel, "_pnlTitle");
  auto& unnamedPanel = owner.Add(K::Panel, "");
  auto& dateField = owner.Add(K::DateField, "taFrom");
  auto& datePicture = owner.Add(K::PictureField, "pfDate", 0, kFieldTypeDate);
  auto& dateTimePicture = owner.Add(K::PictureField, "pfStamp", 0, kFieldTypeDateTime);
  auto& textPicture = owner.Add(K::PictureField, "pfText", 0, 1);
  auto& combo = owner.Add(K::ComboBox, "cmbDpy");
  auto& notebook = owner.Add(K::Notebook, "nb");
  auto& pages = owner.Add(K::PageControl, "pc1");
  auto& tabs = owner.Add(K::TabControl, "tc");
  auto& rich = owner.Add(K::RichEdit, "red");
  auto& table = owner.Add(K::Table, "taX");
  std::vector<std::string> seen;
  ApplyFormDefaults(owner, [&seen](FormComponent& c) { seen.push_back(c.Name()); });

  EXPECT_EQ(panel.caption, "");
  EXPECT_EQ(keptPanel.caption, "design");
  EXPECT_EQ(unnamedPanel.caption, "design");
  EXPECT_EQ(dateField.editMask, "!90/90/0000;1;_");
  EXPECT_EQ(dateField.displayFormat, "dd/mm/yyyy");
  EXPECT_EQ(datePicture.pictureMask, "dd/mm/yyyy");
  EXPECT_EQ(dateTimePicture.pictureMask, "dd/mm/yyyy");
  EXPECT_EQ(textPicture.pictureMask, "");
  EXPECT_EQ(combo.dropDown, 25);
  EXPECT_EQ(notebook.page, 0);
  EXPECT_EQ(pages.page, 0);
  EXPECT_EQ(tabs.page, 0);
  EXPECT_EQ(rich.maxLength, 0);
  EXPECT_EQ(rich.pageSize, 9);
  EXPECT_EQ(table.caption, "design");
  ASSERT_EQ(seen.size(), owner.items.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], owner.items[i]->Name());
  EXPECT_EQ(cursor_->hourglasses, 1);
  EXPECT_EQ(cursor_->cursor, crDefault);
}

TEST_F(FormDefaultsTest, NegativeTagIsLeftAloneButReachesTheCallback) {
  FakeOwner owner;
  auto& panel = owner.Add(FormComponentKind::Panel, "pnlKeep", -1);
  auto& combo = owner.Add(FormComponentKind::ComboBox, "cmbKeep", -1);
  int calls = 0;
  ApplyFormDefaults(owner, [&calls](FormComponent&) { ++calls; });
  EXPECT_EQ(panel.caption, "design");
  EXPECT_EQ(combo.dropDown, 8);
  EXPECT_EQ(calls, 2);
}

TEST_F(FormDefaultsTest, ReapplyKeepsThePageShown) {
  FakeOwner owner;
  auto& notebook = owner.Add(FormComponentKind::Notebook, "nb");
  auto& pages = owner.Add(FormComponentKind::PageControl, "pc1");
  auto& tabs = owner.Add(FormComponentKind::TabControl, "tc");
  auto& date = owner.Add(FormComponentKind::DateField, "taFrom");
  ApplyFormDefaultsEx(owner, kFormDefaultsReapply, nullptr);
  EXPECT_EQ(notebook.page, 2);
  EXPECT_EQ(pages.page, 2);
  EXPECT_EQ(tabs.page, 2);
  EXPECT_EQ(date.displayFormat, "dd/mm/yyyy");
}

TEST_F(FormDefaultsTest, CaptionErrorsAreIgnoredOtherErrorsEndTheWalk) {
  FakeOwner owner;
  owner.Add(FormComponentKind::Panel, "pnlBad").failCaption = true;
  owner.Add(FormComponentKind::ComboBox, "cmbBad").failDropDown = true;
  auto& after = owner.Add(FormComponentKind::ComboBox, "cmbAfter");
  std::vector<std::string> seen;
  EXPECT_THROW(ApplyFormDefaults(owner, [&seen](FormComponent& c) { seen.push_back(c.Name()); }),
               std::runtime_error);
  EXPECT_EQ(seen, std::vector<std::string>{"pnlBad"});
  EXPECT_EQ(after.dropDown, 8);
  EXPECT_EQ(cursor_->cursor, crDefault);  // the hourglass went again
}

// ---- Field getters --------------------------------------------------------

class FieldGettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.AddField("Name", FieldKind::String, 300);
    table_.AddField("Count", FieldKind::Integer);
    table_.AddField("Amount", FieldKind::Float);
    table_.AddField("When", FieldKind::DateTime);
    table_.AddField("Text", FieldKind::String, 20);
    table_.Open();
    table_.Append();
    table_.FieldByName("Name").SetAsString(std::string(300, 'n'));
    table_.FieldByName("Count").SetAsInteger(42);
    table_.FieldByName("Amount").SetAsFloat(12.5);
    table_.FieldByName("When").SetAsDateTime(45000.25);
    table_.FieldByName("Text").SetAsString("abc");
    table_.Post();
  }
  MemTable table_{"taTest"};
};

TEST_F(FieldGettersTest, ReadValuesAndGiveEmptyOnErrors) {
  EXPECT_EQ(GetFieldStr(&table_, "Name"), std::string(255, 'n'));
  EXPECT_EQ(GetFieldStr(&table_, "count"), "42");
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 42);
  EXPECT_EQ(GetFieldFloat(&table_, "Amount"), 12.5);
  EXPECT_EQ(GetFieldDate(&table_, "When"), 45000.25);

  EXPECT_EQ(GetFieldInt(&table_, "Text"), 0);  // not a number
  EXPECT_EQ(GetFieldFloat(&table_, "Text"), 0);
  EXPECT_EQ(GetFieldStr(&table_, "Missing"), "");
  EXPECT_EQ(GetFieldInt(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldFloat(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldDate(&table_, "Missing"), 0);
  EXPECT_EQ(GetFieldStr(nullptr, "Name"), "");
  EXPECT_EQ(GetFieldInt(nullptr, "Count"), 0);
  EXPECT_EQ(GetFieldFloat(nullptr, "Amount"), 0);
  EXPECT_EQ(GetFieldDate(nullptr, "When"), 0);

  table_.Edit();
  table_.FieldByName("Count").Clear();
  table_.Post();
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 0);

  table_.Close();
  EXPECT_EQ(GetFieldStr(&table_, "Name"), "");
  EXPECT_EQ(GetFieldInt(&table_, "Count"), 0);
  EXPECT_EQ(GetFieldFloat(&table_, "Amount"), 0);
  EXPECT_EQ(GetFieldDate(&table_, "When"), 0);
}

// ---- Check states ---------------------------------------------------------

class FakeCheckList : public CheckListItems {
 public:
  struct Item {
    int32_t object;
    bool checked;
  };
  explicit FakeCheckList(std::vector<Item> items) : items(std::move(items)) {}
  int ItemCount() const override { return static_cast<int>(items.size()); }
  bool ItemChecked(int i) const override { return items[static_cast<std::size_t>(i)].checked; }
  void SetItemChecked(int i, bool c) override { items[static_cast<std::size_t>(i)].checked = c; }
  int32_t ItemObject(int i) const override { return items[static_cast<std::size_t>(i)].object; }
  std::vector<bool> Checks() const {
    std::vector<bool> out;
    for (const Item& it : items) out.push_back(it.checked);
    return out;
  }
  std::vector<Item> items;
};

struct CheckSaveCase {
  std::size_t bytes;
  std::vector<int32_t> expected;  // the array after saving; -7 marks untouched
};

class CheckListSaveTest : public ::testing::TestWithParam<CheckSaveCase> {};

TEST_P(CheckListSaveTest, KeepsAsManyAsFit) {
  FakeCheckList list({{10, true}, {11, false}, {12, true}, {13, true}, {14, true}, {15, true}});
  std::vector<int32_t> array(8, -7);
  CheckListSave(list, array.data(), GetParam().bytes);
  EXPECT_EQ(array, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckListSaveTest,
    ::testing::Values(CheckSaveCase{4, {-7, -7, -7, -7, -7, -7, -7, -7}},
                      CheckSaveCase{7, {-7, -7, -7, -7, -7, -7, -7, -7}},
                      CheckSaveCase{8, {1, 10, -7, -7, -7, -7, -7, -7}},
                      CheckSaveCase{16, {3, 10, 12, 13, -7, -7, -7, -7}},
                      CheckSaveCase{32, {5, 10, 12, 13, 14, 15, -7, -7}}));

TEST(CheckListRestore, ChecksTheStoredObjectsOnly) {
  FakeCheckList list({{10, false}, {11, true}, {12, false}, {12, false}, {13, false}});
  const int32_t array[] = {3, 12, 99, 13};
  CheckListRestore(list, array, sizeof(array));
  EXPECT_EQ(list.Checks(), (std::vector<bool>{false, true, true, false, true}));

  FakeCheckList small({{10, false}, {12, false}});
  CheckListRestore(small, array, 8);  // room for one entry only
  EXPECT_EQ(small.Checks(), (std::vector<bool>{false, true}));
  const int32_t bogus[] = {-3, 10};
  CheckListRestore(small, bogus, sizeof(bogus));
  EXPECT_EQ(small.Checks(), (std::vector<bool>{false, true}));
}

TEST(CheckListState, SaveThenRestoreGivesTheSameChecks) {
  FakeCheckList list({{1, true}, {2, false}, {3, true}});
  int32_t array[4] = {};
  CheckListSave(list, array, sizeof(array));
  FakeCheckList fresh({{1, false}, {2, false}, {3, false}});
  CheckListRestore(fresh, array, sizeof(array));
  EXPECT_EQ(fresh.Checks(), list.Checks());
}

class FakeRadioItem : public RadioMenuItem {
 public:
  FakeRadioItem(int group, bool checked, std::vector<FakeRadioItem*>* siblings)
      : group_(group), checked(checked), siblings_(siblings) {}
  int GroupIndex() const override { return group_; }
  void SetChecked(bool c) override { checked = c; }
  std::vector<RadioMenuItem*> Siblings() override {
    return std::vector<RadioMenuItem*>(siblings_->begin(), siblings_->end());
  }
  int group_;
  bool checked;
  std::vector<FakeRadioItem*>* siblings_;
};

TEST(CheckMenuRadio, UnchecksOnlyTheSameGroup) {
  std::vector<FakeRadioItem*> menu;
  FakeRadioItem a(1, true, &menu), b(1, false, &menu), c(2, true, &menu), d(1, true, &menu);
  menu = {&a, &b, &c, &d};
  CheckMenuRadio(b);
  EXPECT_FALSE(a.checked);
  EXPECT_TRUE(b.checked);
  EXPECT_TRUE(c.checked);
  EXPECT_FALSE(d.checked);
}

struct LocaleCase {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  bool us;
};

class IsEnglishUSLocaleTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
      saved_.emplace_back(v, std::getenv(v) ? std::getenv(v) : "");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(IsEnglishUSLocaleTest, ReadsTheUsersLocale) {
  const LocaleCase& c = GetParam();
  setenv("LC_ALL", c.lcAll, 1);
  setenv("LC_MESSAGES", c.lcMessages, 1);
  setenv("LANG", c.lang, 1);
  EXPECT_EQ(IsEnglishUSLocale(), c.us) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

INSTANTIATE_TEST_SUITE_P(Table, IsEnglishUSLocaleTest,
                         ::testing::Values(LocaleCase{"", "", "en_US.UTF-8", true},
                                           LocaleCase{"", "", "en_US", true},
                                           LocaleCase{"", "", "en_AU.UTF-8", false},
                                           LocaleCase{"", "", "es_US.UTF-8", false},
                                           LocaleCase{"en_AU.UTF-8", "", "en_US.UTF-8", false},
                                           LocaleCase{"", "en_US.UTF-8", "de_DE", true},
                                           LocaleCase{"", "", "en_USX", false},
                                           LocaleCase{"", "", "C", false}));

}  // namespace
}  // namespace zqt
