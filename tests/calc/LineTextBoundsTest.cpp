// The texts of a walk's lines are made when first read; until then the pool
// counts a bound on their bytes against the calculation's text limit. These
// tests hold that bound to be a true bound for every kind of value and locale,
// and tight enough that a long calculation's texts stay put off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;

class LineTextBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallAustralianIntlSettings(); }
};

TEST_F(LineTextBoundsTest, ALongCalculationLeavesItsLineTextsPutOff) {
  // 6,000 rates over twenty years, each different: 12,000 rate and interest
  // lines. Their texts take about 1 MB; the limit is 4 MB, so there is no need
  // to make any of them before they are read.
  std::vector<InterestTier> tiers;
  const double first = D(2000, 1, 1);
  for (int i = 0; i < 6000; ++i)
    tiers.push_back({first + std::floor(i * 1.2175), 3 + (i * 7919 % 10007) / 1000.0, "Daily series"});
  TIntInput in = test::SingleRateInput(250000, 0, first, D(2019, 12, 31), ydCalYr);
  in.RateStyle = rsFileRate;
  in.IntRateFilename = test::WriteTestRates(tiers, 5);
  TIntObj engine;
  engine.MaxTextBytes = std::size_t{4} << 20;
  ASSERT_EQ(engine.Calculate(&in), 0);

  std::size_t putOff = 0;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next)
    if (l->Flags & (lfRate | lfInterest)) ++putOff;
  ASSERT_GE(putOff, 12000u);
  EXPECT_EQ(engine.Pool.Waiting(), putOff);
  EXPECT_LE(engine.Pool.WaitingBytes(), engine.MaxTextBytes);

  // Made, they are within their bound.
  const std::size_t bound = engine.Pool.WaitingBytes() + engine.Pool.Bytes();
  EXPECT_EQ(engine.Pool.Waiting(), 0u);
  EXPECT_LE(engine.Pool.Bytes(), bound);
  EXPECT_EQ(engine.Pool.Text(engine.Lines.First()->Text), "Interest rate started at 3%  (Daily series)");
}

// A locale's values for money and numbers.
struct Locale {
  const char* name;
  const char* currency;
  const char* decimal;
  const char* thousand;
  std::uint8_t negative;
  std::uint8_t digits;
  std::uint8_t position;
};

TEST_F(LineTextBoundsTest, ALineTextIsNeverLongerThanItsBound) {
  const Locale locales[] = {
      {"Australian", "$", ".", ",", 1, 2, 0},
      {"euro after, blanks", "\xE2\x82\xAC", ",", ".", 8, 2, 3},
      {"long symbol in brackets", "AU$$$", ".", ",", 0, 2, 2},
      {"no decimals", "\xC2\xA5", ".", ",", 5, 0, 1},
      {"many decimals, long separators", "Fr.", "\xE2\x80\xA4\xE2\x80\xA4", "\xE2\x80\x99\xE2\x80\x99", 15, 4,
       0},
      // A locale that groups no digits: the bound of a rate's percent text may not lean on
      // the locale's separator.
      {"no thousands separator", "$", ".", "", 1, 2, 0},
  };
  const double amounts[] = {0,    0.01,    -0.01, 123456.78, -98765.43, 999999999999999.9, -999999999999999.9,
                            1e15, -2.5e20, 1e49};
  // Rates of 13 digits, and the largest whose text stays within 20 characters.
  const double rates[] = {0.0525,
                          -0.05,
                          0,
                          99999.99,
                          999999999.5,
                          9999999999.999999,
                          1e10,
                          1234567890123.456789,
                          9999999999999.999,
                          1e40};
  const double daysPerYear[] = {365, 366, 365.25, 360};
  const int templates[] = {sInterestLine, sWholeYearLine, sRateChangeLine, sDailyCompoundLine};
  int checked = 0;
  for (const Locale& loc : locales) {
    TIntlSettings& intl = IntlSettings();
    intl.CurrencySymbol = loc.currency;
    intl.DecimalSeparator = loc.decimal;
    intl.ThousandSeparator = loc.thousand;
    intl.NegCurrFormat = loc.negative;
    intl.CurrDigits = loc.digits;
    intl.CurrencyFormat = loc.position;
    for (double rate : rates) {
      for (double amount : amounts) {
        for (double dpy : daysPerYear) {
          for (int id : templates) {
            TTextPool pool;
            TLineTexts texts(pool);
            texts.StartWalk();
            TIntLine line;
            line.Days = 31;
            line.LineNo = 7;
            line.OpenPrincipal = amount;
            line.Amount = -amount / 3;
            line.Principal = amount * 0.9;
            line.Accrued = amount / 7;
            line.RateText = pool.CountString(FloatToGroupedText(6, rate));
            line.Comment = pool.CountString("Series of daily rates");
            const std::int32_t index = texts.Defer(pool, id, dpy, line);
            if (index < 0) continue;  // made at once
            const std::size_t bound = pool.WaitingBytes();
            const std::string& made = pool.Text(index);
            EXPECT_LE(made.size(), bound)
                << loc.name << ", rate " << rate << ", amount " << amount << ": " << made;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace zqt
