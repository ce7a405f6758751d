#include <gtest/gtest.h>

#include <string>

#include "calc/ratesdata/RatesDataSource.h"
#include "common/dates/Dates.h"
#include "common/table/FieldGetters.h"
#include "platform/AtomicFile.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

constexpr const char* kSource = R"(# two series
[file]
name = Test data
number = 3
version = 2026-06-30 09:00
build = 17
packages = au, us

[series]
Ukey | Pac | Pub | Adj  | Short Hint     | Menu
1    | AU  | yes | 0.25 | First series   | First
2    | US  | 0   |      | Second series  | Second

[rates]
Master | DFrom      | Percent | Comment
1      | 2024-01-01 | 4.35    | Start
2      | 2025-02-03 | -0.5    |
)";

TEST(RatesDataSource, ReadsRecordSeriesAndRates) {
  RatesDataSysh sysh;
  RatesDataBody body;
  ASSERT_EQ(ParseRatesDataSource(kSource, sysh, body), "");
  EXPECT_EQ(sysh.dataSetName, "Test data");
  EXPECT_EQ(sysh.dataSetNumber, 3);
  EXPECT_EQ(sysh.build, 17);
  EXPECT_EQ(sysh.packages, "AU, US");
  EXPECT_DOUBLE_EQ(sysh.version, SafeEncodeDate(2026, 6, 30) + 0.375);

  ASSERT_EQ(body.Dat.RecordCount(), 2);
  body.Dat.First();
  EXPECT_EQ(GetFieldInt(&body.Dat, "Ukey"), 1);
  EXPECT_TRUE(body.Dat.FieldByName("Pub").AsBoolean());
  EXPECT_EQ(GetFieldFloat(&body.Dat, "Adj"), 0.25);
  EXPECT_EQ(GetFieldStr(&body.Dat, "Short Hint"), "First series");
  body.Dat.Next();
  EXPECT_FALSE(body.Dat.FieldByName("Pub").AsBoolean());
  EXPECT_TRUE(body.Dat.FieldByName("Adj").IsNull()) << "an empty value leaves the field unset";
  EXPECT_TRUE(body.Dat.FieldByName("Country").IsNull()) << "fields without a column stay unset";

  ASSERT_EQ(body.Rat.RecordCount(), 2);
  body.Rat.Last();
  EXPECT_EQ(GetFieldDate(&body.Rat, "DFrom"), SafeEncodeDate(2025, 2, 3));
  EXPECT_EQ(GetFieldFloat(&body.Rat, "Percent"), -0.5);
}

TEST(RatesDataSource, ShippedSampleReads) {
  std::string text;
  ASSERT_TRUE(ReadFileBytes(ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt", text));
  RatesDataSysh sysh;
  RatesDataBody body;
  ASSERT_EQ(ParseRatesDataSource(text, sysh, body), "");
  EXPECT_EQ(RatesDataFileName(sysh.packages), "K7QAUUS.dat");
  EXPECT_GT(body.Dat.RecordCount(), 3);
  EXPECT_GT(body.Rat.RecordCount(), 5);
}

struct BadCase {
  const char* name;
  const char* text;
  const char* error;  // part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { test::PrintFields(os, c.text, c.error); }

class RatesDataSourceErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(RatesDataSourceErrorTest, NamesTheLineAndTheFault) {
  RatesDataSysh sysh;
  RatesDataBody body;
  const std::string error = ParseRatesDataSource(GetParam().text, sysh, body);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RatesDataSourceErrorTest,
    ::testing::Values(BadCase{"line before a section", "name = x\n", "line 1: a line before"},
                      BadCase{"unknown section", "[file]\n[extras]\n", "line 2: unknown section"},
                      BadCase{"unknown key", "[file]\ncolour = red\n", "line 2: unknown key"},
                      BadCase{"bad build", "[file]\nbuild = 1.5\n", "build is not a whole number"},
                      BadCase{"bad version", "[file]\nversion = 30/06/2026\n", "version is neither"},
                      BadCase{"unknown field", "[series]\nUkey | Colour\n", "has no field Colour"},
                      BadCase{"too few values", "[rates]\nMaster | Percent\n1\n", "line 3: 1 values for 2"},
                      BadCase{"comma decimal", "[rates]\nMaster | Percent\n1 | 4,5\n",
                              "Percent \"4,5\" is not a number"},
                      BadCase{"bad date", "[rates]\nMaster | DFrom\n1 | 2025-02-30\n", "not a date"},
                      BadCase{"bad flag", "[series]\nUkey | Pub\n1 | maybe\n", "Pub \"maybe\""}),
    test::TestNames());

}  // namespace
}  // namespace zqt
