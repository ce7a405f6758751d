#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "support/AustralianIntlSettings.h"

namespace zqt {
namespace {

// ---- Locale values ----

TEST(IntlTextToIntTest, ReadsSettingTexts) {
  struct Case {
    const char* text;
    int64_t expected;
  };
  const Case cases[] = {
      {"61", 61},
      {" 0061 ", 61},
      {"$3D", 61},
      {"$3d", 61},
      {" $ff", 255},
      {"$fg", 0},
      {"$", 0},
      {"$ffffffffffffffff", -1},
      {"$1ffffffffffffffff", 0},
      {"-12", -12},
      {"-0012", -12},
      {"--1", 0},
      {"+5", 0},
      {"12a", 0},
      {"1 2", 0},
      {"", 0},
      {"000", 0},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", 0},
      {"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IntlTextToInt(c.text), c.expected) << c.text;
}

TEST(IntlSettingsTest, ReadCutsTextsAndKeepsFieldWidths) {
  TIntlSource src{{"sCurrency", "EUR123"},
                  {"sDecimal", ",,"},
                  {"sThousand",
                   "\xE2\x80\xAF"
                   "x"},
                  {"iNegCurr", "$0f"},
                  {"iCurrDigits", "258"},
                  {"iCountry", "44"},
                  {"sDate", ".-"}};
  TIntlSettings s;
  s.ListSeparator = ";";
  ReadIntlSettings(s, src);
  EXPECT_EQ(s.CurrencySymbol, "EUR12");
  EXPECT_EQ(s.DecimalSeparator, ",");
  EXPECT_EQ(s.ThousandSeparator, "\xE2\x80\xAF");  // one character, three bytes
  EXPECT_EQ(s.ListSeparator, "");                  // missing value: nothing
  EXPECT_EQ(s.NegCurrFormat, 15);
  EXPECT_EQ(s.CurrDigits, 2);  // the low byte of 258
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.DateSeparator, ".");
  EXPECT_EQ(s.Country, 44);

  TIntlSource euros{
      {"sCurrency", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}};
  ReadIntlSettings(s, euros);
  EXPECT_EQ(s.CurrencySymbol, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(IntlSettingsTest, TestsRunWithAustralianValues) {
  const TIntlSettings& s = IntlSettings();
  EXPECT_EQ(s.CurrencySymbol, "$");
  EXPECT_EQ(s.DecimalSeparator, ".");
  EXPECT_EQ(s.ThousandSeparator, ",");
  EXPECT_EQ(s.ListSeparator, ",");
  EXPECT_EQ(s.NegCurrFormat, 1);
  EXPECT_EQ(s.CurrDigits, 2);
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.DateSeparator, "/");
  EXPECT_EQ(s.Country, 61);
  EXPECT_EQ(ShortDateFormat(), "dd/mm/yyyy");
  EXPECT_EQ(DisplayDateFormat(), "dd/mm/yyyy");
}

TEST(IntlSettingsTest, WideDateFormatWidensEachPart) {
  struct Case {
    const char* format;
    const char* wide;
  };
  const Case cases[] = {
      {"d/m/yy", "dd/mm/yyyy"},     {"M/d/yy", "mm/dd/yyyy"},     {"yyyy-MM-dd", "yyyy-mm-dd"},
      {"d/MM/yyyy", "dd/mm/yyyy"},  {"dd.MM.yyyy", "dd.mm.yyyy"}, {"yy/M/d", "yyyy/mm/dd"},
      {"dd/mm/yyyy", "dd/mm/yyyy"}, {"D-M-YY", "dd-mm-yyyy"},     {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WideDateFormat(c.format), c.wide) << c.format;
}

TEST(IntlSettingsTest, ApplyDateFormatSetsFormatsAndRereadsTheLocale) {
  TIntlSource src = test::AustralianIntlSource();
  src["sShortDate"] = "d/MM/yy";
  SetIntlSourceProvider([&src] { return src; });

  ApplyDateFormat("M/d/yyyy");
  EXPECT_EQ(ShortDateFormat(), "M/d/yyyy");
  EXPECT_EQ(DisplayDateFormat(), "mm/dd/yyyy");
  EXPECT_EQ(WideDateFormatWithDay(), "ddd mm/dd/yyyy");

  // A format without a year falls back to the system's short date format.
  src["sCurrency"] = "NZ$";
  ApplyDateFormat("dd.mm");
  EXPECT_EQ(ShortDateFormat(), "d/MM/yy");
  EXPECT_EQ(DisplayDateFormat(), "dd/mm/yyyy");
  EXPECT_EQ(IntlSettings().CurrencySymbol, "NZ$");  // the locale was read again
}

TEST(IntlSettingsTest, AuGroupCountries) {
  struct Case {
    int32_t country;
    bool au;
  };
  const Case cases[] = {{61, true}, {2, true},  {27, true},  {44, true},  {64, true},
                        {1, false}, {0, false}, {33, false}, {49, false}, {610, false}};
  for (const auto& c : cases) {
    IntlSettings().Country = c.country;
    EXPECT_EQ(IsAuGroupCountry(), c.au) << c.country;
  }
}

// ---- Rounding ----

TEST(RoundToPlacesTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double value;
    int places;
    double expected;
  };
  const Case cases[] = {
      {0.125, 2, 0.13},
      {-0.125, 2, -0.13},
      {1.005, 2, 1.0},  // stored just below 1.005: the stored value decides
      {-1.005, 2, -1.0},
      {2.675, 2, 2.67},
      {1.125, 2, 1.13},  // stored exactly: a true half goes away from zero
      {-0.005, 2, -0.01},
      {5.25, 1, 5.3},
      {-5.25, 1, -5.3},
      {5.24999, 1, 5.2},
      {2.5, 0, 3.0},
      {-2.5, 0, -3.0},
      {0.4999999, 0, 0.0},
      {9.995, 2, 9.99},      // 9.99499999999999922...
      {999.995, 2, 1000.0},  // 999.99500000000000455...
      {0.285, 2, 0.28},
      {0.1 + 0.2, 2, 0.3},
      {1234567.891, 2, 1234567.89},
      {0.00000051, 6, 0.000001},
      {1e-7, 6, 0.0},
      {1e20, 2, 1e20},
      {0.0, 2, 0.0},
      {123.456, 17, 123.456},  // beyond 16 places: unchanged
      {123.456, -1, 123.456},
      {0.123456789012345678, 16, 0.1234567890123457},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToPlaces(c.value, c.places), c.expected) << c.value << " to " << c.places;
  }
}

// Rounding to 0-3 places (money) is worked out on 64-bit integers; it must
// agree with the definition: the double's 17-decimal text, rounded on its
// first dropped digit.
double RoundBySeventeenDecimals(double value, int places) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 17);
  std::string text(buf, r.ptr);
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(places));
  const bool up = text[point + 1 + static_cast<std::size_t>(places)] >= '5';
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  const std::string back = digits + "e-" + std::to_string(places);
  double v = 0;
  std::from_chars(back.data(), back.data() + back.size(), v);
  return value < 0 && v != 0 ? -v : v;
}

TEST(RoundToPlacesTest, MoneyPlacesAgreeWithTheSeventeenDecimalText) {
  struct Case {
    const char* name;
    double value;
  };
  const std::vector<Case> cases = {
      {"true_half", 0.125},
      {"below_half", 1.005},
      {"above_half", 999.995},
      {"next_above_stored_half", std::nextafter(2.675, 3.0)},
      {"next_below_exact_half", std::nextafter(1.125, 0.0)},
      {"next_above_exact_half", std::nextafter(1.125, 2.0)},
      {"half_of_a_cent_large", 123456789012.345},
      {"just_under_1e15", 999999999999999.9},
      {"large_whole", 4503599627370495.0},
      {"tiny", 1e-12},
      {"smallest_money_half", 0.005},
      {"below_a_thousandth", 0.0004999999999999999},
      {"negative_half", -10.005},
      {"nines", 0.9999999999999999},
      {"subnormal", 4.9e-324},
  };
  for (const Case& c : cases)
    for (int places = 0; places <= 3; ++places)
      EXPECT_EQ(RoundToPlaces(c.value, places), RoundBySeventeenDecimals(c.value, places))
          << c.name << " to " << places;
  // Amounts of every size, and the doubles either side of each cent's half.
  std::mt19937_64 gen(20261214);
  std::uniform_real_distribution<double> exponent(-6, 15);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::pow(10.0, exponent(gen));
    const double half = (std::floor(v * 100) + 0.5) / 100;
    for (double x : {v, -v, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
      for (int places = 0; places <= 3; ++places)
        ASSERT_EQ(RoundToPlaces(x, places), RoundBySeventeenDecimals(x, places))
            << std::setprecision(17) << x << " to " << places;
  }
}

TEST(RoundToPlacesTest, DecidesByTheStoredValueOfTheDouble) {
  // 2.675 is stored as 2.67499999999999982..., the next double up as 2.67500000000000027...
  EXPECT_EQ(RoundToPlaces(2.675, 2), 2.67);
  EXPECT_EQ(RoundToPlaces(std::nextafter(2.675, 3.0), 2), 2.68);
}

TEST(RoundToPlacesTest, NeverGivesNegativeZero) {
  for (double v : {-0.004, -1e-9, -0.4}) {
    const double r = RoundToPlaces(v, v == -0.4 ? 0 : 2);
    EXPECT_EQ(r, 0.0) << v;
    EXPECT_FALSE(std::signbit(r)) << v;
  }
}

TEST(RoundToPlacesTest, NonFiniteValuesComeBackUnchanged) {
  EXPECT_TRUE(std::isnan(RoundToPlaces(std::nan(""), 2)));
  EXPECT_EQ(RoundToPlaces(std::numeric_limits<double>::infinity(), 2),
            std::numeric_limits<double>::infinity());
}

TEST(RoundByModeTest, OnlyModeOneRounds) {
  EXPECT_EQ(RoundByMode(1, 2, 0.125), 0.13);
  EXPECT_EQ(RoundByMode(0, 2, 0.125), 0.125);
  EXPECT_EQ(RoundByMode(2, 2, 0.125), 0.125);
}

TEST(RoundMoneyTest, UsesTheCurrencyDecimals) {
  EXPECT_EQ(RoundMoney(10.005), 10.01);
  IntlSettings().CurrDigits = 0;
  EXPECT_EQ(RoundMoney(10.5), 11.0);
  IntlSettings().CurrDigits = 3;
  EXPECT_EQ(RoundMoney(10.0005), 10.001);
}

// ---- Texts of numbers ----

TEST(ExpandExponentTest, WritesPlainDecimals) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"1.5E-3", "0.0015"},  {"-2.5E3", "-2500"},
      {"1E-7", "0.0000001"}, {"1.23456789012345E15", "1234567890123450"},
      {"1.5E1", "15"},       {"1.5E2", "150"},
      {"1.5e+2", "150"},     {" 1.5e2 ", "150"},
      {"15E-3", "0.015"},    {"15E3", "15000"},
      {"0.15E1", "1.5"},     {"-1E0", "-1"},
      {"1.5E", "1.5"},       {"1.5Ex", "1.5"},
      {"12.5", "12.5"},      {"-12.5", "-12.5"},
      {"abc", "ABC"},        {"", ""},
      {"$1E3", "$1E3"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandExponent(c.text), c.expected) << c.text;
}

TEST(ExpandExponentTest, AHugeExponentDoesNotBuildAHugeText) {
  EXPECT_LE(ExpandExponent("1E2000000000").size(), 500u);
  EXPECT_LE(ExpandExponent("1E-2000000000").size(), 500u);
}

// A megabyte of leading zeros: dropping them one at a time would shift the text
// a million times (seconds); the result must still be exact.
TEST(ExpandExponentTest, AMegabyteOfLeadingZerosGoesInOneCut) {
  const std::string zeros(1000000, '0');
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"only zeros", zeros + "E0", "0"},
      {"zeros then a digit", zeros + "7E2", "700"},
      {"zeros before a point", "-" + zeros + "1.25E1", "-12.5"},
      {"zeros shifted right of the point", zeros + "5E-400", "0." + std::string(399, '0') + "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandExponent(c.text), c.expected) << c.name;
}

TEST(GroupThousandsTest, GroupsDigitRunsLeftOfThePoint) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"-1234567.891", "-1,234,567.891"},
      {"123", "123"},
      {"1234", "1,234"},
      {"100000", "100,000"},
      {"-123456.5", "-123,456.5"},
      {"$123", "$123"},
      {"1234.5678", "1,234.5678"},
      {"12345$", "12,345"},
      {"$1234", "$1,234"},
      {"1234 5678", "1,234 5,678"},
      {"abc", "abc"},
      {"", ""},
      {".12345", ".12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupThousands(c.text), c.expected) << c.text;
}

void UseGermanLocale() {
  TIntlSettings& s = IntlSettings();
  s.CurrencySymbol = "\xE2\x82\xAC";
  s.DecimalSeparator = ",";
  s.ThousandSeparator = ".";
  s.NegCurrFormat = 8;
  s.CurrencyFormat = 3;
  s.CurrDigits = 2;
}

TEST(ToWindowsSeparatorsTest, SwapsSeparatorsAtOnce) {
  EXPECT_EQ(ToWindowsSeparators("1,234.5"), "1,234.5");
  UseGermanLocale();
  EXPECT_EQ(ToWindowsSeparators("1,234.5"), "1.234,5");
  EXPECT_EQ(ToWindowsSeparators("1.5E3"), "1500");
  EXPECT_EQ(ToWindowsSeparators("1.5E-3"), "0,0015");
}

TEST(FloatToGroupedTextTest, MachineTextWhateverTheLocale) {
  struct Case {
    int places;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {10, 1234.5, "1,234.5000000000"},
      {2, -1234567.891, "-1,234,567.89"},
      {0, 2.5, "3"},
      {2, 1.005, "1.01"},
      {2, 0.0, "0.00"},
      {2, -0.001, "0.00"},
      {10, 1e-7, "0.0000001000"},
      {10, 0.0525, "0.0525000000"},
      {2, 1e21, "1,000,000,000,000,000,000,000.00"},
      {2, std::numeric_limits<double>::infinity(), "0"},
      {2, std::nan(""), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToGroupedText(c.places, c.value), c.expected) << c.value;
  UseGermanLocale();
  for (const auto& c : cases) EXPECT_EQ(FloatToGroupedText(c.places, c.value), c.expected) << c.value;
}

TEST(ParseFloatTest, ReadsMachineTexts) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"1,234.50", 1234.5},
      {"", 0.0},
      {"abc", 0.0},
      {"-12.5e2", -1250.0},
      {"$1,234.56", 1234.56},
      {"1-2", 0.0},
      {"1.5E-3", 0.0015},
      {"  42  ", 42.0},
      {"1e999", 0.0},
      {"-", 0.0},
      {"0.0001369863", 0.0001369863},
      {"1,000,000,000,000,000,000,000.00", 1e21},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.expected) << c.text;
}

TEST(ParseFloatTest, ReadsBackWhatFloatToGroupedTextWrites) {
  for (double v : {0.0525, -1234.5, 0.0001369863, 99999.9999999999, 1e-10}) {
    EXPECT_EQ(ParseFloat(FloatToGroupedText(10, v)), v) << v;
  }
}

TEST(FloatToStrCutTest, CutsDisplayTexts) {
  struct Case {
    int places;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {-8, 0.0525, "0.0525"},
      {2, 1e-7, "0.00"},
      {-2, 1e-7, "0"},
      {-2, -1e-7, "0"},  // nothing left: no "-0"
      {2, -1e-7, "0.00"},
      {2, 1.5, "1.5"},  // no zeros added
      {-4, 12.5, "12.5"},
      {-4, 12.0, "12"},
      {-4, 12.5000001, "12.5"},
      {2, 2.9999999999, "3"},
      {2, -2.9999999999, "-2.99"},
      {0, 12.75, "12"},
      {0, -12.75, "-12"},
      {2, 10.4999, "10.49"},
      {4, 1234.5678, "1234.5678"},
      {2, 0.1 + 0.2, "0.3"},
      {3, 1e15, "1000000000000000"},
      {3, 1.5e-6, "0.000"},
      {8, 1.5e-6, "0.0000015"},
      {2, std::nan(""), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrCut(c.places, c.value), c.expected) << c.value;
}

TEST(FloatToStrCutTest, UsesTheLocaleDecimalSeparator) {
  UseGermanLocale();
  EXPECT_EQ(FloatToStrCut(2, 1234.5678), "1234,56");
  EXPECT_EQ(FloatToStrCut(-4, 12.0), "12");
  EXPECT_EQ(FloatToStrCut(2, 1e-7), "0,00");
}

TEST(CutDecimalsTest, CutsAfterFifteenSignificantDigits) {
  struct Case {
    int places;
    double value;
    double expected;
  };
  const Case cases[] = {
      {2, 1234.5678999999999, 1234.56},
      {2, 99.9999999995, 100.0},
      {2, -99.9999999995, -99.99},
      {2, 10.4999, 10.49},
      {2, 2.9999999999, 3.0},
      {2, -2.9999999999, -2.99},
      {2, 0.1 + 0.2, 0.3},
      {2, 0.57 * 100, 57.0},  // 56.99999999999999 in binary
      {0, 1.23456, 1.23456},
      {-1, 1.23456, 1.23456},
      {10, 0.05 / 365, 0.0001369863},
      {10, 0.0005 / 365, 0.0000013698},  // below 1e-5: still cut on its decimals
      {10, 0.001 / 365, 0.0000027397},
      {8, 1.5e-9, 0.0},
      {2, 1234567890123456.7, 1234567890123460.0},  // beyond 15 digits
      {3, 1e20, 1e20},
  };
  for (const auto& c : cases) EXPECT_EQ(CutDecimals(c.places, c.value), c.expected) << c.value;
}

// The cut decided on the scaled value must agree with the definition: the
// value's 15-significant-digit decimal with the digits after `places` dropped.
double CutByFifteenDigits(double value, int places) {
  char buf[64];
  const double whole = std::trunc(value);
  if (1.0 - (value - whole) <= 1e-9) return whole + 1.0;
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  const int exp = std::stoi(text.substr(e + 1));
  const bool neg = text[0] == '-';
  std::string digits = text.substr(neg ? 1 : 0, e - (neg ? 1 : 0));
  digits.erase(digits.find('.'), 1);  // d.dddd: 15 digits, the first at 10^exp
  const long keep = static_cast<long>(exp) + 1 + places;
  if (keep <= 0) return 0.0;
  if (keep < static_cast<long>(digits.size())) digits.resize(static_cast<std::size_t>(keep));
  const std::string back =
      (neg ? "-" : "") + digits + "e" + std::to_string(exp + 1 - static_cast<long>(digits.size()));
  double v = 0;
  std::from_chars(back.data(), back.data() + back.size(), v);
  return v == 0 ? 0.0 : v;
}

TEST(CutDecimalsTest, RunningAmountsAgreeWithTheFifteenDigitDecimal) {
  // Sums and differences of cents and 8-place amounts, a few binary steps off
  // their decimal, and values just either side of a cut.
  std::mt19937_64 gen(1214);
  std::uniform_int_distribution<std::int64_t> cents(1, 99999999999);
  for (int i = 0; i < 20000; ++i) {
    const double amount = static_cast<double>(cents(gen)) / 100;
    const double noisy = amount + 0.1 + 0.2 - 0.3;
    for (double x : {amount, noisy, -noisy, std::nextafter(amount, 0.0), std::nextafter(amount, 1e300),
                     amount * 1.0000000000001, amount / 3})
      for (int places : {2, 8, 10})
        ASSERT_EQ(CutDecimals(places, x), CutByFifteenDigits(x, places))
            << std::setprecision(17) << x << " to " << places;
  }
}

TEST(CutDecimalsTest, LargeAmountsHoldingTheirDecimalsAgreeWithTheFifteenDigitDecimal) {
  // Amounts whose scaled value is too large to be settled by its distance
  // from a whole number: balances of tens of millions cut to 8 places, exact
  // or a few binary steps off their decimal, and values either side of the
  // 14- and 15-digit bounds, of a half at the last place kept or at the 15th
  // digit, and of a whole number.
  struct Case {
    const char* name;
    int places;
    double value;
  };
  const Case cases[] = {
      {"ten million with cents", 8, 10030502.28},
      {"less ten million with cents", 8, -10030502.28},
      {"ten million with 6 places", 8, 10030502.123456},
      {"fourteen digits", 8, 123456.12345678},
      {"fifteen digits", 8, 1234567.12345678},
      {"sixteen digits", 8, 12345678.12345678},
      {"fourteen digits of cents", 2, 123456789012.34},
      {"fifteen digits of cents", 2, 1234567890123.45},
      {"a half at the last place", 8, 10030502.123456785},
      {"a half at the fifteenth digit", 8, 10000000.12345675},
      {"less a half at the fifteenth digit", 10, -1000.00000000005},
      {"fifteen digits up to the next decade", 8, 99999999.999999},
      {"a whole number", 8, 1e13},
      {"1e15", 8, 1e15},
      {"1e15 and a half", 2, 1e15 + 0.5},
      {"beyond 1e19 scaled", 8, 2e11 + 0.25},
      {"just below a whole", 8, 99999999.9999999},
      {"within 1e-9 below a whole", 10, 0.9999999999},
      {"tiny", 8, 1e-9},
      {"tiny with 10 places", 10, 3e-10},
      {"shortest of 17 digits", 8, 0.1 + 0.2},
      {"a third of ten million", 8, 10030502.28 / 3},
  };
  for (const Case& c : cases) {
    for (double x : {c.value, std::nextafter(c.value, 0.0), std::nextafter(c.value, 1e300)}) {
      EXPECT_EQ(CutDecimals(c.places, x), CutByFifteenDigits(x, c.places))
          << c.name << ": " << std::setprecision(17) << x << " to " << c.places;
    }
  }
  std::mt19937_64 gen(20261214);
  std::uniform_int_distribution<std::int64_t> units(1, 99999999999999);
  std::uniform_int_distribution<int> shift(0, 8);
  for (int i = 0; i < 20000; ++i) {
    // A whole number of units of 10^-k with up to 14 digits: money and 8-place amounts.
    const int k = shift(gen);
    const double amount = static_cast<double>(units(gen)) / std::pow(10.0, k);
    for (double x : {amount, -amount, std::nextafter(amount, 0.0), std::nextafter(amount, 1e300),
                     amount + 0.1 + 0.2 - 0.3, amount / 3, -amount * 1.0000001})
      for (int places : {2, 8, 10})
        ASSERT_EQ(CutDecimals(places, x), CutByFifteenDigits(x, places))
            << std::setprecision(17) << x << " to " << places;
  }
}

TEST(CutDecimalsTest, NothingLeftIsPositiveZeroAndNonFiniteIsUnchanged) {
  const double r = CutDecimals(2, -0.001);
  EXPECT_EQ(r, 0.0);
  EXPECT_FALSE(std::signbit(r));
  EXPECT_TRUE(std::isnan(CutDecimals(2, std::nan(""))));
  EXPECT_EQ(CutDecimals(2, -std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
}

TEST(CutQuotientTest, DailyRates) {
  struct Case {
    double divisor;
    double dividend;
    double expected;
  };
  const Case cases[] = {
      {365, 0.05, 0.0001369863},
      {365.25, 0.05, 0.0001368925},
      {360, 0.1, 0.0002777777},
      {366, 0.0, 0.0},
      {0, 5.0, 0.0},         // no divisor: no rate rather than an infinity
      {0, 0.0, 0.0},         // nor a NaN
      {1e-320, 1e300, 0.0},  // a quotient beyond the doubles
  };
  for (const auto& c : cases)
    EXPECT_EQ(CutQuotient(c.divisor, c.dividend), c.expected) << c.dividend << "/" << c.divisor;
}

TEST(PercentTextTest, CutsToEightDecimals) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0525, "0.0525%"}, {0.123456789, "0.12345678%"}, {5.0, "5%"}, {0.1, "0.1%"}, {0.0, "0%"}};
  for (const auto& c : cases) EXPECT_EQ(PercentText(c.value), c.expected) << c.value;
}

// ---- Money texts ----

TEST(FormatMoneyTest, NegativePatterns) {
  const char* expected[] = {
      "($1,234.50)", "-$1,234.50", "$-1,234.50",  "$1,234.50-",  "(1,234.50$)", "-1,234.50$",
      "1,234.50-$",  "1,234.50$-", "-1,234.50$",  "-$1,234.50",  "1,234.50$-",  "$1,234.50-",
      "$-1,234.50",  "1,234.50-$", "($1,234.50)", "(1,234.50$)",
  };
  for (int pattern = 0; pattern < 16; ++pattern) {
    IntlSettings().NegCurrFormat = static_cast<uint8_t>(pattern);
    EXPECT_EQ(FormatMoney(-1234.5), expected[pattern]) << "pattern " << pattern;
  }
  for (int pattern : {16, 255}) {
    IntlSettings().NegCurrFormat = static_cast<uint8_t>(pattern);
    EXPECT_EQ(FormatMoney(-1234.5), "($1,234.50)") << "pattern " << pattern;
  }
}

TEST(FormatMoneyTest, SymbolPositions) {
  struct Case {
    uint8_t position;
    const char* expected;
  };
  const Case cases[] = {
      {0, "$1,234.50"}, {1, "1,234.50$"}, {2, "$1,234.50"}, {3, "1,234.50$"}, {4, "$1,234.50"}};
  for (const auto& c : cases) {
    IntlSettings().CurrencyFormat = c.position;
    EXPECT_EQ(FormatMoney(1234.5), c.expected) << int(c.position);
  }
}

TEST(FormatMoneyTest, Amounts) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0, "$0.00"},         {1.005, "$1.00"},   // stored just below the half
      {1.125, "$1.13"},       {-0.004, "$0.00"},  // rounds to nothing: not negative
      {-0.005, "-$0.01"},     {1234567.891, "$1,234,567.89"},
      {999.995, "$1,000.00"}, {12.3, "$12.30"},
      {std::nan(""), "$0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.value), c.expected) << c.value;
}

TEST(FormatMoneyTest, FollowsTheLocale) {
  UseGermanLocale();
  EXPECT_EQ(FormatMoney(-1234.5), "-1.234,50\xE2\x82\xAC");
  EXPECT_EQ(FormatMoney(1234.5), "1.234,50\xE2\x82\xAC");
  IntlSettings().CurrDigits = 0;
  EXPECT_EQ(FormatMoney(1234.5), "1.235\xE2\x82\xAC");
}

TEST(FormatMoneyTest, LongTextsAreCutTo255Characters) {
  IntlSettings().CurrDigits = 2;
  const std::string text = FormatMoney(1e300);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 5), "$1,00");
}

// ---- Exactness of the cut and money routines ----
// The routines work on integers where the value allows and go through the
// digits only where it does not. Here they are held against the definition
// worked out on decimal text, step by step as the routines are specified:
// the value at 15 significant digits (or the whole number a positive value
// lies within 1e-9 below), digits dropped, read back; the money amount from
// the value written with 17 decimals, rounded half away from zero.

struct TextDecimal {
  bool neg = false;
  std::string digits;  // no leading zeros
  int point = 0;       // digits before the decimal point
};

TextDecimal FromText(const char* first, const char* last) {
  TextDecimal d;
  if (first < last && *first == '-') {
    d.neg = true;
    ++first;
  }
  int before = 0;
  bool seenPoint = false;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    d.digits.push_back(*p);
    if (!seenPoint) ++before;
  }
  int exp = 0;
  if (p < last) std::from_chars(p + 1 + (p[1] == '+'), last, exp);
  d.point = before + exp;
  while (!d.digits.empty() && d.digits.front() == '0') {
    d.digits.erase(0, 1);
    --d.point;
  }
  if (d.digits.empty()) d.neg = false;
  return d;
}

double ReadBack(const TextDecimal& d) {
  if (d.digits.empty()) return 0.0;
  const std::string text = (d.neg ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

TextDecimal CutBaseByText(double v) {
  char buf[64];
  const double whole = std::trunc(v);
  if (1.0 - (v - whole) <= 1e-9) {
    const auto r = std::to_chars(buf, buf + sizeof buf, whole + 1.0, std::chars_format::scientific);
    return FromText(buf, r.ptr);
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return FromText(buf, r.ptr);
}

double CutByText(int places, double v) {
  TextDecimal d = CutBaseByText(v);
  const long keep = static_cast<long>(d.point) + places;
  if (keep <= 0) return 0.0;
  if (keep < static_cast<long>(d.digits.size())) d.digits.resize(static_cast<std::size_t>(keep));
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return 0.0;
  return ReadBack(d);
}

double RoundByText(int places, double v) {
  if (v == 0.0) return v;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 17);
  TextDecimal d = FromText(buf, r.ptr);
  const long keep = static_cast<long>(d.point) + places;
  if (keep < 0) return 0.0;
  if (keep >= static_cast<long>(d.digits.size())) return ReadBack(d);
  const char next = d.digits[static_cast<std::size_t>(keep)];
  d.digits.resize(static_cast<std::size_t>(keep));
  if (next >= '5') {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i > 0) {
      ++d.digits[i - 1];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return 0.0;
  return ReadBack(d);
}

// The cut display text of the definition, with "." as the separator.
std::string CutTextByText(int places, double v) {
  const TextDecimal d = CutBaseByText(v);
  std::string whole, frac;
  for (int i = 0; i < std::max(d.point, 1); ++i)
    whole.push_back(
        i < d.point && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
  for (int i = d.point; i < static_cast<int>(d.digits.size()); ++i)
    frac.push_back(i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)]);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  frac = frac.substr(0, static_cast<std::size_t>(std::abs(places)));
  if (places < 0) {
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  }
  std::string text = whole + (frac.empty() ? "" : "." + frac);
  if (d.neg && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  return text;
}

// The money text of the definition for the Australian settings.
std::string MoneyByText(double v) {
  const double rounded = RoundByText(2, v);
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(rounded), std::chars_format::fixed, 2);
  std::string digits(buf, r.ptr);
  const std::size_t dot = digits.find('.');
  std::string grouped;
  for (std::size_t i = 0; i < dot; ++i) {
    if (i > 0 && (dot - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return (rounded < 0 ? "-$" : "$") + grouped + digits.substr(dot);
}

struct AwkwardValue {
  const char* name;
  double value;
};

const std::vector<AwkwardValue>& AwkwardValues() {
  static const std::vector<AwkwardValue> values = {
      {"zero", 0.0},
      {"negative zero", -0.0},
      {"half a cent", 0.005},
      {"less half a cent", -0.005},
      {"two and a half", 2.5},
      {"half cent below", 2.675},
      {"one oh oh five", 1.005},
      {"less one oh oh five", -1.005},
      {"a tenth", 0.1},
      {"a tenth and two", 0.1 + 0.2},
      {"noise below a whole", 56.99999999999999},
      {"within 1e-9 below", 2.9999999999},
      {"less within 1e-9", -2.9999999999},
      {"cut to 15 digits", 1234.5678999999999},
      {"99.9999999995", 99.9999999995},
      {"less 99.9999999995", -99.9999999995},
      {"daily rate", 0.0725 / 365},
      {"daily rate leap", 0.0525 / 366},
      {"cents", 540236.65},
      {"cents less", -392057.36},
      {"tail on a half", 0.30000000000000004},
      {"two to -18", 3.814697265625e-06},
      {"tiny", 1e-12},
      {"denormal", 4.9e-324},
      {"large", 123456789012.345},
      {"near 2^53", 9007199254740991.0},
      {"above 1e15", 1.234567890123456e15},
      {"huge", 1e200},
      {"less huge", -3.5e250},
  };
  return values;
}

TEST(NumbersExactnessTest, AwkwardValuesMatchTheTextDefinition) {
  for (const AwkwardValue& c : AwkwardValues()) {
    SCOPED_TRACE(c.name);
    for (int places : {1, 2, 4, 8, 10}) {
      SCOPED_TRACE(places);
      EXPECT_EQ(CutDecimals(places, c.value), CutByText(places, c.value));
      EXPECT_EQ(RoundToPlaces(c.value, places), RoundByText(places, c.value));
      EXPECT_EQ(FloatToStrCut(places, c.value), CutTextByText(places, c.value));
      EXPECT_EQ(FloatToStrCut(-places, c.value), CutTextByText(-places, c.value));
    }
    if (std::fabs(c.value) < 1e100) {
      EXPECT_EQ(FormatMoney(c.value), MoneyByText(c.value));
    }
    EXPECT_FALSE(std::signbit(CutDecimals(2, c.value)) && CutDecimals(2, c.value) == 0.0)
        << "a cut to nothing is positive zero";
  }
}

TEST(NumbersExactnessTest, ManyValuesMatchTheTextDefinition) {
  // Cent amounts, amounts with 8 decimals, quotients of them (daily rates and
  // their multiples) and powers of two with a tie at the 17th decimal: the
  // kinds of value the engine makes, a few thousand of each.
  std::mt19937_64 rng(20241214);
  std::uniform_real_distribution<double> amount(-2e6, 2e6);
  for (int i = 0; i < 20000; ++i) {
    double v = amount(rng);
    switch (i % 5) {
      case 1:
        v = std::round(v * 100) / 100;
        break;
      case 2:
        v = std::round(v * 1e8) / 1e8;
        break;
      case 3:
        v = v / (i % 2 ? 365 : 366);
        break;
      case 4:
        v = std::ldexp(static_cast<double>(i % 97) - 48, i % 80 - 60);
        break;
      default:
        break;
    }
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << v);
    ASSERT_EQ(CutDecimals(2, v), CutByText(2, v));
    ASSERT_EQ(CutDecimals(8, v), CutByText(8, v));
    ASSERT_EQ(CutQuotient(365, v), CutByText(10, v / 365));
    ASSERT_EQ(RoundToPlaces(v, 2), RoundByText(2, v));
    ASSERT_EQ(FormatMoney(v), MoneyByText(v));
    ASSERT_EQ(FloatToStrCut(-4, v), CutTextByText(-4, v));
  }
}

TEST(MoneyFitsTest, AmountsTheMoneyTextCanShowWhole) {
  struct Case {
    const char* name;
    double value;
    bool fits;
  };
  const Case cases[] = {
      {"zero", 0, true},
      {"an amount", -1234.56, true},
      {"1e100", 1e100, true},
      {"1e180", 1e180, true},
      {"1e200", 1e200, false},
      {"largest double", std::numeric_limits<double>::max(), false},
      {"infinity", std::numeric_limits<double>::infinity(), false},
      {"less infinity", -std::numeric_limits<double>::infinity(), false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MoneyFits(c.value), c.fits);
    // What fits is shown whole: the text still ends in the cents.
    if (c.fits) {
      const std::string text = FormatMoney(c.value);
      EXPECT_EQ(text.substr(text.size() - 3, 1), ".");
    }
  }
}

}  // namespace
}  // namespace zqt
