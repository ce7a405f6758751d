// Values of the in-memory table: the kinds a field can have, the value a row
// holds for a field, and the conversions between values and texts that the
// fields and the table share (reading numbers, Booleans and times from texts,
// the texts of values, the order of two values, number pictures, and turning
// any value into one a field of a given kind can hold).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zqt {

// Field kinds; the values are the kind codes of the table stream.
enum class FieldKind : std::uint16_t {
  String = 1,    // text of at most Size characters
  SmallInt = 2,  // 16-bit signed
  Integer = 3,   // 32-bit signed
  Word = 4,      // 16-bit unsigned
  Boolean = 5,
  Float = 6,
  Currency = 7,      // a float amount, not scaled
  Bcd = 8,           // held as a float; no table of the program uses it
  Date = 9,          // day number (whole days, 0 = 1899-12-30)
  Time = 10,         // fraction of a day
  DateTime = 11,     // day number with the time as fraction
  AutoInc = 12,      // 32-bit signed
  Blob = 13,         // bytes
  Memo = 14,         // text of any length
  Graphic = 15,      // bytes
  FmtMemo = 16,      // bytes
  ParadoxOle = 17,   // bytes
  DBaseOle = 18,     // bytes
  TypedBinary = 19,  // bytes
  WideString = 20,   // text of at most Size characters
  LargeInt = 21,     // 64-bit signed
};

// True for the kinds whose value is a byte string (Blob, Graphic, FmtMemo,
// the OLE kinds, TypedBinary); Memo holds text and is not one of them.
bool IsBlobKind(FieldKind kind);
// Texts: String, WideString, Memo.
bool IsTextKind(FieldKind kind);
// SmallInt, Integer, Word, AutoInc, LargeInt.
bool IsIntegerKind(FieldKind kind);
// Float, Currency, Bcd.
bool IsFloatKind(FieldKind kind);
// Date, Time, DateTime.
bool IsDateKind(FieldKind kind);

// A date or date-time value: the day number counted from 1899-12-30, the time
// of day as its fraction.
struct MemDate {
  double days = 0;
  friend bool operator==(const MemDate&, const MemDate&) = default;
};

using MemBlob = std::vector<std::uint8_t>;

// A field value as a row holds it. Null is the monostate. Integer kinds hold
// int64_t, float kinds double, Boolean bool, texts std::string (UTF-8),
// date kinds MemDate, blob kinds MemBlob.
using MemValue = std::variant<std::monostate, std::int64_t, double, bool, std::string, MemDate, MemBlob>;

inline bool IsNull(const MemValue& v) { return std::holds_alternative<std::monostate>(v); }

namespace fieldvalue {

// The text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view s);
// The text in single quotes, as error texts show names and values.
std::string Quoted(std::string_view text);

// Readers of the trimmed text: false when it is not one whole value (`out`
// then holds nothing to use). Decimal integers; floats in plain or exponent form
// (finite only); Booleans "True"/"False", T/F, Y/N, Yes/No, 1/0 in any case;
// times "hh:nn" or "hh:nn:ss" as a fraction of a day.
bool ParseInt64(std::string_view text, std::int64_t& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseBool(std::string_view text, bool& out);
bool ParseTime(std::string_view text, double& out);

std::string IntText(std::int64_t v);
// Up to 15 significant digits, "." as decimal point, exponent written as
// "1E20" / "1E-5".
std::string FloatText(double v);
// Text of any value, as a field of `kind` gives it as a string.
std::string ValueText(FieldKind kind, const MemValue& v);

// A number as a whole number, rounding half to even; false when it has no
// 64-bit value.
bool DoubleToInt64(double v, std::int64_t& out);

// Order of two values: null first, then by value; integers and floats
// compare as numbers, other values of different types by type.
int CompareValues(const MemValue& a, const MemValue& b, bool caseInsensitive);

// A number by a picture of up to three sections, positive;negative;zero,
// with the locale's separators (see MemField::DisplayText).
std::string FormatNumberPicture(std::string_view format, double value);

// `value` converted to what a field of `kind` holds (`size`: the characters
// of a text field, `fieldName` for the error texts) into `out`. The error
// text is empty when all is well; otherwise `out` is left as it was.
std::string CoerceValue(FieldKind kind, int size, std::string_view fieldName, const MemValue& value,
                        MemValue& out);

}  // namespace fieldvalue
}  // namespace zqt
