#include "common/table/FieldValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/table/MemTable.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {

bool IsBlobKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::FmtMemo:
    case FieldKind::ParadoxOle:
    case FieldKind::DBaseOle:
    case FieldKind::TypedBinary:
      return true;
    default:
      return false;
  }
}

bool IsTextKind(FieldKind kind) {
  return kind == FieldKind::String || kind == FieldKind::WideString || kind == FieldKind::Memo;
}

bool IsIntegerKind(FieldKind kind) {
  return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::Word ||
         kind == FieldKind::AutoInc || kind == FieldKind::LargeInt;
}

bool IsFloatKind(FieldKind kind) {
  return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::Bcd;
}

bool IsDateKind(FieldKind kind) {
  return kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime;
}

namespace fieldvalue {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool ParseInt64(std::string_view text, std::int64_t& out) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
  return ec == std::errc() && p == text.data() + text.size();
}

bool ParseDouble(std::string_view text, double& out) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  const std::string s = AnsiLowerCase(TrimBlanks(text));
  if (s == "true" || s == "t" || s == "yes" || s == "y" || s == "1") {
    out = true;
    return true;
  }
  if (s == "false" || s == "f" || s == "no" || s == "n" || s == "0") {
    out = false;
    return true;
  }
  return false;
}

// "hh:nn" or "hh:nn:ss" as a fraction of a day.
bool ParseTime(std::string_view text, double& out) {
  text = TrimBlanks(text);
  int parts[3] = {0, 0, 0};
  int n = 0;
  while (!text.empty() && n < 3) {
    const auto colon = text.find(':');
    const std::string_view part = text.substr(0, colon);
    std::int64_t v = 0;
    if (part.empty() || part.size() > 2 || !ParseInt64(part, v) || v < 0) return false;
    parts[n++] = static_cast<int>(v);
    if (colon == std::string_view::npos) {
      text = {};
      break;
    }
    text.remove_prefix(colon + 1);
  }
  if (!text.empty() || n < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  out = (parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) / 86400.0;
  return true;
}

std::string IntText(std::int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Up to 15 significant digits, exponent written as "1E20" / "1E-5".
std::string FloatText(double v) {
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  if (e != std::string::npos) {
    const std::string mant = s.substr(0, e);
    std::string ex = s.substr(e + 1);
    const bool neg = !ex.empty() && ex[0] == '-';
    std::size_t i = (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ? 1 : 0;
    while (i + 1 < ex.size() && ex[i] == '0') ++i;
    s = mant + "E" + (neg ? "-" : "") + ex.substr(i);
  }
  return s;
}

namespace {

std::string TimeText(double days) { return FormatDateText("hh:nn:ss", days, IntlSettings().DateSeparator); }

std::string DateValueText(FieldKind kind, double days) {
  if (kind == FieldKind::Time) return TimeText(days);
  const std::string date = DateStr(std::trunc(days));
  if (kind == FieldKind::Date) return date;
  const double frac = std::fabs(days - std::trunc(days));
  if (frac == 0) return date;
  if (date.empty()) return TimeText(days);
  return date + " " + TimeText(days);
}

}  // namespace

// Text of any value, as AsString gives it for a field of `kind`.
std::string ValueText(FieldKind kind, const MemValue& v) {
  struct Visitor {
    FieldKind kind;
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::int64_t x) const { return IntText(x); }
    std::string operator()(double x) const { return FloatText(x); }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
    std::string operator()(const std::string& x) const { return x; }
    std::string operator()(const MemDate& x) const {
      return DateValueText(IsDateKind(kind) ? kind : FieldKind::DateTime, x.days);
    }
    std::string operator()(const MemBlob& x) const { return std::string(x.begin(), x.end()); }
  };
  return std::visit(Visitor{kind}, v);
}

// A number as a whole number, rounding half to even; false when it has no
// 64-bit value.
bool DoubleToInt64(double v, std::int64_t& out) {
  if (!std::isfinite(v)) return false;
  const double r = std::nearbyint(v);
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
  out = static_cast<std::int64_t>(r);
  return true;
}

namespace {

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

bool IsNumeric(const MemValue& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

double NumericOf(const MemValue& v) {
  if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
  return std::get<double>(v);
}

// Comparison without regard to case; ASCII is folded here, the rest of a
// text from its first other character on goes to CompareText.
int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80)
      return CompareText(std::string_view(a).substr(i), std::string_view(b).substr(i));
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// Order of two values: null first, then by value.
int CompareValues(const MemValue& a, const MemValue& b, bool caseInsensitive) {
  const bool an = IsNull(a), bn = IsNull(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (a.index() != b.index()) {
    if (IsNumeric(a) && IsNumeric(b)) {
      const double x = NumericOf(a), y = NumericOf(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.index() < b.index() ? -1 : 1;
  }
  switch (a.index()) {
    case 1: {
      const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
      const auto x = std::get<double>(a), y = std::get<double>(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3:
      return static_cast<int>(std::get<bool>(a)) - static_cast<int>(std::get<bool>(b));
    case 4: {
      const auto& x = std::get<std::string>(a);
      const auto& y = std::get<std::string>(b);
      return caseInsensitive ? CompareNoCase(x, y) : Sign(x.compare(y));
    }
    case 5: {
      const double x = std::get<MemDate>(a).days, y = std::get<MemDate>(b).days;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 6: {
      const auto& x = std::get<MemBlob>(a);
      const auto& y = std::get<MemBlob>(b);
      if (x < y) return -1;
      return y < x ? 1 : 0;
    }
  }
  return 0;
}

namespace {

// Splits a number picture at its unquoted ';'.
std::vector<std::string> PictureSections(std::string_view format) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// One section of a number picture applied to a value (whose sign the caller
// has dealt with when `withSign` is off).
std::string FormatPictureSection(std::string_view section, double value, bool withSign) {
  std::string prefix, suffix;
  int minInt = 0, minDec = 0, maxDec = 0;
  bool grouping = false, seenDigit = false, afterPoint = false;
  char quote = 0;
  for (char c : section) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        (seenDigit ? suffix : prefix) += c;
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
        quote = c;
        break;
      case '0':
      case '#':
        seenDigit = true;
        suffix.clear();  // characters between placeholders are not kept
        if (afterPoint) {
          ++maxDec;
          if (c == '0') minDec = maxDec;
        } else if (c == '0') {
          ++minInt;
        }
        break;
      case '.':
        afterPoint = true;
        seenDigit = true;
        suffix.clear();
        break;
      case ',':
        grouping = true;
        break;
      default:
        (seenDigit ? suffix : prefix) += c;
    }
  }
  if (!seenDigit) return prefix;  // a picture without digits is a literal text

  const double rounded = RoundToPlaces(std::fabs(value), maxDec);
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, maxDec);
  std::string digits(buf, r.ptr);
  std::string intPart = digits, decPart;
  if (const auto dot = digits.find('.'); dot != std::string::npos) {
    intPart = digits.substr(0, dot);
    decPart = digits.substr(dot + 1);
  }
  while (static_cast<int>(decPart.size()) > minDec && !decPart.empty() && decPart.back() == '0')
    decPart.pop_back();
  const bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                       decPart.find_first_not_of('0') == std::string::npos;
  intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
  if (static_cast<int>(intPart.size()) < minInt)
    intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
  if (grouping && intPart.size() > 3) {
    const std::string sep = IntlSettings().ThousandSeparator;
    std::string grouped;
    const std::size_t n = intPart.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) grouped += sep;
      grouped += intPart[i];
    }
    intPart = grouped;
  }
  std::string out = prefix;
  if (withSign && value < 0 && !allZero) out += '-';
  out += intPart;
  if (!decPart.empty()) out += IntlSettings().DecimalSeparator + decPart;
  return out + suffix;
}

struct IntRange {
  std::int64_t min;
  std::int64_t max;
};

IntRange RangeOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::SmallInt:
      return {-32768, 32767};
    case FieldKind::Word:
      return {0, 65535};
    case FieldKind::LargeInt:
      return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    default:
      return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  }
}

// A refused conversion: the text says why.
struct Refusal {
  std::string text;
};

[[noreturn]] void Refuse(std::string text) { throw Refusal{std::move(text)}; }

MemValue CoerceOrRefuse(FieldKind kind, int size, std::string_view fieldName, const MemValue& value) {
  if (IsNull(value)) return MemValue{};
  const std::string* text = std::get_if<std::string>(&value);

  if (IsTextKind(kind)) {
    std::string s = ValueText(kind, value);
    if (kind != FieldKind::Memo) s = CutChars(s, static_cast<std::size_t>(size));
    if (s.empty()) return MemValue{};
    return s;
  }
  if (IsBlobKind(kind)) {
    if (auto p = std::get_if<MemBlob>(&value)) return p->empty() ? MemValue{} : MemValue{*p};
    if (text) return text->empty() ? MemValue{} : MemValue{MemBlob(text->begin(), text->end())};
    Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
  }
  // Every other kind: an empty text is no value.
  if (text && TrimBlanks(*text).empty()) return MemValue{};

  if (IsIntegerKind(kind)) {
    std::int64_t n = 0;
    if (auto asInt = std::get_if<std::int64_t>(&value)) {
      n = *asInt;
    } else if (auto asBool = std::get_if<bool>(&value)) {
      n = *asBool ? 1 : 0;
    } else if (auto asDouble = std::get_if<double>(&value)) {
      if (!DoubleToInt64(*asDouble, n)) Refuse(FloatText(*asDouble) + " is not a valid integer value");
    } else if (auto asDate = std::get_if<MemDate>(&value)) {
      if (!DoubleToInt64(std::trunc(asDate->days), n)) Refuse("Invalid date value");
    } else if (text) {
      if (!ParseInt64(*text, n)) Refuse(Quoted(*text) + " is not a valid integer value");
    } else {
      Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
    }
    const IntRange r = RangeOf(kind);
    if (n < r.min || n > r.max)
      Refuse(IntText(n) + " is not a valid value for field " + Quoted(fieldName) + ". The allowed range is " +
             IntText(r.min) + " to " + IntText(r.max));
    return n;
  }
  if (IsFloatKind(kind)) {
    double d = 0;
    if (auto asDouble = std::get_if<double>(&value)) {
      d = *asDouble;
    } else if (auto asInt = std::get_if<std::int64_t>(&value)) {
      d = static_cast<double>(*asInt);
    } else if (auto asBool = std::get_if<bool>(&value)) {
      d = *asBool ? 1 : 0;
    } else if (auto asDate = std::get_if<MemDate>(&value)) {
      d = asDate->days;
    } else if (text) {
      if (!ParseDouble(*text, d)) Refuse(Quoted(*text) + " is not a valid floating point value");
    } else {
      Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
    }
    if (!std::isfinite(d)) Refuse("Invalid floating point value for field " + Quoted(fieldName));
    return d == 0 ? 0.0 : d;  // no negative zero
  }
  if (kind == FieldKind::Boolean) {
    if (auto p = std::get_if<bool>(&value)) return *p;
    if (auto p = std::get_if<std::int64_t>(&value)) return *p != 0;
    if (auto p = std::get_if<double>(&value)) return *p != 0;
    bool b = false;
    if (text && ParseBool(*text, b)) return b;
    if (text) Refuse(Quoted(*text) + " is not a valid boolean value");
    Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
  }
  if (IsDateKind(kind)) {
    double d = 0;
    if (auto asDate = std::get_if<MemDate>(&value)) {
      d = asDate->days;
    } else if (auto asDouble = std::get_if<double>(&value)) {
      d = *asDouble;
    } else if (auto asInt = std::get_if<std::int64_t>(&value)) {
      d = static_cast<double>(*asInt);
    } else if (text) {
      if (kind == FieldKind::Time) {
        if (!ParseTime(*text, d)) Refuse(Quoted(*text) + " is not a valid time");
      } else {
        d = SafeStrToDate(*text);
        if (d == 0) Refuse(Quoted(*text) + " is not a valid date");
      }
    } else {
      Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
    }
    if (!std::isfinite(d)) Refuse("Invalid date value for field " + Quoted(fieldName));
    if (kind == FieldKind::Date) d = std::trunc(d);
    return MemDate{d == 0 ? 0.0 : d};
  }
  Refuse("Field " + Quoted(fieldName) + " cannot hold this kind of value");
}

}  // namespace

// A number by a picture of up to three sections: positive;negative;zero.
std::string FormatNumberPicture(std::string_view format, double value) {
  const auto sections = PictureSections(format);
  if (value < 0 && sections.size() > 1 && !sections[1].empty())
    return FormatPictureSection(sections[1], value, false);
  if (value == 0 && sections.size() > 2 && !sections[2].empty())
    return FormatPictureSection(sections[2], value, false);
  return FormatPictureSection(sections[0], value, true);
}

std::string CoerceValue(FieldKind kind, int size, std::string_view fieldName, const MemValue& value,
                        MemValue& out) {
  try {
    out = CoerceOrRefuse(kind, size, fieldName, value);
  } catch (Refusal& refusal) {
    return std::move(refusal.text);
  }
  return {};
}

}  // namespace fieldvalue

using fieldvalue::DoubleToInt64;
using fieldvalue::FloatText;
using fieldvalue::FormatNumberPicture;
using fieldvalue::ParseDouble;
using fieldvalue::ParseInt64;
using fieldvalue::Quoted;
using fieldvalue::ValueText;

// ---------------------------------------------------------------------------
// MemField

const std::string& MemField::DisplayLabel() const {
  return def_.displayLabel.empty() ? def_.name : def_.displayLabel;
}

const MemValue& MemField::Value() const { return table_->ReadValue(index_); }

bool MemField::IsNull() const { return zqt::IsNull(Value()); }

std::string MemField::AsString() const { return ValueText(def_.kind, Value()); }

std::string MemField::DisplayText() const { return DisplayTextOf(Value()); }

std::string MemField::DisplayTextOf(const MemValue& v) const {
  if (zqt::IsNull(v) || IsBlobKind(def_.kind)) return {};
  // The value as a number; a field of a number or date kind holds one.
  auto number = [&v]() -> double {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<MemDate>(&v)) return p->days;
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    return 0;
  };
  const std::string& format = def_.displayFormat;
  if (IsDateKind(def_.kind)) {
    if (format.empty()) return ValueText(def_.kind, v);
    return FormatDateText(format, number(), IntlSettings().DateSeparator);
  }
  if (IsFloatKind(def_.kind) || IsIntegerKind(def_.kind)) {
    if (!format.empty()) return FormatNumberPicture(format, number());
    if (def_.kind == FieldKind::Currency) return FormatMoney(number());
    if (IsFloatKind(def_.kind)) {
      std::string text = FloatText(number());
      if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, IntlSettings().DecimalSeparator);
      return text;
    }
  }
  return ValueText(def_.kind, v);
}

std::int64_t MemField::AsInteger() const {
  const MemValue& v = Value();
  if (zqt::IsNull(v)) return 0;
  if (auto p = std::get_if<std::int64_t>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  std::int64_t out = 0;
  if (auto p = std::get_if<double>(&v)) {
    if (!DoubleToInt64(*p, out)) table_->Fail(FloatText(*p) + " is not a valid integer value");
    return out;
  }
  if (auto p = std::get_if<MemDate>(&v)) {
    if (!DoubleToInt64(std::trunc(p->days), out)) table_->Fail("Invalid date value");
    return out;
  }
  if (auto p = std::get_if<std::string>(&v)) {
    if (!ParseInt64(*p, out)) table_->Fail(Quoted(*p) + " is not a valid integer value");
    return out;
  }
  table_->Fail("Field " + Quoted(def_.name) + " cannot be read as an integer");
}

double MemField::AsFloat() const {
  const MemValue& v = Value();
  if (zqt::IsNull(v)) return 0;
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<MemDate>(&v)) return p->days;
  if (auto p = std::get_if<std::string>(&v)) {
    double out = 0;
    if (!ParseDouble(*p, out)) table_->Fail(Quoted(*p) + " is not a valid floating point value");
    return out;
  }
  table_->Fail("Field " + Quoted(def_.name) + " cannot be read as a number");
}

bool MemField::AsBoolean() const {
  const MemValue& v = Value();
  if (zqt::IsNull(v)) return false;
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<std::int64_t>(&v)) return *p != 0;
  if (auto p = std::get_if<double>(&v)) return *p != 0;
  if (auto p = std::get_if<MemDate>(&v)) return p->days != 0;
  if (auto p = std::get_if<std::string>(&v)) {
    const char c = p->empty() ? '\0' : (*p)[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
  }
  table_->Fail("Field " + Quoted(def_.name) + " cannot be read as a Boolean");
}

double MemField::AsDateTime() const {
  const MemValue& v = Value();
  if (zqt::IsNull(v)) return 0;
  if (auto p = std::get_if<MemDate>(&v)) return p->days;
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
  if (auto p = std::get_if<std::string>(&v)) {
    const double d = SafeStrToDate(*p);
    if (d == 0) table_->Fail(Quoted(*p) + " is not a valid date");
    return d;
  }
  table_->Fail("Field " + Quoted(def_.name) + " cannot be read as a date");
}

MemBlob MemField::AsBlob() const {
  const MemValue& v = Value();
  if (auto p = std::get_if<MemBlob>(&v)) return *p;
  const std::string s = AsString();
  return MemBlob(s.begin(), s.end());
}

void MemField::SetValue(const MemValue& value) { table_->WriteValue(*this, value); }
void MemField::SetAsString(std::string_view text) { table_->WriteValue(*this, std::string(text)); }
void MemField::SetAsInteger(std::int64_t value) { table_->WriteValue(*this, value); }
void MemField::SetAsFloat(double value) { table_->WriteValue(*this, value); }
void MemField::SetAsBoolean(bool value) { table_->WriteValue(*this, value); }
void MemField::SetAsDateTime(double days) { table_->WriteValue(*this, MemDate{days}); }
void MemField::SetAsBlob(MemBlob bytes) { table_->WriteValue(*this, std::move(bytes)); }
void MemField::Clear() { table_->WriteValue(*this, MemValue{}); }

}  // namespace zqt
