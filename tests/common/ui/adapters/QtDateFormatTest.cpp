#include <gtest/gtest.h>

#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <chrono>

#include "common/dates/DateFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/adapters/QtDateFormat.h"

namespace zqt {
namespace {

TEST(QtDateFormatTest, TranslatesTheStoredNotation) {
  struct Case {
    const char* stored;
    const char* separator;
    const char* qt;
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "/", "dd/MM/yyyy"},
      {"dd/mm/yyyy", ".", "dd.MM.yyyy"},
      {"d/m/yy", "/", "d/M/yy"},
      {"DD/MM/YYYY", "/", "dd/MM/yyyy"},
      {"ddd dd/mm/yyyy", "/", "ddd dd/MM/yyyy"},
      {"dddd d mmmm yyyy", "/", "dddd d MMMM yyyy"},
      {"hh:nn:ss", "/", "hh:mm:ss"},
      {"h:nn am/pm", "/", "h:mm ap"},
      {"'at' hh", "/", "'at' hh"},
      {"\"o'clock\" h", "/", "'o''clock' h"},
      {"yyyy-mm-dd", "/", "yyyy-MM-dd"},
      {"dd/mm/yyyy", "x", "dd'x'MM'x'yyyy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToQtDateFormat(c.stored, QString::fromUtf8(c.separator)).toStdString(), c.qt) << c.stored;
  }
}

TEST(QtDateFormatTest, TakesTheLocaleSeparatorByDefault) {
  IntlSettings().DateSeparator = "-";
  EXPECT_EQ(ToQtDateFormat("dd/mm/yyyy").toStdString(), "dd-MM-yyyy");
  EXPECT_EQ(ToQtInputMask(intl::DateEditMask).toStdString(), "00-00-9999;_");
}

TEST(QtDateFormatTest, QtShowsWhatOurFormatterWrites) {
  const QDateTime when(QDate(2024, 3, 5), QTime(13, 7, 9, 42));
  using namespace std::chrono;
  const double serial = static_cast<double>(sys_days{year{2024} / 3 / 5}.time_since_epoch().count() + 25569) +
                        (13 * 3600 + 7 * 60 + 9.042) / 86400.0;
  const char* formats[] = {"dd/mm/yyyy", "d/m/yy",  "dddd d mmmm yyyy", "ddd dd mmm yyyy", "hh:nn:ss",
                           "h:nn am/pm", "'Day' d", "yyyymmdd",         "ss.zzz",          "DD-MMM-YYYY"};
  const QLocale english(QLocale::English, QLocale::Australia);
  for (const char* f : formats) {
    EXPECT_EQ(english.toString(when, ToQtDateFormat(f, QStringLiteral("-"))).toStdString(),
              FormatDateText(f, serial, "-"))
        << f;
  }
}

TEST(QtDateFormatTest, TranslatesEditMasks) {
  struct Case {
    const char* mask;
    const char* separator;
    const char* qt;
  };
  const Case cases[] = {
      {"!99/99/0000;1;_", "/", "00/00/9999;_"},
      {"!90/90/0000;1;_", "/", "09/09/9999;_"},
      {"!99/99/0000;1;_", ".", "00.00.9999;_"},
      {"99:99;1;*", "/", "00:00;*"},
      {">LL<ll<>cC", "/", ">AA<aa!xX;_"},
      {"\\A0#", "/", "\\A9#;_"},
      {"aA_", "/", "nN ;_"},
      {"00/00", "n", "99\\n99;_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToQtInputMask(c.mask, QString::fromUtf8(c.separator)).toStdString(), c.qt) << c.mask;
  }
}

TEST(QtDateFormatTest, DateEditMaskWorksInALineEdit) {
  QLineEdit edit;
  edit.setInputMask(ToQtInputMask(intl::DateEditMask, QStringLiteral("/")));
  EXPECT_FALSE(edit.hasAcceptableInput());  // the year is required
  edit.setText(QStringLiteral("05/03/2024"));
  EXPECT_EQ(edit.text().toStdString(), "05/03/2024");
  EXPECT_TRUE(edit.hasAcceptableInput());
  edit.setText(QStringLiteral("5/3/2024"));
  EXPECT_TRUE(edit.hasAcceptableInput());  // day and month digits are optional
}

}  // namespace
}  // namespace zqt
