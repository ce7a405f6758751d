// Numbers and amounts: how every figure of the program is cut, rounded, read
// back and shown. The interest engine cuts its amounts (CutDecimals,
// CutQuotient) and never rounds them; money is rounded half away from zero only
// when it is shown (FormatMoney). Machine texts (settings, rate texts) use "."
// and "," whatever the locale (FloatToGroupedText, ParseFloat); display texts
// use the separators of IntlSettings (FormatMoney, FloatToStrCut).
//
// Exactness: a double rarely holds the decimal a person typed (1.005 is stored
// as 1.00499999999999989...). Rounding decides on the double's own value,
// written with 17 decimals, so 5.25 (stored exactly) rounds to 5.3 while 1.005
// and 2.675 (stored just below the half) round down to 1.0 and 2.67, the
// figures the program has always printed. Cutting first brings the value to 15
// significant digits (so arithmetic noise such as 0.1 + 0.2 or
// 56.99999999999999 does not lose a cent),
// then drops digits of that decimal text. Both read the result back with
// std::from_chars, the double nearest to the decimal result. No routine throws
// or depends on the process locale.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

struct TIntlSettings;

// Money settings. The program never changes them: rounding mode 1 (half away
// from zero); -1 for the negative pattern and the symbol position means that
// the locale's values (IntlSettings) are taken.
inline constexpr int kMoneyRoundingMode = 1;
inline constexpr int kMoneyNegPatternChoice = -1;
inline constexpr int kMoneySymbolPosChoice = -1;

// Rounds half away from zero to `places` decimals (0-16). A value of 0, a
// non-finite value, or places outside 0-16 comes back unchanged.
// RoundToPlaces(0.125, 2) == 0.13, RoundToPlaces(-0.005, 2) == -0.01.
double RoundToPlaces(double value, int places);
// Mode 1 is RoundToPlaces; any other mode leaves the value unchanged.
double RoundByMode(int mode, int places, double value);
// RoundByMode with the money rounding mode and the currency decimals.
double RoundMoney(double value);

// Writes a number given in exponent form in plain decimal notation
// ("1.5E-3" -> "0.0015", "-2.5E3" -> "-2500"). The text is upper-cased and
// trimmed; a text starting with "$", an empty one, or one without "E" comes
// back so.
std::string ExpandExponent(std::string_view text);
// Puts "," between groups of three digits left of the "." ("-1234567.891" ->
// "-1,234,567.891"); without a "." characters behind the last digit are dropped.
std::string GroupThousands(std::string_view text);
// ExpandExponent, then "," becomes the locale's thousands separator and "." its
// decimal separator.
std::string ToWindowsSeparators(std::string_view text);

// Machine text with `places` decimals (rounded half away from zero), grouped
// with "," and "." whatever the locale: (10, 1234.5) -> "1,234.5000000000".
// "0" for a non-finite value.
std::string FloatToGroupedText(int places, double value);
// The amount as currency text in the locale's form: rounded (RoundMoney),
// grouped, the symbol placed by the symbol position or, for a negative amount,
// by the negative currency pattern; blanks removed; at most 255 characters.
std::string FormatMoney(double value);
// FormatMoney appended to `out`, for texts that list many amounts.
void AppendMoney(std::string& out, double value);
// The same in the form of the given settings instead of the program's: the
// engine's line texts are written in the form that was in force when their
// line was made.
std::string FormatMoney(double value, const TIntlSettings& intl);
void AppendMoney(std::string& out, double value, const TIntlSettings& intl);
// True when FormatMoney can write the amount whole: a finite amount whose text
// is not cut to 255 characters. Amounts beyond it must not be shown at all.
bool MoneyFits(double value);
// Reads a machine text: keeps only "-", ".", "0"-"9", "E" and "e" and reads the
// rest with "." as the decimal point ("1,234.50" -> 1234.5). 0 for an empty text
// or one that does not read.
double ParseFloat(std::string_view text);

// The value as display text, cut, not rounded, to |places| decimals: a positive
// value within 1e-9 below a whole number is that number, otherwise the value at
// 15 significant digits; locale separators; no zeros added. With places below 0
// trailing zeros are dropped (and the separator when no decimal is left); with 0
// no decimal is left. (-8, 0.0525) -> "0.0525"; (2, 1e-7) -> "0.00".
std::string FloatToStrCut(int places, double value);
// The same with the separators of the given settings.
std::string FloatToStrCut(int places, double value, const TIntlSettings& intl);
// The value cut, not rounded, to `places` decimals after the same 15-digit step
// (10.4999 -> 10.49, 2.9999999999 -> 3, 0.1 + 0.2 -> 0.3). With places at most 0,
// or a non-finite value, the value comes back unchanged.
double CutDecimals(int places, double value);
// FloatToStrCut(-8, CutDecimals(8, value)) followed by "%" (0.0525 -> "0.0525%").
std::string PercentText(double value);
// CutDecimals(10, dividend / divisor): the engine's daily rate
// (CutQuotient(365, 0.05) == 0.0001369863). 0 when the divisor is 0 or the
// quotient is not finite.
double CutQuotient(double divisor, double dividend);

// True when the locale's country code is 61, 2, 27, 44 or 64 (Australia,
// Canada, South Africa, United Kingdom, New Zealand).
bool IsAuGroupCountry();

}  // namespace zqt
