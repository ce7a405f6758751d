// The locale reader: where the program's international values come from on
// this platform. It turns a QLocale into the named texts that IntlSettings
// reads ("sCurrency", "sDecimal", "iNegCurr", "sShortDate", ...), in the form
// the earlier platform kept them, and installs itself as IntlSettings' source
// so that every later read (a changed date format falls back to the system's)
// asks the user's locale afresh. Qt has no list separator, number decimals or
// dialling code: the list separator is ";" where the decimal separator is ","
// and "," elsewhere, numbers get 2 decimals, and the dialling code comes from a
// table of territories (0 for one not in it). Negative amounts take the
// locale's ordinary form with a minus sign where Qt offers only the accounting
// form in parentheses. The "C" locale reads as United States English.
#pragma once

#include <QLocale>

#include "common/dates/IntlSettings.h"

namespace zqt {

// The named texts of a locale.
TIntlSource IntlSourceFromLocale(const QLocale& locale);

// The international dialling code of a territory, 0 when not known.
int32_t DiallingCodeOf(QLocale::Territory territory);

// Translates a Qt date format ("d/M/yy") into the stored notation ("d/m/yy"),
// with the locale's date separator written as "/".
std::string StoredDateFormatFromQt(const QString& qtFormat, const QString& dateSeparator);

// A locale's short date format in the program's notation.
struct TProgramShortDate {
  std::string Separator;  // "sDate": one character
  std::string Format;     // "sShortDate": day, month and year, "/" for the separator
};

// Takes a Qt short date format down to what the program writes and reads
// back: the day, month and year fields in the locale's order and widths (a
// month name becomes digits), separated by the first mark between the first
// two fields. Quoted text, direction marks, blanks around the separator and
// trailing marks are dropped; fields with only blanks between them are
// separated by a blank. A format without all three fields gives "dd/mm/yyyy".
// "d. M. yyyy" -> ".", "d/m/yyyy"; "yyyy. MM. dd." -> ".", "yyyy/mm/dd".
TProgramShortDate ProgramShortDateFromQt(const QString& qtFormat);

// Makes the system locale (QLocale::system(), read at each call) the source of
// IntlSettings and starts the module. Called once at start-up after the
// QApplication exists.
void InstallLocaleReader();

}  // namespace zqt
