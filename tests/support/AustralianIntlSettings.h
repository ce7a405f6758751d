// The international settings every test runs with unless it tests others: the
// Australian values, given to IntlSettings as a fixed source of named texts in
// place of the locale reader the program installs. "$", ".", ",", list ",",
// negative pattern 1 (-$1.1), 2 currency decimals, symbol first, 2 number
// decimals, "/", country 61, short date format "dd/mm/yyyy".
#pragma once

#include "common/dates/IntlSettings.h"

namespace zqt::test {

// The named texts of the Australian settings.
TIntlSource AustralianIntlSource();

// Makes the Australian source the source of IntlSettings and starts the module
// afresh. The test environment calls it before every test.
void InstallAustralianIntlSettings();

}  // namespace zqt::test
