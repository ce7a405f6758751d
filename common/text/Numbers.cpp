#include "common/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "common/dates/IntlSettings.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

// A finite decimal: value = (neg ? -1 : 1) * 0.d1d2d3... * 10^point, so `point`
// is the number of digits before the decimal point. `digits` carries neither
// leading nor trailing zeros; empty means zero (never negative).
struct Decimal {
  bool neg = false;
  std::string digits;
  int point = 0;
};

void Normalise(Decimal& d) {
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  if (lead > 0) {
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.neg = false;
    d.point = 0;
  }
}

// Reads the output of std::to_chars in scientific form ("-1.2345e-07").
Decimal FromScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  if (p < last && *p == '-') {
    d.neg = true;
    ++p;
  }
  int intDigits = 0;
  bool seenPoint = false;
  for (; p < last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    d.digits.push_back(*p);
    if (!seenPoint) ++intDigits;
  }
  int exp = 0;
  if (p < last) {
    ++p;
    if (p < last && *p == '+') ++p;
    std::from_chars(p, last, exp);
  }
  d.point = intDigits + exp;
  Normalise(d);
  return d;
}

// The shortest decimal that reads back to the same double.
Decimal ShortestDecimal(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return FromScientific(buf, r.ptr);
}

// The double's exact value written with 17 decimals in fixed notation: the text
// money rounding decides on, so a value stored just below a half rounds down.
Decimal Fixed17Decimal(double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 17);
  if (r.ec != std::errc()) return ShortestDecimal(v);
  return FromScientific(buf, r.ptr);
}

// The double's exact value, correctly rounded to 15 significant digits.
Decimal Sig15Decimal(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  return FromScientific(buf, r.ptr);
}

// Drops every decimal after the `places`-th.
Decimal CutDecimal(Decimal d, int places) {
  long keep = static_cast<long>(d.point) + places;
  if (keep <= 0) return Decimal{};
  if (keep < static_cast<long>(d.digits.size())) d.digits.resize(static_cast<std::size_t>(keep));
  Normalise(d);
  return d;
}

// Rounds half away from zero to `places` decimals: only the first dropped digit
// decides, as the digits behind it can only take the value further from the half.
Decimal RoundDecimal(Decimal d, int places) {
  long keep = static_cast<long>(d.point) + places;
  if (keep < 0) return Decimal{};
  if (keep >= static_cast<long>(d.digits.size())) return d;
  char next = d.digits[static_cast<std::size_t>(keep)];
  d.digits.resize(static_cast<std::size_t>(keep));
  if (next >= '5') {
    int i = static_cast<int>(d.digits.size()) - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  Normalise(d);
  return d;
}

double ToDouble(const Decimal& d) {
  if (d.digits.empty()) return 0.0;
  std::string text;
  if (d.neg) text.push_back('-');
  text += "0.";
  text += d.digits;
  text += 'e';
  text += std::to_string(d.point);
  double v = 0.0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc()) return 0.0;
  return v;
}

// Plain decimal text with "." (no exponent); `places` >= 0 pads the fraction
// with zeros to that many decimals (digits beyond are expected to be gone).
std::string ToPlainText(const Decimal& d, int places = -1) {
  std::string text;
  if (d.neg) text.push_back('-');
  const int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < d.point; ++i) text.push_back(i < n ? d.digits[static_cast<std::size_t>(i)] : '0');
  }
  std::string frac;
  for (int i = d.point; i < n; ++i) {
    frac.push_back(i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)]);
  }
  if (places >= 0 && static_cast<int>(frac.size()) < places) frac.append(static_cast<std::size_t>(places) - frac.size(), '0');
  if (!frac.empty()) {
    text.push_back('.');
    text += frac;
  }
  return text;
}

// The value as the cut and display routines see it: a positive value within
// 1e-9 below a whole number is that whole number, any other value its
// 15-significant-digit decimal.
Decimal CutBase(double v) {
  double whole = std::trunc(v);
  double frac = v - whole;  // exact
  if (1.0 - frac <= 1e-9) return ShortestDecimal(whole + 1.0);
  return Sig15Decimal(v);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool TrimmedCodePoint(char32_t cp) { return cp < 33 || (cp > 127 && cp != 171 && cp != 187); }

// Drops control characters, blanks and characters beyond ASCII (except the
// guillemets) at both ends.
std::string TrimDisplay(std::string_view t) {
  std::size_t b = 0;
  while (b < t.size()) {
    const Utf8Char c = Utf8At(t, b);
    if (!TrimmedCodePoint(c.code)) break;
    b += c.size;
  }
  std::size_t e = t.size();
  while (e > b) {
    const Utf8Char c = Utf8Before(t, e);
    if (!TrimmedCodePoint(c.code)) break;
    e -= c.size;
  }
  return std::string(t.substr(b, e - b));
}

std::string DecimalSep() {
  const std::string& s = IntlSettings().DecimalSeparator;
  return s.empty() ? std::string(".") : s;
}

}  // namespace

double RoundToPlaces(double value, int places) {
  if (value == 0.0 || places < 0 || places > 16 || !std::isfinite(value)) return value;
  return ToDouble(RoundDecimal(Fixed17Decimal(value), places));
}

double RoundByMode(int mode, int places, double value) {
  if (mode == 1) return RoundToPlaces(value, places);
  return value;
}

double RoundMoney(double value) {
  return RoundByMode(kMoneyRoundingMode, IntlSettings().CurrDigits, value);
}

std::string ExpandExponent(std::string_view text) {
  std::string s = Trim(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (s.empty() || s.front() == '$') return s;
  bool neg = false;
  if (s.front() == '-') {
    neg = true;
    s.erase(0, 1);
  }
  auto e = s.find('E');
  if (e == std::string::npos) return neg ? "-" + s : s;
  long exp = 0;
  {
    std::string_view rest(s.data() + e + 1, s.size() - e - 1);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    long v = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (r.ec == std::errc() && r.ptr == rest.data() + rest.size()) exp = v;
  }
  // A double never needs more; a wilder exponent must not build a huge text.
  if (exp > 400) exp = 400;
  if (exp < -400) exp = -400;
  std::string mantissa = s.substr(0, e);
  std::string digits;
  long point;
  auto dot = mantissa.find('.');
  if (dot == std::string::npos) {
    digits = mantissa;
    point = static_cast<long>(mantissa.size());
  } else {
    digits = mantissa.substr(0, dot) + mantissa.substr(dot + 1);
    point = static_cast<long>(dot);
  }
  point += exp;
  std::string out;
  const long n = static_cast<long>(digits.size());
  if (point <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= n) {
    out = digits + std::string(static_cast<std::size_t>(point - n), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  // Zeros that the shift left in front of the whole part say nothing; they go
  // in one cut, as a text of a million zeros must not be shifted a million times.
  std::size_t lead = 0;
  while (lead + 1 < out.size() && out[lead] == '0' && IsDigit(out[lead + 1])) ++lead;
  out.erase(0, lead);
  if (out.empty()) out = "0";
  return neg ? "-" + out : out;
}

std::string GroupThousands(std::string_view text) {
  std::size_t lastDigit = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) lastDigit = i;
  }
  if (lastDigit == std::string_view::npos) return std::string(text);
  auto dot = text.find('.');
  std::string_view head, tail;
  if (dot != std::string_view::npos) {
    head = text.substr(0, dot);
    tail = text.substr(dot);
  } else {
    head = text.substr(0, lastDigit + 1);
  }
  std::string reversed;
  int run = 0;
  for (std::size_t k = head.size(); k-- > 0;) {
    char c = head[k];
    reversed.push_back(c);
    if (IsDigit(c)) {
      ++run;
      if (run % 3 == 0 && k > 0 && IsDigit(head[k - 1])) reversed.push_back(',');
    } else {
      run = 0;
    }
  }
  std::string out(reversed.rbegin(), reversed.rend());
  out += tail;
  return out;
}

std::string ToWindowsSeparators(std::string_view text) {
  std::string expanded = ExpandExponent(text);
  const std::string dec = DecimalSep();
  const std::string& thou = IntlSettings().ThousandSeparator;
  std::string out;
  out.reserve(expanded.size());
  for (char c : expanded) {
    if (c == ',') out += thou;
    else if (c == '.') out += dec;
    else out.push_back(c);
  }
  return out;
}

std::string FloatToGroupedText(int places, double value) {
  if (!std::isfinite(value)) return "0";
  if (places < 0) places = 0;
  if (places > 40) places = 40;
  Decimal d = RoundDecimal(ShortestDecimal(value), places);
  return GroupThousands(ToPlainText(d, places));
}

std::string FormatMoney(double value) {
  const TIntlSettings& intl = IntlSettings();
  const double rounded = RoundMoney(value);
  std::string amount;
  bool negative = false;
  if (!std::isfinite(rounded)) {
    amount = "0";
  } else {
    Decimal d = RoundDecimal(ShortestDecimal(rounded), intl.CurrDigits);
    negative = d.neg;
    d.neg = false;
    amount = ToPlainText(d, intl.CurrDigits);
  }
  amount = ToWindowsSeparators(GroupThousands(amount));
  const std::string& sym = intl.CurrencySymbol;
  std::string text;
  if (!negative) {
    int pos = kMoneySymbolPosChoice >= 0 ? kMoneySymbolPosChoice : intl.CurrencyFormat;
    switch (pos) {
      case 1: text = amount + sym; break;
      case 2: text = sym + " " + amount; break;
      case 3: text = amount + " " + sym; break;
      default: text = sym + amount; break;
    }
  } else {
    int pattern = kMoneyNegPatternChoice >= 0 ? kMoneyNegPatternChoice : intl.NegCurrFormat;
    const std::string& a = amount;
    switch (pattern) {
      case 1: text = "-" + sym + a; break;
      case 2: text = sym + "-" + a; break;
      case 3: text = sym + a + "-"; break;
      case 4: text = "(" + a + sym + ")"; break;
      case 5: text = "-" + a + sym; break;
      case 6: text = a + "-" + sym; break;
      case 7: text = a + sym + "-"; break;
      case 8: text = "-" + a + " " + sym; break;
      case 9: text = "-" + sym + " " + a; break;
      case 10: text = a + " " + sym + "-"; break;
      case 11: text = sym + " " + a + "-"; break;
      case 12: text = sym + " -" + a; break;
      case 13: text = a + "- " + sym; break;
      case 14: text = "(" + sym + " " + a + ")"; break;
      case 15: text = "(" + a + " " + sym + ")"; break;
      default: text = "(" + sym + a + ")"; break;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return ShortStr(out);
}

double ParseFloat(std::string_view text) {
  std::string kept;
  for (char c : ShortStr(text)) {
    if (c == '-' || c == '.' || IsDigit(c) || c == 'E' || c == 'e') kept.push_back(c);
  }
  if (kept.empty()) return 0.0;
  double v = 0.0;
  auto r = std::from_chars(kept.data(), kept.data() + kept.size(), v);
  if (r.ec != std::errc() || r.ptr != kept.data() + kept.size() || !std::isfinite(v)) return 0.0;
  return v;
}

std::string FloatToStrCut(int places, double value) {
  std::string text = std::isfinite(value) ? ToPlainText(CutBase(value)) : std::string("0");
  text = TrimDisplay(ToWindowsSeparators(text));
  const std::string sep = DecimalSep();
  const std::size_t at = text.find(sep);
  if (at != std::string::npos) {
    const std::size_t wanted = static_cast<std::size_t>(places < 0 ? -static_cast<long>(places) : places);
    const std::size_t fracStart = at + sep.size();
    if (text.size() - fracStart > wanted) text.resize(fracStart + wanted);
    if (places < 0) {
      while (text.size() > fracStart && text.back() == '0') text.pop_back();
    }
    if (text.size() == fracStart) text.resize(at);
  }
  // A value cut down to nothing is 0, not "-0".
  if (!text.empty() && text.front() == '-') {
    bool nonZero = false;
    for (char c : text) {
      if (c >= '1' && c <= '9') nonZero = true;
    }
    if (!nonZero) text.erase(0, 1);
  }
  return ShortStr(text);
}

double CutDecimals(int places, double value) {
  if (places <= 0 || !std::isfinite(value)) return value;
  return ToDouble(CutDecimal(CutBase(value), places));
}

std::string PercentText(double value) { return FloatToStrCut(-8, CutDecimals(8, value)) + "%"; }

double CutQuotient(double divisor, double dividend) {
  if (divisor == 0.0) return 0.0;
  const double q = dividend / divisor;
  if (!std::isfinite(q)) return 0.0;
  return CutDecimals(10, q);
}

bool IsAuGroupCountry() {
  switch (IntlSettings().Country) {
    case 61:
    case 2:
    case 27:
    case 44:
    case 64:
      return true;
    default:
      return false;
  }
}

}  // namespace zqt
