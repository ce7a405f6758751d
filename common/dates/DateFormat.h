// The program's date format notation, as its settings store it ("dd/mm/yyyy"),
// and the one formatter and parser of it. Letters are read without regard to
// case: "d" day, "dd" day at two digits, "ddd" short and "dddd" long day name;
// "m", "mm" month, "mmm" short and "mmmm" long month name; "yy" two-digit year,
// "yyy"/"yyyy" four-digit year; "h", "hh" hour; "n", "nn" minutes; "s", "ss"
// seconds; "z", "zzz" milliseconds; "am/pm" a 12-hour clock. "/" stands for the
// locale's date separator and ":" for ":"; text in single or double quotes is
// written as it stands; any other character is written as it stands. Names are
// English, the program's language. The Qt notation of the same formats comes
// from common/ui/adapters/QtDateFormat.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// One piece of a format in this notation, as the formatter reads it.
struct DateFormatPart {
  enum class Kind {
    Quoted,     // text in single or double quotes (an unclosed quote runs to the end)
    AmPm,       // "am/pm": the 12-hour clock, written "am"/"pm"
    AP,         // "a/p": the 12-hour clock, written "a"/"p"
    Letters,    // a run of one of the letters d, m, y, h, n, s, z
    Separator,  // "/", the date separator
    Other,      // any other character, a whole UTF-8 sequence
  };
  Kind kind = Kind::Other;
  std::string_view text;    // the piece as it stands in the format, quotes included
  std::string_view quoted;  // Quoted: the text between the quotes
  char letter = 0;          // Letters: the letter in lower case
  std::size_t count = 0;    // Letters: how many in a row, in either case
  bool upper = false;       // AmPm, AP: written with a capital "A"
};

// The pieces of `format`, in order; their texts together are the format.
std::vector<DateFormatPart> SplitDateFormat(std::string_view format);

// The date (with its time of day) in `format`; `dateSeparator` replaces "/".
// Empty when the date cannot be decoded (outside years 1-9999, not a number).
std::string FormatDateText(std::string_view format, double date, std::string_view dateSeparator);
// The same with the format already split, for callers that write many dates
// in one format.
std::string FormatDateParts(const std::vector<DateFormatPart>& parts, double date,
                            std::string_view dateSeparator);
// FormatDateParts appended to `out` (nothing for a date that cannot be decoded).
void AppendDateParts(std::string& out, const std::vector<DateFormatPart>& parts, double date,
                     std::string_view dateSeparator);

// Reads `text` as a date in the day, month and year order of `format`, the
// parts separated by `dateSeparator`; blanks around the text are allowed. The
// day and month take one or two digits, the year one to four; a year of one or
// two digits falls in the fifty years either side of `today`'s year; without
// a year part the year of `today` is taken. False (and `date` untouched) when
// the text does not make a real date.
bool ParseDateText(std::string_view format, std::string_view text, std::string_view dateSeparator,
                   double today, double& date);

}  // namespace zqt
