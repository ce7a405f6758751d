#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/rates/RatesLog.h"
#include "common/dates/Dates.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(RatesLogName, IsTheDataFileNameWithLogUnderTheFolder) {
  EXPECT_EQ(RatesLogName("AU", "/data"), "/data/K7QAU.log");
  EXPECT_EQ(RatesLogName("us;au", "/data/"), "/data/K7QAUUS.log");
  EXPECT_EQ(RatesLogSection("AU"), "dat.AU");
}

struct FloatCase {
  const char* name;
  double value;
};

void PrintTo(const FloatCase& c, std::ostream* os) { test::PrintFields(os, c.value); }

class LogFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(LogFloatTest, ReadsBackExactly) {
  const std::string text = LogFloatText(GetParam().value);
  const std::optional<double> back = ParseLogFloat(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, GetParam().value) << text;
  EXPECT_EQ(text.find(','), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, LogFloatTest,
                         ::testing::Values(FloatCase{"half day version", 45000.5},
                                           FloatCase{"version with a time", 46203.37512345678},
                                           FloatCase{"tenth", 0.1}, FloatCase{"zero", 0.0},
                                           FloatCase{"negative", -1234.5678}, FloatCase{"tiny", 1e-9},
                                           FloatCase{"large", 1.5e300}),
                         test::TestNames());

TEST(LogFloat, RefusesTextsThatAreNoNumber) {
  EXPECT_FALSE(ParseLogFloat("").has_value());
  EXPECT_FALSE(ParseLogFloat("4,5").has_value());
  EXPECT_FALSE(ParseLogFloat("45000.5x").has_value());
  EXPECT_FALSE(ParseLogFloat("nan").has_value());
  EXPECT_EQ(ParseLogFloat(" 12.5 ").value_or(0), 12.5);
}

TEST(LogDateTime, WritesAFixedFormAndReadsItBack) {
  const double stamp = SafeEncodeDate(2026, 6, 30) + (9 * 3600 + 5 * 60 + 7.25) / 86400.0;
  EXPECT_EQ(LogDateTimeText(stamp), "2026-06-30 09:05:07.250");
  const std::optional<double> back = ParseLogDateTime("2026-06-30 09:05:07.250");
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(*back, stamp, 1e-9);
  EXPECT_EQ(LogDateTimeText(*back), "2026-06-30 09:05:07.250");
  EXPECT_EQ(LogDateTimeText(0), "1899-12-30 00:00:00.000");
  EXPECT_EQ(ParseLogDateTime("1899-12-30").value_or(-1), 0);
  EXPECT_EQ(ParseLogDateTime("2026-06-30 09:05").has_value(), false);
  EXPECT_EQ(ParseLogDateTime("2026-02-30 09:05:00").has_value(), false);
  EXPECT_EQ(ParseLogDateTime("30/06/2026").has_value(), false);
}

TEST(RatesLog, KeysWrittenReadBackFromAnotherLogOnTheFile) {
  const std::string file = RatesLogName("AU", (test::TestHome() / "log").string());
  std::filesystem::create_directories(test::TestHome() / "log");
  const double version = 46203.37512345678;
  {
    RatesLog log(file, RatesLogSection("AU"));
    log.WriteFloat("ver", version);
    log.WriteDateTime("verh", version);
    log.WriteInt("GetBestBuild", 101);
    log.WriteBool("AppDatExists", true);
    log.WriteText("FBestFile", "/data/K7QAU.dat");
  }
  RatesLog again(file, "dat.au");
  EXPECT_EQ(again.ReadFloat("ver", 0), version);
  EXPECT_NEAR(again.ReadDateTime("verh", 0), version, 0.5 / 86400000.0);
  EXPECT_EQ(again.ReadInt("GetBestBuild", 0), 101);
  EXPECT_TRUE(again.ReadBool("AppDatExists", false));
  EXPECT_EQ(again.ReadText("FBestFile"), "/data/K7QAU.dat");
  EXPECT_EQ(again.ReadFloat("missing", 7.5), 7.5);
  EXPECT_EQ(again.ReadDateTime("FBestFile", 3), 3) << "a text that is no date-time gives the default";
  EXPECT_EQ(again.ReadInt("ver", -1), -1) << "a float is no whole number";
}

TEST(RatesLog, FloatTextDoesNotFollowTheLocale) {
  // A locale with a decimal comma, when the machine has one; the texts must
  // stay the same either way.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(LogFloatText(45000.25), "45000.25");
  EXPECT_EQ(ParseLogFloat("45000.25").value_or(0), 45000.25);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NowDateTime, IsTodayWithATimeOfDay) {
  const double now = NowDateTime();
  EXPECT_GE(now, SafeEncodeDate(2020, 1, 1));
  EXPECT_LT(now - static_cast<double>(static_cast<long long>(now)), 1.0);
}

}  // namespace
}  // namespace zqt
