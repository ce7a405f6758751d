// The text form from which the maker's tool (tools/make_rates_data) builds a
// rates-data file: a small, line-based description of the file's record, its
// rate series and their rates. Blank lines and lines starting with '#' are
// ignored; blanks around names and values are trimmed.
//
//   [file]                      the sysh record, "key = value" lines:
//   name = Sample rates         data-set name (at most 40 characters)
//   number = 1                  data-set number
//   version = 2026-06-30 09:00  stamp: "yyyy-mm-dd[ hh:nn[:ss]]" or a day number
//   build = 17                  build number
//   packages = AU,US            package codes (stored upper-cased)
//
//   [series]                    the "Dat" table: a header line naming its
//   Ukey | Pac | Pub | ...      fields (from RatesDatFieldDefs), separated by
//   1 | AU | 1 | ...            '|', then one line per series
//
//   [rates]                     the "Rat" table, likewise
//   Master | DFrom | Percent | Comment
//   1 | 2024-01-01 | 4.35 | Cash rate target
//
// Values: integers and floats in C notation with '.' (whatever the locale),
// Booleans 1/0, yes/no or true/false, dates "yyyy-mm-dd", texts as they stand
// (they cannot hold '|'); an empty value leaves the field unset.
#pragma once

#include <string>
#include <string_view>

#include "calc/ratesdata/RatesDataFile.h"

namespace zqt {

// Fills `sysh` and `body` (its tables shaped anew) from the text. An error
// text naming the line ("line 12: ...") when the text does not read; empty
// when all is well.
std::string ParseRatesDataSource(std::string_view text, RatesDataSysh& sysh, RatesDataBody& body);

}  // namespace zqt
