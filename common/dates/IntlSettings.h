// The user's international settings: currency symbol, separators, currency
// patterns and decimals, date separator and country code, read once at start-up
// from the system's locale and kept in one program-wide record. Beside it the
// program's date formats: the short date format that date texts are written and
// read in, the widened display format derived from it, and the fixed date entry
// mask. Date formats use the program's stored notation ("dd/mm/yyyy": "d" day,
// "m" month, "y" year, "n" minutes, "/" the date separator), letters without
// regard to case. The values come from a source of named texts in the form the
// earlier platform kept them ("sCurrency", "iNegCurr", ...): the Qt layer
// (common/ui/adapters/LocaleReader.h) supplies that source at start-up, tests supply a
// fixed one the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zqt {

// The international values. Separators hold one character (UTF-8), or nothing
// when the locale gave none.
struct TIntlSettings {
  std::string CurrencySymbol;     // "sCurrency", at most 5 characters
  std::string DecimalSeparator;   // "sDecimal"
  std::string ThousandSeparator;  // "sThousand"
  std::string ListSeparator;      // "sList"; the reports' CSV writer uses it
  uint8_t NegCurrFormat = 0;      // "iNegCurr", 0-15 (see FormatMoney)
  uint8_t CurrDigits = 0;         // "iCurrDigits": decimals of every money text
  uint8_t CurrencyFormat = 0;     // "iCurrency", 0-3: symbol position of positive amounts
  uint8_t Digits = 0;             // "iDigits": number decimals
  std::string DateSeparator;      // "sDate"
  int32_t Country = 0;            // "iCountry": international dialling code (61 Australia)
};

// Named texts as the locale reader delivers them. Keys: "sCurrency", "sDecimal",
// "sThousand", "sList", "iNegCurr", "iCurrDigits", "iCurrency", "iDigits",
// "sDate", "iCountry" and "sShortDate" (the short date format in the stored
// notation). A missing key reads as an empty text.
using TIntlSource = std::map<std::string, std::string, std::less<>>;

// The program-wide record.
TIntlSettings& IntlSettings();

// Installs the routine that reads the system's values (the Qt locale reader at
// start-up, a fixed source in tests). Without one the source is empty.
void SetIntlSourceProvider(std::function<TIntlSource()> provider);
// The system's values as the provider reads them now.
TIntlSource ReadIntlSource();

// Reads an integer setting: lower-cased and trimmed; "$" starts a hexadecimal
// number (only 0-9 and a-f may follow); otherwise leading blanks and zeros are
// dropped and the rest must be an optional "-" and digits. Anything else, and a
// value beyond 64 bits, is 0.
int64_t IntlTextToInt(std::string_view text);

// Fills a record from the source (text values cut as the record says: the
// symbol to 5 characters, separators to their first character; numbers read by
// IntlTextToInt and kept in the field's width).
void ReadIntlSettings(TIntlSettings& settings, const TIntlSource& source);
// Fills the program-wide record from the provider.
void ReadIntlSettings();

// The program's short date format (stored notation): the system's at start-up,
// then whatever ApplyDateFormat set.
const std::string& ShortDateFormat();
// The program's date display format: WideDateFormat of the short date format
// ("dd/mm/yyyy" until start-up).
const std::string& DisplayDateFormat();

namespace intl {
// The fixed date entry mask: two optional digits, two optional digits and four
// required digits, separators kept in the text, "_" for an empty position.
inline constexpr const char* DateEditMask = "!99/99/0000;1;_";
}  // namespace intl

// `format` with each part widened: without "yyyy" the first "yy" becomes
// "yyyy", without "mm" the first "m" becomes "mm", without "dd" the first "d"
// becomes "dd" (letters compared without case); then lower-cased.
// "d/m/yy" -> "dd/mm/yyyy", "M/d/yy" -> "mm/dd/yyyy".
std::string WideDateFormat(std::string_view format);
// WideDateFormat of the program's short date format.
std::string WideDateFormat();
// "ddd " followed by WideDateFormat().
std::string WideDateFormatWithDay();

// Makes `format` the program's short date format and the copy kept for exit;
// a format without "yy" (case ignored) is replaced by the system's short date
// format, read again. The international record is read again and the display
// format derived anew.
void ApplyDateFormat(std::string_view format);

// Start-up: reads the system's short date format and keeps it, fills the
// record, derives the display format. Exit: puts the kept short date format
// back and clears the texts.
void StartIntlSettings();
void FinishIntlSettings();

}  // namespace zqt
