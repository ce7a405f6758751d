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

#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/files/IniHelpers.h"
#include "common/files/PathMacros.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/AustralianIntlSettings.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::D;

namespace fs = std::filesystem;

constexpr const char* kSec = "Main61";

// Dates and floats are checked under the Australian settings ("dd/mm/yyyy").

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

void PrintTo(const IntCase& c, std::ostream* os) { test::PrintFields(os, c.stored, c.defaultValue, c.read); }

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
                                           IntCase{"", 3, 3}, IntCase{"$1F", 0, 31}, IntCase{"0x10", 0, 16}),
                         [](const auto& row) {
                           return test::CaseName(row.param.stored, row.param.defaultValue);
                         });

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

void PrintTo(const BoolCase& c, std::ostream* os) { test::PrintFields(os, c.stored, c.defaultValue, c.read); }

class IniRWBoolReadTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(IniRWBoolReadTest, Reads) {
  const BoolCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? std::string() : "[" + std::string(kSec) + "]\nB=" + c.stored + "\n");
  IniFile ini(IniPath());
  bool v = !c.read;
  IniRWBool(ini, kSec, "B", true, c.defaultValue, v);
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniRWBoolReadTest,
    ::testing::Values(BoolCase{"1", false, true}, BoolCase{"0", true, false}, BoolCase{"2", false, true},
                      BoolCase{"-1", false, true}, BoolCase{"yes", true, true}, BoolCase{"yes", false, false},
                      BoolCase{"<missing>", true, true}, BoolCase{"<missing>", false, false}),
    [](const auto& row) { return test::CaseName(row.param.stored, row.param.defaultValue); });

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

void PrintTo(const ByteCase& c, std::ostream* os) { test::PrintFields(os, c.stored, c.defaultValue, c.read); }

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
                                           ByteCase{"<missing>", 9, 9}, ByteCase{"x", 9, 9}),
                         [](const auto& row) { return test::CaseName("stored", row.param.stored); });

struct RangeCase {
  std::string stored;
  uint8_t read;
};

void PrintTo(const RangeCase& c, std::ostream* os) { test::PrintFields(os, c.stored, c.read); }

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
                                           RangeCase{"260", 1}, RangeCase{"abc", 1}, RangeCase{"", 1}),
                         [](const auto& row) { return test::CaseName("stored", row.param.stored); });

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

void PrintTo(const FloatCase& c, std::ostream* os) { test::PrintFields(os, c.value, c.text, c.readBack); }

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

INSTANTIATE_TEST_SUITE_P(
    Table, IniRWFloatTest,
    ::testing::Values(
        FloatCase{1234.5, "1,234.5000000000", 1234.5}, FloatCase{1.0 / 3.0, "0.3333333333", 0.3333333333},
        FloatCase{10, "10.0000000000", 10}, FloatCase{-1234567.25, "-1,234,567.2500000000", -1234567.25},
        FloatCase{0, "0.0000000000", 0}, FloatCase{1e17, "100,000,000,000,000,000.0000000000", 1e17},
        FloatCase{1e180, GroupedPowerOfTen(180), 1e180},
        // Past 255 characters: the shortest exact text.
        FloatCase{1e200, "1e+200", 1e200},
        FloatCase{1.2345678901234567e189, "1.2345678901234567e+189", 1.2345678901234567e189},
        FloatCase{-1.7976931348623157e308, "-1.7976931348623157e+308", -1.7976931348623157e308}),
    [](const auto& row) { return test::CaseName("value", row.param.value); });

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
  TIntlSource source = test::AustralianIntlSource();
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

void PrintTo(const FloatReadCase& c, std::ostream* os) {
  test::PrintFields(os, c.stored, c.defaultValue, c.read);
}

class IniRWFloatReadTest : public ::testing::TestWithParam<FloatReadCase> {};

TEST_P(IniRWFloatReadTest, Reads) {
  const FloatReadCase& c = GetParam();
  WriteRaw(c.stored == "<missing>" ? std::string() : "[" + std::string(kSec) + "]\nRate=" + c.stored + "\n");
  IniFile ini(IniPath());
  double v = -1;
  IniRWFloat(ini, kSec, "Rate", true, c.defaultValue, v);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(v, c.read) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniRWFloatReadTest,
    ::testing::Values(FloatReadCase{"<missing>", 10, 10}, FloatReadCase{"<missing>", 1.0 / 3.0, 0.3333333333},
                      FloatReadCase{"abc", 10, 0}, FloatReadCase{"nan", 10, 0}, FloatReadCase{"1e999", 10, 0},
                      FloatReadCase{"12.345678901234", 0, 12.3456789012}, FloatReadCase{"$5.25", 0, 5.25}),
    [](const auto& row) { return test::CaseName(row.param.stored, row.param.defaultValue); });

// ---- Dates ----------------------------------------------------------------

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

void PrintTo(const DateReadCase& c, std::ostream* os) {
  test::PrintFields(os, c.what, c.content, c.format, c.defaultValue, c.read);
}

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
        DateReadCase{"old file, unreadable in format", "From=25/03/2024\n", "mm/dd/yyyy", 0, D(2024, 3, 25)},
        DateReadCase{"old file, iso order", "From=2024/03/25\n", "dd/mm/yyyy", 0, D(2024, 3, 25)},
        // The companion counts only while the short text still holds its date.
        DateReadCase{"companion", "From=05/03/2024\nFrom.iso=2024-03-05\n", "mm/dd/yyyy", 0, D(2024, 3, 5)},
        DateReadCase{"two-digit year", "From=05/03/24\nFrom.iso=2024-03-05\n", "mm/dd/yyyy", 0,
                     D(2024, 3, 5)},
        DateReadCase{"stale companion", "From=06/03/2024\nFrom.iso=2024-03-05\n", "dd/mm/yyyy", 0,
                     D(2024, 3, 6)},
        DateReadCase{"bad companion", "From=05/03/2024\nFrom.iso=2024-02-30\n", "dd/mm/yyyy", 0,
                     D(2024, 3, 5)},
        DateReadCase{"no date beats companion", "From=00/00/0000\nFrom.iso=2024-03-05\n", "dd/mm/yyyy",
                     D(2020, 1, 1), 0},
        // A digit group too long for a day, month or year makes the text no date,
        // whatever the companion says.
        DateReadCase{"ten-digit year beside companion", "From=2/3/2999999923\nFrom.iso=2024-03-02\n",
                     "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"ten-digit day beside companion", "From=2999999902/3/2024\nFrom.iso=2024-03-02\n",
                     "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"twenty-digit year", "From=2/3/99999999999999999999\n", "dd/mm/yyyy", D(2020, 1, 1), 0},
        DateReadCase{"ten-digit month, other format", "From=2/4294967299/2024\n", "mm/dd/yyyy", D(2020, 1, 1),
                     0}),
    [](const auto& row) { return test::CaseName(row.param.what); });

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
      {"list",
       [&] {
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
  WriteRaw(
      "[MRU]\nCount=9\n0=zero\n-1=minus\nabc=letters\n$A=ten\n2=two\n 007 =seven\nnoequals\n"
      "[Other]\n1=elsewhere\n");
  StringList read;
  IniReadNumbered(read, "MRU", IniPath());
  const std::vector<std::pair<std::string, int64_t>> expected = {{"ten", 10}, {"two", 2}, {"seven", 7}};
  EXPECT_EQ(Entries(read), expected);
}

// A list read from a file written elsewhere (a lone CR, a NUL byte in an
// entry) is saved again whole: what the reader gives, the writer takes.
TEST(NumberedList, AListReadFromAForeignFileIsSavedWhole) {
  WriteRaw(
      std::string("[MRU]\r\nCount=3\r\n1=/lib/AU.ci2\r\r\n2=/lib/US\0.ci2\r\n3=/lib/UK.ci2\rjunk\r\n", 68));
  StringList read;
  IniReadNumbered(read, "MRU", IniPath());
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"/lib/AU.ci2", 1}, {"/lib/US", 2}, {"/lib/UK.ci2", 3}};
  ASSERT_EQ(Entries(read), expected);
  EXPECT_TRUE(IniWriteStrings(read, "MRU", IniPath()));
  StringList again;
  IniReadNumbered(again, "MRU", IniPath());
  EXPECT_EQ(Entries(again), expected);
  EXPECT_EQ(IniFile(IniPath()).ReadInteger("MRU", "Count", -1), 3);
}

// A line no INI value can hold (a file name with a line break) is left out
// and the answer is false; Count counts the keys that are there, numbered
// without a gap.
TEST(NumberedList, ALineTheFileCannotHoldIsLeftOutAndReported) {
  StringList lines;
  for (const std::string& s :
       {std::string("/lib/AU.ci2"), std::string("/lib/a\nb.ci2"), std::string("/lib/c\rd.ci2"),
        std::string("/lib/e\0f.ci2", 12), std::string("/lib/US.ci2")})
    lines.Add(s);
  EXPECT_FALSE(IniWriteStrings(lines, "MRU", IniPath()));
  IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadSectionValues("MRU"),
            (std::vector<std::string>{"Count=2", "1=/lib/AU.ci2", "2=/lib/US.ci2"}));
}

TEST(NumberedList, MissingFileOrSectionGivesAnEmptyList) {
  StringList read;
  read.Add("x");
  IniReadNumbered(read, "MRU", IniPath());
  EXPECT_EQ(read.Count(), 0);
}

}  // namespace
}  // namespace zqt
