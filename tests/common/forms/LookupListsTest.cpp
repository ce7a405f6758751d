#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/forms/LookupLists.h"
#include "common/table/MemTable.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::vector<int32_t> Values(const TLookupItems& items) {
  std::vector<int32_t> v;
  for (const auto& i : items) v.push_back(i.Value);
  return v;
}

std::vector<std::string> CaptionsOf(const TLookupItems& items) {
  std::vector<std::string> v;
  for (const auto& i : items) v.push_back(i.Caption);
  return v;
}

// ---- Built-in lists ----

struct ListCase {
  TLookupType type;
  const char* name;
  std::size_t count;
  int ordinal;  // a caption to check
  const char* caption;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  test::PrintFields(os, c.type, c.name, c.count, c.ordinal, c.caption);
}

class BuiltInListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BuiltInListTest, NameCountAndCaption) {
  const ListCase& c = GetParam();
  EXPECT_TRUE(IsBuiltInList(c.type));
  EXPECT_EQ(LookupListName(c.type), c.name);
  const std::vector<std::string> captions = BuiltInCaptions(c.type);
  ASSERT_EQ(captions.size(), c.count);
  EXPECT_EQ(captions[static_cast<std::size_t>(c.ordinal)], c.caption);
  // With nothing left out every item carries its ordinal.
  const TLookupItems items = BuiltInItems(c.type, TLookupExclusions{
                                                      .XDateFmt = {},
                                                      .XFieldPrint = {},
                                                      .XDateSource = {},
                                                      .XRelDate = {},
                                                  });
  ASSERT_EQ(items.size(), c.count);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Value, static_cast<int32_t>(i));
    EXPECT_EQ(items[i].Caption, captions[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllLists, BuiltInListTest,
    ::testing::Values(
        ListCase{ltFrequency, "Frequency", 13, 5, "End of each Calendar Month"},
        ListCase{ltYesNo, "YESNO", 2, 1, "Yes"}, ListCase{ltTrueFalse, "TRUEFALSE", 2, 0, "False"},
        ListCase{ltCpiQtr, "CPIQTR", 5, 2, "Year Average"},
        ListCase{ltCpiCity, "CPICITY", 9, 8, "Weighted Average"},
        ListCase{ltGender, "GENDER", 4, 2, "Neutral"},
        ListCase{ltDateFmt, "DATEFMT", 17, 16, "dddd, dd mmmm yyyy"},
        ListCase{ltDueDateType, "DUEDATETYPE", 3, 0, "Normal (Same as Date)"},
        ListCase{ltCountry, "COUNTRY", 9, 8, "Deutchland"},
        ListCase{ltMedCat, "MEDCAT", 10, 7, "Family Senior' Tax Offset"},
        ListCase{ltCpiRefDate, "CPIREFDATE", 9, 8,
                 "Value at end of Financial year before the year that relevant dates fall in"},
        ListCase{ltValType, "VALTYPE", 11, 10, "N/A"},
        ListCase{ltFieldPrint, "FIELDPRINT", 5, 4, "Skip Non-Zero & Redundant"},
        ListCase{ltProRata, "PRORATA", 3, 2, "Pro-Rata any part-period"},
        ListCase{ltDateSource, "DATESOURCE", 8, 0, "Relative eg \"Today\" or \"Tomorrow\""},
        ListCase{ltEndAdjust, "ENDADJUST", 2, 1, "Pro-rata"}, ListCase{ltY2D, "Y2D", 5, 1, "365.25"},
        ListCase{ltRelDate, "RELDATE", 16, 15, "End Next Month"}, ListCase{ltDrCr, "DRCR", 2, 0, "Debit"},
        ListCase{ltTierDefault, "TIERDEF", 10, 9, "Simple Average Last n Years"},
        ListCase{ltIntType, "INTTYPE", 3, 2, "Variable Rate"},
        ListCase{ltPronounCase, "PROCASE", 19, 18, "Consortium etc"},
        ListCase{ltDeltaType, "DELTA", 9, 5, "Amount changes with Consumer Price Index"}),
    test::TestNames());

TEST(LookupListsTest, SourcesWithoutABuiltInList) {
  for (TLookupType t :
       {ltGeneral, ltItems, ltTable, ltCSV, ltPrintUnit, ltPrinterOrientation, ltOrientation}) {
    EXPECT_FALSE(IsBuiltInList(t)) << int(t);
    EXPECT_EQ(LookupListName(t), "") << int(t);
    EXPECT_TRUE(BuiltInItems(t).empty()) << int(t);
  }
}

TEST(LookupListsTest, Y2DNeverListsTheDefaultBasis) {
  const TLookupItems items = BuiltInItems(ltY2D);
  EXPECT_EQ(CaptionsOf(items), (std::vector<std::string>{"Auto", "365.25", "366", "365", "360"}));
  EXPECT_EQ(items.back().Value, yd360);
}

struct DefaultExclusionCase {
  TLookupType type;
  std::vector<int32_t> values;
};

void PrintTo(const DefaultExclusionCase& c, std::ostream* os) { test::PrintFields(os, c.type, c.values); }

class DefaultExclusionTest : public ::testing::TestWithParam<DefaultExclusionCase> {};

TEST_P(DefaultExclusionTest, ANewComboLeavesOutItsDefaults) {
  EXPECT_EQ(Values(BuiltInItems(GetParam().type, TLookupExclusions{})), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, DefaultExclusionTest,
    ::testing::Values(DefaultExclusionCase{ltDateFmt, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}},
                      DefaultExclusionCase{ltFieldPrint, {0, 1, 2}},
                      // A date-source combo made at run time lists only its first three captions.
                      DefaultExclusionCase{ltDateSource, {0, 1, 2}},
                      DefaultExclusionCase{ltRelDate, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                      DefaultExclusionCase{ltFrequency, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      DefaultExclusionCase{
                          ltPronounCase, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}}),
    [](const auto& row) { return test::CaseName("list", row.param.type); });

TEST(LookupListsTest, FrequencyExclusionsKeepTheOrdinals) {
  TLookupExclusions x;
  x.XFrequency = {fqNone, fqEndApril};
  const TLookupItems items = BuiltInItems(ltFrequency, x);
  EXPECT_EQ(Values(items), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(items.front().Caption, "Day(s) apart");
  EXPECT_EQ(items.back().Caption, "January 1, July 1");
}

TEST(LookupListsTest, ExclusionSetsReachOnlyTheirOwnList) {
  TLookupExclusions x;
  x.XYesNo = {ynNo};
  x.XY2D = {ydCalYr, yd366};
  x.XTierDefault = {tdFixed};
  EXPECT_EQ(Values(BuiltInItems(ltYesNo, x)), (std::vector<int32_t>{1}));
  EXPECT_EQ(Values(BuiltInItems(ltY2D, x)), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(Values(BuiltInItems(ltTierDefault, x)), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Values(BuiltInItems(ltTrueFalse, x)), (std::vector<int32_t>{0, 1}));
  // Lists without a set of their own leave nothing out.
  EXPECT_EQ(ExcludedOrdinals(ltDrCr, x), 0u);
  EXPECT_EQ(ExcludedOrdinals(ltEndAdjust, x), 0u);
  EXPECT_EQ(ExcludedOrdinals(ltPronounCase, x), 0u);
}

TEST(LookupListsTest, EnumSetIncludesAndExcludes) {
  TSRelDate s{rdToday, rdEndNextMonth};
  EXPECT_TRUE(s.Contains(rdToday));
  EXPECT_TRUE(s.ContainsOrdinal(15));
  EXPECT_FALSE(s.Contains(rdTomorrow));
  s.Exclude(rdToday);
  s.Include(rdTomorrow);
  EXPECT_EQ(s.Bits(), (1u << 3) | (1u << 15));
  // Ordinals beyond the set's width are never members.
  s.Include(static_cast<TRelDate>(40));
  EXPECT_EQ(s.Bits(), (1u << 3) | (1u << 15));
  EXPECT_FALSE(s.ContainsOrdinal(40));
  EXPECT_FALSE(s.ContainsOrdinal(-1));
  EXPECT_EQ(TSRelDate::FromBits(s.Bits()), s);
}

// ---- Frequency captions from month names ----

TEST(LookupListsTest, FrequencyCaptionsFromEnglishMonthNames) {
  const std::vector<std::string> c = BuiltInCaptions(ltFrequency);
  EXPECT_EQ(c, (std::vector<std::string>{
                   "None", "Day(s) apart", "Week(s) apart", "Month(s) apart", "Year(s) apart",
                   "End of each Calendar Month", "End of Mar,Jun,Sep,Dec", "End of Feb,Apr,Jun,Aug,Oct,Dec",
                   "June 30, December 31", "December 31", "June 30", "January 1, July 1", "April 30"}));
}

TEST(LookupListsTest, FrequencyCaptionsFollowTheMonthNames) {
  SetFrequencyMonthNames({"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
                         {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                          "Oktober", "November", "Dezember"});
  const std::vector<std::string> c = BuiltInCaptions(ltFrequency);
  EXPECT_EQ(c[6], "End of Mär,Jun,Sep,Dez");
  EXPECT_EQ(c[7], "End of Feb,Apr,Jun,Aug,Okt,Dez");
  EXPECT_EQ(c[8], "Juni 30, Dezember 31");
  EXPECT_EQ(c[9], "Dezember 31");
  EXPECT_EQ(c[10], "Juni 30");
  // The last two keep their English texts.
  EXPECT_EQ(c[11], "January 1, July 1");
  EXPECT_EQ(c[12], "April 30");
  ResetLookupLists();
  EXPECT_EQ(BuiltInCaptions(ltFrequency)[8], "June 30, December 31");
}

TEST(LookupListsTest, FrequencyCaptionsAreCutTo48Characters) {
  std::array<std::string, 12> shortNames;
  std::array<std::string, 12> longNames;
  for (std::size_t i = 0; i < 12; ++i) {
    shortNames[i] = std::string(12, static_cast<char>('a' + i));
    longNames[i] = std::string(30, static_cast<char>('A' + i));
  }
  longNames[5] = std::string(20, 'J') + "é";  // a character of two bytes near the cut
  SetFrequencyMonthNames(shortNames, longNames);
  const std::vector<std::string> c = BuiltInCaptions(ltFrequency);
  EXPECT_EQ(c[7], "End of " + std::string(12, 'b') + "," + std::string(12, 'd') + "," + std::string(12, 'f') +
                      "," + std::string(2, 'h'));
  // "JJ...Jé 30, " is 26 characters, then 22 of December's name.
  EXPECT_EQ(c[8], std::string(20, 'J') + "é 30, " + std::string(22, 'L'));
  EXPECT_EQ(c[10], std::string(20, 'J') + "é 30");
}

// ---- CSV texts ----

struct CsvCase {
  const char* name;
  std::string csv;
  TLookupItems items;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
  std::vector<std::string> items;  // "caption=value"
  for (const TLookupItem& item : c.items) items.push_back(item.Caption + "=" + std::to_string(item.Value));
  test::PrintFields(os, c.name, c.csv, items);
}

class CsvItemsTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvItemsTest, ItemsAndTheirPositions) { EXPECT_EQ(CsvLookupItems(GetParam().csv), GetParam().items); }

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvItemsTest,
    ::testing::Values(
        CsvCase{
            "LeadingEmptyItem",
            ";What rate to repay by a specified date?;How long to repay at a particular rate?",
            {{"What rate to repay by a specified date?", 1}, {"How long to repay at a particular rate?", 2}}},
        CsvCase{"EmptyItemsCounted",
                "Default (Floating);Always use rate on first day;Always use rate on last day;;;USA Federal "
                "Post-Judgment Algorithm",
                {{"Default (Floating)", 0},
                 {"Always use rate on first day", 1},
                 {"Always use rate on last day", 2},
                 {"USA Federal Post-Judgment Algorithm", 5}}},
        CsvCase{"QuotedCommasStayInside",
                "\"Smith, John\";\"a;b\",c",
                {{"Smith, John", 0}, {"a;b", 1}, {"c", 2}}},
        CsvCase{"CommasAndSemicolons", "a,b;c", {{"a", 0}, {"b", 1}, {"c", 2}}},
        CsvCase{"BlanksAndControlsTrimmed", " \t x \r\n; \x01y\x7f ", {{"x", 0}, {"y", 1}}},
        CsvCase{"NoBreakSpaceTrimmedLettersKept",
                "\xC2\xA0"
                "Café\xC2\xA0;ñ",
                {{"Café", 0}, {"ñ", 1}}},
        CsvCase{"Empty", "", {}}, CsvCase{"OnlyDelimiters", ";;,", {}}),
    test::TestNames());

TEST(LookupListsTest, OnlyThe255FirstCharactersAreRead) {
  // 250 characters of one item, then ";abcdefgh": the cut falls inside "abcdefgh".
  const std::string csv = std::string(250, 'x') + ";abcdefgh;late";
  const TLookupItems items = CsvLookupItems(csv);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], (TLookupItem{"abcd", 1}));
  // Characters, not bytes: 254 two-byte letters and one more item.
  std::string wide;
  for (int i = 0; i < 254; ++i) wide += "é";
  const TLookupItems w = CsvLookupItems(wide + ";zz");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].Caption.size(), 254u * 2);
}

struct CsvAtCase {
  std::string csv;
  int64_t position;
  std::string expected;
};

void PrintTo(const CsvAtCase& c, std::ostream* os) { test::PrintFields(os, c.csv, c.position, c.expected); }

class CsvItemAtTest : public ::testing::TestWithParam<CsvAtCase> {};

TEST_P(CsvItemAtTest, PieceAtPosition) {
  EXPECT_EQ(CsvItemAt(GetParam().csv, GetParam().position), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, CsvItemAtTest,
                         ::testing::Values(CsvAtCase{"a;;c", 0, "a"}, CsvAtCase{"a;;c", 1, ""},
                                           CsvAtCase{"a;;c", 2, "c"}, CsvAtCase{"a;;c", 3, ""},
                                           CsvAtCase{"a;;c", -1, ""}, CsvAtCase{"\"x, y\";z", 0, "x, y"},
                                           CsvAtCase{";one", 1, "one"}),
                         [](const auto& row) { return test::CaseName(row.param.csv, row.param.position); });

TEST(LookupListsTest, SplitKeepsOrDropsEmptyPieces) {
  EXPECT_EQ(SplitLookupCsv("a;; b ;", true), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitLookupCsv("a;; b ;", false), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitLookupCsv("", true), (std::vector<std::string>{""}));
  EXPECT_TRUE(SplitLookupCsv("", false).empty());
}

// ---- Override lists ----

struct OverrideCase {
  const char* name;
  std::string overide;
  std::vector<std::string> captions;  // of the items valued 0, 1, 2
};

void PrintTo(const OverrideCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.overide, c.captions);
}

class OverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(OverrideTest, ReplacesCaptionsByValue) {
  TLookupItems items = {{"Zero", 0}, {"One", 1}, {"Two", 2}};
  ApplyOverideList(items, GetParam().overide);
  EXPECT_EQ(CaptionsOf(items), GetParam().captions);
  EXPECT_EQ(Values(items), (std::vector<int32_t>{0, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OverrideTest,
    ::testing::Values(OverrideCase{"OnePair", "1=Uno", {"Zero", "Uno", "Two"}},
                      OverrideCase{"SeveralPairs", "2=Dos;0=Cero", {"Cero", "One", "Dos"}},
                      OverrideCase{"QuotedCaption", "1=\"Yes, please\"", {"Zero", "Yes, please", "Two"}},
                      OverrideCase{"HexValue", "$2=Hex", {"Zero", "One", "Hex"}},
                      OverrideCase{"LaterPairWins", "1=A;1=B", {"Zero", "B", "Two"}},
                      OverrideCase{"EqualsFirstOrLast", "=x;1=", {"Zero", "One", "Two"}},
                      OverrideCase{"TooShort", "1=", {"Zero", "One", "Two"}},
                      OverrideCase{"NotANumber", "x=Foo;1a=Bar", {"Zero", "One", "Two"}},
                      OverrideCase{"Negative", "-1=Minus", {"Zero", "One", "Two"}},
                      OverrideCase{"NoSuchValue", "7=Seven", {"Zero", "One", "Two"}},
                      OverrideCase{"BeyondThirtyTwoBits", "4294967296=Big", {"Zero", "One", "Two"}},
                      OverrideCase{"NoEquals", "Zero", {"Zero", "One", "Two"}},
                      OverrideCase{"SecondEqualsInCaption", "0=a=b", {"a=b", "One", "Two"}}),
    test::TestNames());

TEST(LookupListsTest, OverrideReplacesOnlyTheFirstItemWithTheValue) {
  TLookupItems items = {{"a", 3}, {"b", 3}};
  ApplyOverideList(items, "3=c");
  EXPECT_EQ(CaptionsOf(items), (std::vector<std::string>{"c", "b"}));
}

// ---- Drop-down count ----

struct DropDownCase {
  int items;
  int current;
  int expected;
};

void PrintTo(const DropDownCase& c, std::ostream* os) {
  test::PrintFields(os, c.items, c.current, c.expected);
}

class DropDownCountTest : public ::testing::TestWithParam<DropDownCase> {};

TEST_P(DropDownCountTest, Rule) {
  EXPECT_EQ(LookupDropDownCount(GetParam().items, GetParam().current), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, DropDownCountTest,
                         ::testing::Values(DropDownCase{40, 8, 30}, DropDownCase{12, 8, 12},
                                           DropDownCase{30, 8, 30}, DropDownCase{31, 8, 30},
                                           DropDownCase{5, 8, 30}, DropDownCase{12, 12, 30},
                                           DropDownCase{0, 8, 30}),
                         [](const auto& row) { return test::CaseName(row.param.items, row.param.current); });

// ---- Tables and the loader ----

class TableItemsTest : public ::testing::Test {
 protected:
  MemTable table{"Codes"};
  void SetUp() override {
    table.AddField("Name", FieldKind::String, 30);
    table.AddField("Code", FieldKind::Integer);
    table.Open();
    for (auto [name, code] :
         std::vector<std::pair<const char*, int>>{{"Weekly", 7}, {"Annual", 365}, {"Daily", 1}}) {
      table.Append();
      table.FieldByName("Name").SetAsString(name);
      table.FieldByName("Code").SetAsInteger(code);
      table.Post();
    }
  }
};

TEST_F(TableItemsTest, OneItemPerRowInViewOrder) {
  EXPECT_EQ(TableLookupItems(&table, "Name", "Code"),
            (TLookupItems{{"Weekly", 7}, {"Annual", 365}, {"Daily", 1}}));
  table.SetSortedField("Name");
  EXPECT_EQ(TableLookupItems(&table, "Name", "Code"),
            (TLookupItems{{"Annual", 365}, {"Daily", 1}, {"Weekly", 7}}));
}

TEST_F(TableItemsTest, NullsAndMissingFields) {
  table.Append();
  table.Post();
  const TLookupItems items = TableLookupItems(&table, "Name", "Code");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3], (TLookupItem{"", 0}));
  EXPECT_TRUE(TableLookupItems(&table, "Nope", "Code").empty());
  EXPECT_TRUE(TableLookupItems(&table, "Name", "Nope").empty());
  EXPECT_TRUE(TableLookupItems(nullptr, "Name", "Code").empty());
}

TEST_F(TableItemsTest, LoaderDispatchesBySourceAndAppliesTheOverride) {
  TLookupSource s;
  s.LookupType = ltTable;
  s.LookupTable = &table;
  s.LookupTableMenuField = "Name";
  s.LookupTableValueField = "Code";
  s.OverideList = "365=Yearly";
  EXPECT_EQ(LoadLookupItems(s), (TLookupItems{{"Weekly", 7}, {"Yearly", 365}, {"Daily", 1}}));

  s.LookupType = ltItems;
  s.DesignItems = {"First", "Second"};
  s.OverideList = "1=2nd";
  EXPECT_EQ(LoadLookupItems(s), (TLookupItems{{"First", 0}, {"2nd", 1}}));

  s.LookupType = ltGeneral;
  s.OnLoadItems = [](TLookupItems& items) { items.push_back({"From handler", 42}); };
  s.OverideList = "42=Changed";
  EXPECT_EQ(LoadLookupItems(s), (TLookupItems{{"Changed", 42}}));

  s.LookupType = ltYesNo;
  s.OverideList = "0=Nein;1=Ja";
  EXPECT_EQ(LoadLookupItems(s), (TLookupItems{{"Nein", 0}, {"Ja", 1}}));

  s.LookupType = ltCSV;
  s.CsvItems = ";x;y";
  s.OverideList = "";
  EXPECT_EQ(LoadLookupItems(s), (TLookupItems{{"x", 1}, {"y", 2}}));

  for (TLookupType t : {ltPrintUnit, ltPrinterOrientation, ltOrientation}) {
    s.LookupType = t;
    EXPECT_TRUE(LoadLookupItems(s).empty());
  }
}

TEST(LookupListsTest, GeneralWithoutHandlerIsEmpty) {
  TLookupSource s;
  s.LookupType = ltGeneral;
  EXPECT_TRUE(LoadLookupItems(s).empty());
}

}  // namespace
}  // namespace zqt
