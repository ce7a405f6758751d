#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <chrono>
#include <string>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "common/ui/adapters/LocaleReader.h"
#include "support/TestDates.h"

namespace zqt {
namespace {

using test::D;

void UseLocale(const QLocale& locale) {
  SetIntlSourceProvider([locale] { return IntlSourceFromLocale(locale); });
  StartIntlSettings();
}

struct LocaleCase {
  QLocale::Language language;
  QLocale::Territory territory;
  const char* currency;
  const char* decimal;
  const char* thousand;
  const char* list;
  const char* currDigits;
  const char* position;
  const char* negative;
  const char* dateSep;
  const char* shortDate;
  const char* country;
};

TEST(LocaleReaderTest, ReadsTheLocaleValues) {
  const LocaleCase cases[] = {
      {QLocale::English, QLocale::Australia, "$", ".", ",", ",", "2", "0", "1", "/", "d/m/yy", "61"},
      {QLocale::English, QLocale::UnitedKingdom, "\xC2\xA3", ".", ",", ",", "2", "0", "1", "/", "dd/mm/yyyy",
       "44"},
      {QLocale::German, QLocale::Germany, "\xE2\x82\xAC", ",", ".", ";", "2", "3", "8", ".", "dd/mm/yy",
       "49"},
      {QLocale::French, QLocale::France, "\xE2\x82\xAC", ",", "\xE2\x80\xAF", ";", "2", "3", "8", "/",
       "dd/mm/yyyy", "33"},
      {QLocale::Dutch, QLocale::Netherlands, "\xE2\x82\xAC", ",", ".", ";", "2", "2", "9", "-", "dd/mm/yyyy",
       "31"},
      {QLocale::Japanese, QLocale::Japan, "\xEF\xBF\xA5", ".", ",", ",", "0", "0", "1", "/", "yyyy/mm/dd",
       "81"},
      // The C locale reads as United States English.
      {QLocale::C, QLocale::AnyTerritory, "$", ".", ",", ",", "2", "0", "1", "/", "m/d/yy", "1"},
  };
  for (const auto& c : cases) {
    const QLocale locale(c.language, c.territory);
    SCOPED_TRACE(locale.name().toStdString());
    TIntlSource src = IntlSourceFromLocale(locale);
    EXPECT_EQ(src["sCurrency"], c.currency);
    EXPECT_EQ(src["sDecimal"], c.decimal);
    EXPECT_EQ(src["sThousand"], c.thousand);
    EXPECT_EQ(src["sList"], c.list);
    EXPECT_EQ(src["iCurrDigits"], c.currDigits);
    EXPECT_EQ(src["iCurrency"], c.position);
    EXPECT_EQ(src["iNegCurr"], c.negative);
    EXPECT_EQ(src["iDigits"], "2");
    EXPECT_EQ(src["sDate"], c.dateSep);
    EXPECT_EQ(src["sShortDate"], c.shortDate);
    EXPECT_EQ(src["iCountry"], c.country);
  }
}

// Qt's own currency text without the blanks that money texts drop.
std::string QtMoneyWithoutBlanks(const QLocale& locale, double value) {
  QString text = locale.toCurrencyString(value);
  text.remove(QChar(' '));
  text.remove(QChar(0x00A0));
  return text.toStdString();
}

TEST(LocaleReaderTest, MoneyTextsMatchTheLocale) {
  const QLocale locales[] = {
      QLocale(QLocale::English, QLocale::Australia), QLocale(QLocale::German, QLocale::Germany),
      QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Dutch, QLocale::Netherlands),
      QLocale(QLocale::Japanese, QLocale::Japan)};
  for (const auto& locale : locales) {
    UseLocale(locale);
    for (double v : {1234.5, 0.99, 1000000.0, 12.0}) {
      EXPECT_EQ(FormatMoney(v), QtMoneyWithoutBlanks(locale, v)) << locale.name().toStdString() << " " << v;
    }
  }
  // Where the locale writes negative amounts with a minus sign, so do we.
  const QLocale german(QLocale::German, QLocale::Germany);
  UseLocale(german);
  EXPECT_EQ(FormatMoney(-1234.5), QtMoneyWithoutBlanks(german, -1234.5));
}

TEST(LocaleReaderTest, ShortDatesMatchTheLocale) {
  const QLocale locales[] = {
      QLocale(QLocale::English, QLocale::Australia), QLocale(QLocale::English, QLocale::UnitedStates),
      QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Dutch, QLocale::Netherlands),
      QLocale(QLocale::Japanese, QLocale::Japan)};
  const QDate dates[] = {QDate(2024, 3, 5), QDate(1999, 12, 31)};
  for (const auto& locale : locales) {
    UseLocale(locale);
    for (const QDate& q : dates) {
      const double d = D(q.year(), q.month(), q.day());
      EXPECT_EQ(FormatDateText(ShortDateFormat(), d, IntlSettings().DateSeparator),
                locale.toString(q, QLocale::ShortFormat).toStdString())
          << locale.name().toStdString();
    }
  }
}

TEST(LocaleReaderTest, DisplayFormatsOfLocales) {
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* display;
  };
  const Case cases[] = {{QLocale::English, QLocale::Australia, "dd/mm/yyyy"},
                        {QLocale::English, QLocale::UnitedStates, "mm/dd/yyyy"},
                        {QLocale::German, QLocale::Germany, "dd/mm/yyyy"},
                        {QLocale::Japanese, QLocale::Japan, "yyyy/mm/dd"}};
  for (const auto& c : cases) {
    UseLocale(QLocale(c.language, c.territory));
    EXPECT_EQ(DisplayDateFormat(), c.display);
  }
}

TEST(LocaleReaderTest, DiallingCodes) {
  struct Case {
    QLocale::Territory territory;
    int32_t code;
  };
  const Case cases[] = {{QLocale::Australia, 61},  {QLocale::Canada, 2},       {QLocale::UnitedKingdom, 44},
                        {QLocale::NewZealand, 64}, {QLocale::SouthAfrica, 27}, {QLocale::UnitedStates, 1},
                        {QLocale::Antarctica, 0},  {QLocale::AnyTerritory, 0}};
  for (const auto& c : cases) EXPECT_EQ(DiallingCodeOf(c.territory), c.code) << c.territory;
}

TEST(LocaleReaderTest, StoredDateFormatFromQt) {
  struct Case {
    const char* qt;
    const char* separator;
    const char* stored;
  };
  const Case cases[] = {
      {"d/M/yy", "/", "d/m/yy"},
      {"dd.MM.yyyy", ".", "dd/mm/yyyy"},
      {"yyyy-MM-dd", "-", "yyyy/mm/dd"},
      {"d MMM yyyy", " ", "d/mmm/yyyy"},
      {"dd/MM/yyyy 'y'", "/", "dd/mm/yyyy \"y\""},
      {"HH:mm", "/", "hh:nn"},
      {"d/M/yy", "", "d'/'m'/'yy"},
      {"dd.MM.yy t", ".", "dd/mm/yy 't'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredDateFormatFromQt(QString::fromUtf8(c.qt), QString::fromUtf8(c.separator)), c.stored)
        << c.qt;
  }
}

TEST(LocaleReaderTest, ProgramShortDateFromQt) {
  struct Case {
    const char* qt;
    const char* separator;
    const char* format;
  };
  const Case cases[] = {
      {"d/M/yy", "/", "d/m/yy"},
      {"dd.MM.yyyy", ".", "dd/mm/yyyy"},
      {"d. M. yyyy", ".", "d/m/yyyy"},            // a blank after the separator
      {"yyyy. MM. dd.", ".", "yyyy/mm/dd"},       // and a trailing one
      {"d.M.yy.", ".", "d/m/yy"},                 // a trailing separator
      {"d\u200F/M\u200F/yyyy", "/", "d/m/yyyy"},  // direction marks
      {"\u200Fd\u200F/\u200FM\u200F/yyyy", "/", "d/m/yyyy"},
      {"d.MM.yy '\u0433'.", ".", "d/mm/yy"},  // a quoted word
      {"yyyy-MM-dd", "-", "yyyy/mm/dd"},
      {"d MMM yyyy", " ", "d/mm/yyyy"},  // a month name, blanks only
      {"EEE, d/M/y", "/", "d/m/yyyy"},
      {"dddd d/M/yyyy", "/", "d/m/yyyy"},             // the day's name is dropped
      {"yyyy\u5E74M\u6708d\u65E5", "/", "yyyy/m/d"},  // words between the fields
      {"HH:mm", "/", "dd/mm/yyyy"},                   // no date fields at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qt);
    const TProgramShortDate d = ProgramShortDateFromQt(QString::fromUtf8(c.qt));
    EXPECT_EQ(d.Separator, c.separator);
    EXPECT_EQ(d.Format, c.format);
  }
}

// Every date the program writes in a locale reads back in it, in every locale
// Qt offers: with the year as the short format has it for dates near today,
// and with four digits for any date.
TEST(LocaleReaderTest, DatesReadBackInEveryLocale) {
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(locales.size(), 300);
  const double near[] = {D(2024, 3, 5), D(2000, 12, 31), D(2031, 1, 9)};
  const double any[] = {D(1900, 1, 1), D(1999, 10, 23), D(2024, 2, 29), D(9999, 12, 31)};
  int failing = 0;
  for (const QLocale& locale : locales) {
    UseLocale(locale);
    const std::string name =
        locale.name().toStdString() + " (" + locale.dateFormat(QLocale::ShortFormat).toStdString() + ")";
    EXPECT_EQ(IntlSettings().DateSeparator.empty(), false) << name;
    for (double d : near) {
      const std::string text = DateStr(d);
      if (SafeStrToDate(text) != d && ++failing <= 20) ADD_FAILURE() << name << ": \"" << text << "\"";
    }
    for (double d : any) {
      const std::string text = DateStrCentury(d);
      if (SafeStrToDate(text) != d && ++failing <= 20) ADD_FAILURE() << name << ": \"" << text << "\"";
    }
  }
  EXPECT_EQ(failing, 0);
}

TEST(LocaleReaderTest, InstallReadsTheSystemLocale) {
  InstallLocaleReader();
  TIntlSettings expected;
  ReadIntlSettings(expected, IntlSourceFromLocale(QLocale::system()));
  const TIntlSettings& s = IntlSettings();
  EXPECT_EQ(s.CurrencySymbol, expected.CurrencySymbol);
  EXPECT_EQ(s.DecimalSeparator, expected.DecimalSeparator);
  EXPECT_EQ(s.NegCurrFormat, expected.NegCurrFormat);
  EXPECT_EQ(s.Country, expected.Country);
  EXPECT_EQ(ShortDateFormat(), IntlSourceFromLocale(QLocale::system())["sShortDate"]);
}

}  // namespace
}  // namespace zqt
