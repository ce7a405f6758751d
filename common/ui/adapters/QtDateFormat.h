// Translation of the program's stored date notation and edit masks into Qt's,
// for date widgets and masked line edits. The stored notation is that of
// common/dates/DateFormat.h ("dd/mm/yyyy": "m" month, "n" minutes, "/" the locale's
// date separator); the result is a QDateTime format in which the same parts
// appear ("dd/MM/yyyy"). Edit masks come in the earlier platform's form
// ("!99/99/0000;1;_": "0" a required digit, "9" an optional one, then whether
// literals are kept and the blank character) and leave as a QLineEdit input
// mask ("00/00/9999;_"), where the meaning of "0" and "9" is the other way round.
#pragma once

#include <QString>
#include <string_view>

namespace zqt {

// The Qt date/time format of a stored-notation format; "/" becomes
// `dateSeparator` (the locale's date separator of IntlSettings when omitted).
QString ToQtDateFormat(std::string_view format, const QString& dateSeparator);
QString ToQtDateFormat(std::string_view format);

// The QLineEdit input mask of an edit mask; "/" becomes `dateSeparator`.
QString ToQtInputMask(std::string_view editMask, const QString& dateSeparator);
QString ToQtInputMask(std::string_view editMask);

}  // namespace zqt
