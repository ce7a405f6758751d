#include "common/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
  if (places >= 0 && static_cast<int>(frac.size()) < places)
    frac.append(static_cast<std::size_t>(places) - frac.size(), '0');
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

// ---- The same decimals without a round trip through text ----
// The shortest decimal from std::to_chars is exact: it is the closest decimal
// of its length that reads back to the double. From it the 15-digit decimal,
// the cut and the money rounding are worked out on integers, and the result is
// made with one multiplication or division by an exact power of ten, which
// gives the nearest double just as reading the decimal text back does. The few
// values these paths cannot settle exactly (huge or tiny values, a digit tail
// that is exactly a half) take the text path above.

__extension__ typedef unsigned __int128 Wide;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPow10 = 22;
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;

constexpr std::uint64_t Pow10Int(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The shortest decimal of a finite double: |v| = digits x 10^exp, `count`
// significant digits (at most 17).
struct ShortParts {
  bool neg = false;
  std::uint64_t digits = 0;
  int count = 0;
  int exp = 0;
};

ShortParts ShortestParts(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  ShortParts s;
  const char* p = buf;
  if (p < r.ptr && *p == '-') {
    s.neg = true;
    ++p;
  }
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    s.digits = s.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++s.count;
  }
  int e = 0;
  if (p < r.ptr) {
    ++p;
    if (p < r.ptr && *p == '+') ++p;
    std::from_chars(p, r.ptr, e);
  }
  s.exp = e - (s.count - 1);
  return s;
}

// digits x 10^exp as a normalised Decimal.
Decimal DecimalOf(bool neg, std::uint64_t digits, int exp) {
  Decimal d;
  if (digits == 0) return d;
  while (digits % 10 == 0) {
    digits /= 10;
    ++exp;
  }
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, digits);
  d.neg = neg;
  d.digits.assign(buf, r.ptr);
  d.point = static_cast<int>(d.digits.size()) + exp;
  return d;
}

// CutBase from the shortest decimal. When that has 15 digits or fewer it is
// the 15-digit decimal itself; with 16 or 17, rounding it to 15 digits rounds
// the same way as the exact value, except when its tail is exactly a half.
bool FastCutBase(double v, Decimal& out) {
  const double whole = std::trunc(v);
  if (1.0 - (v - whole) <= 1e-9) {
    const ShortParts s = ShortestParts(whole + 1.0);
    out = DecimalOf(s.neg, s.digits, s.exp);
    return true;
  }
  ShortParts s = ShortestParts(v);
  if (s.count > 15) {
    const std::uint64_t p = Pow10Int(s.count - 15);
    const std::uint64_t tail = s.digits % p;
    if (tail == p / 2) return false;
    s.digits = s.digits / p + (tail > p / 2 ? 1 : 0);
    s.exp += s.count - 15;
  }
  out = DecimalOf(s.neg, s.digits, s.exp);
  return true;
}

// The nearest double to a Decimal of at most 15 digits; false when the power
// of ten is not exact.
bool FastToDouble(const Decimal& d, double& out) {
  if (d.digits.empty()) {
    out = 0.0;
    return true;
  }
  if (d.digits.size() > 15) return false;
  std::uint64_t n = 0;
  for (char c : d.digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  const int exp = d.point - static_cast<int>(d.digits.size());
  if (exp > kExactPow10 || exp < -kExactPow10) return false;
  const double x = static_cast<double>(n);
  const double v = exp >= 0 ? x * kPow10[exp] : x / kPow10[-exp];
  out = d.neg ? -v : v;
  return true;
}

// RoundToPlaces on integers: the double is M x 2^-s exactly, and its text with
// 17 decimals is M x 10^17 / 2^s rounded to a whole number. Gives the rounded
// magnitude as a whole number of 10^-places units; false for values of 1e15 or
// more, more than 15 places, and a 17th decimal that sits exactly on a half.
// The same for up to 3 places on 64-bit integers, as money is rounded: the
// value is M x 2^-s, so M x 10^places fits 64 bits and splits into the whole
// units and a binary rest. The 17-decimal text rounds up exactly when the
// rest reaches a half, or lies so close below one (within half a unit of the
// text's last decimal) that the text's own rounding reaches it; that last
// case, about one value in 10^15, is left to the exact path.
bool NarrowRoundUnits(double a, int places, std::uint64_t& units) {
  // Bits of 2 x 10^(17 - places), rounded down: a rest further than 2^-b
  // below the half stays below it in the text.
  static constexpr int kNearHalfBits[] = {57, 54, 50, 47};
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0 || places < 0 || places > 3) return false;  // subnormal: the exact path
  const std::uint64_t mant = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int s = 1075 - biased;
  if (s <= 0 || s > 63) return false;
  const std::uint64_t scaled = mant * Pow10Int(places);  // below 2^63
  const std::uint64_t whole = scaled >> s;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  std::uint64_t kept = whole;
  if (rest >= half) {
    ++kept;
  } else {
    const int b = kNearHalfBits[places];
    if (s > b && half - rest < (std::uint64_t{1} << (s - b))) return false;
  }
  if (kept >= kExactIntegers) return false;
  units = kept;
  return true;
}

bool FastRoundUnits(double value, int places, std::uint64_t& units) {
  const double a = std::fabs(value);
  if (!(a < 1e15) || places < 0 || places > 15) return false;
  if (NarrowRoundUnits(a, places, units)) return true;
  int e2 = 0;
  const double m = std::frexp(a, &e2);
  const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
  const int s = 53 - e2;
  Wide fixed17 = 0;  // the value in units of 10^-17, rounded as the text is
  if (s <= 0) {
    fixed17 = static_cast<Wide>(a) * Pow10Int(17);
  } else if (s <= 110) {
    const Wide scaled = static_cast<Wide>(mant) * Pow10Int(17);
    const Wide whole = scaled >> s;
    const Wide rest = scaled - (whole << s);
    const Wide half = Wide{1} << (s - 1);
    if (rest == half) return false;
    fixed17 = whole + (rest > half ? 1 : 0);
  }
  const std::uint64_t unit = Pow10Int(17 - places);
  Wide kept = fixed17 / unit;
  if (fixed17 / (unit / 10) % 10 >= 5) ++kept;
  if (kept >= kExactIntegers) return false;
  units = static_cast<std::uint64_t>(kept);
  return true;
}

// CutDecimals decided on the scaled value alone, without its digits. The
// 15-digit decimal lies within half a unit of its 15th digit of the value:
// between 5e-16 and 5e-15 of it, by where the value lies in its decade. So
// when the value times 10^places is further than 5e-15 (relative) from a
// whole number, the cut is the whole number below it; when it is nearer than
// 5e-16, the 15-digit decimal is that whole number's decimal itself (it has
// at most 15 digits). In between, and for values too large to scale exactly,
// false: the digits decide.
bool FastCutUnits(double value, int places, std::uint64_t& units) {
  if (places > kExactPow10) return false;
  const double scaled = std::fabs(value) * kPow10[places];
  if (!(scaled < 4e15)) return false;
  const double nearest = std::nearbyint(scaled);
  const double off = std::fabs(scaled - nearest);
  if (off <= 2e-16 * scaled) {
    units = static_cast<std::uint64_t>(nearest);
    return nearest < 1e15;
  }
  // Most values lie further from a whole number than the 15th digit reaches
  // (the half unit below is at most 4.5e-15 of the value): cut at once.
  if (off >= 6e-15 * scaled) {
    units = static_cast<std::uint64_t>(std::floor(scaled));
    return true;
  }
  // Running amounts of the engine (a few hundred thousand with cents) lie a
  // few binary steps off their decimal: with the value's decade known, the
  // half unit of its 15th digit is known too. When the scaled value lies
  // within it of a whole number (with room for the scaling's own rounding),
  // that whole number's decimal is the 15-digit decimal, as long as the
  // places kept are within the 15 digits.
  if (const double a = std::fabs(value); a >= 1.0 && a < 1e15) {
    int decade = 0;
    while (a >= kPow10[decade + 1]) ++decade;
    if (decade + places <= 14) {
      const double halfUnit = 0.5 / kPow10[14 - decade - places];
      const double step = std::nextafter(scaled, INFINITY) - scaled;
      if (off + step < 0.9 * halfUnit) {
        units = static_cast<std::uint64_t>(nearest);
        return nearest < 1e15;
      }
    }
  }
  return false;
}

// True when the value is the double nearest a decimal of at most `places`
// decimals and 14 significant digits: then it is its own cut. Such a decimal
// is proved by one division, exact integer by exact power of ten, rounding
// to the value. The value's shortest decimal then has no more digits, none
// further right (a shorter decimal reaching further right would have to lie
// below the next power of ten, at least 1e-15 of the value away, while both
// lie within half a binary step of it), and so is its own 15-digit decimal
// and keeps all its decimals. Running amounts of tens of millions with cents
// meet this where the scaled value is too large to settle by its distance
// from a whole number.
bool IsOwnCut(double value, int places) {
  if (places < 0 || places > kExactPow10 || value == 0.0) return false;
  const double a = std::fabs(value);
  const double scaled = a * kPow10[places];
  if (!(scaled < 1e19)) return false;
  auto units = static_cast<std::uint64_t>(std::nearbyint(scaled));
  int q = places;
  for (; q > 0 && units % 10 == 0; --q) units /= 10;
  if (units >= Pow10Int(14)) return false;
  return static_cast<double>(units) / kPow10[q] == a;
}

// CutDecimals of a value from 1 to 1e15 whose 15-digit decimal has fewer
// decimals than the places kept (decade + places above 14): the cut keeps
// that decimal whole, so the result is the value rounded to 14 - decade
// decimals. Scaled by the exact power of ten the value lies in [1e14, 1e15],
// where binary steps are at most 1/8: when the scaled value lies further than
// that from a half, the exact product rounds to the same whole number, and
// one division gives the double nearest the decimal.
bool FastCutToFifteenDigits(double value, int places, double& out) {
  const double a = std::fabs(value);
  if (!(a >= 1.0 && a < 1e15)) return false;
  int decade = 0;
  while (a >= kPow10[decade + 1]) ++decade;
  const int k = 14 - decade;
  if (k >= places) return false;
  const double scaled = a * kPow10[k];
  const double below = std::floor(scaled);
  const double fraction = scaled - below;
  if (!(std::fabs(fraction - 0.5) > 0.125)) return false;
  const double cut = (fraction > 0.5 ? below + 1 : below) / kPow10[k];
  out = value < 0 ? -cut : cut;
  return true;
}

double UnitsToDouble(bool neg, std::uint64_t units, int places) {
  if (units == 0) return 0.0;
  const double v = static_cast<double>(units) / kPow10[places];
  return neg ? -v : v;
}

// The money amount without its sign, appended to `text`: the whole part
// grouped in threes by the thousands separator, then the decimal separator and
// exactly `places` decimals.
void AppendMoneyDigits(std::string& text, std::uint64_t units, int places, const std::string& thousands,
                       const std::string& decimal) {
  const std::uint64_t scale = Pow10Int(places);
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, units / scale);
  const auto n = static_cast<std::size_t>(r.ptr - buf);
  if (thousands.size() <= 8 && decimal.size() <= 8) {
    // Put together in place and appended at once: amounts are written by the
    // thousand in a calculation.
    char out[24 + 8 * 8 + 8 + 16];
    char* p = out;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) {
        std::memcpy(p, thousands.data(), thousands.size());
        p += thousands.size();
      }
      *p++ = buf[i];
    }
    if (places > 0) {
      std::memcpy(p, decimal.data(), decimal.size());
      p += decimal.size();
      std::uint64_t rest = units % scale;
      for (int k = places; k-- > 0; rest /= 10) p[k] = static_cast<char>('0' + rest % 10);
      p += places;
    }
    text.append(out, p);
    return;
  }
  text.reserve(text.size() + n + n / 3 * thousands.size() + decimal.size() +
               static_cast<std::size_t>(places));
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) text += thousands;
    text.push_back(buf[i]);
  }
  if (places > 0) {
    text += decimal;
    char frac[16];
    std::uint64_t rest = units % scale;
    for (int k = places; k-- > 0; rest /= 10) frac[k] = static_cast<char>('0' + rest % 10);
    text.append(frac, static_cast<std::size_t>(places));
  }
}

std::string MoneyDigits(std::uint64_t units, int places, const std::string& thousands,
                        const std::string& decimal) {
  std::string text;
  AppendMoneyDigits(text, units, places, thousands, decimal);
  return text;
}

const std::string& DotText() {
  static const std::string dot(".");
  return dot;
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

std::string DecimalSep(const TIntlSettings& intl) {
  const std::string& s = intl.DecimalSeparator;
  return s.empty() ? std::string(".") : s;
}

std::string WindowsSeparators(std::string_view text, const TIntlSettings& intl) {
  std::string expanded = ExpandExponent(text);
  const std::string dec = DecimalSep(intl);
  const std::string& thou = intl.ThousandSeparator;
  std::string out;
  out.reserve(expanded.size());
  for (char c : expanded) {
    if (c == ',')
      out += thou;
    else if (c == '.')
      out += dec;
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace

double RoundToPlaces(double value, int places) {
  if (value == 0.0 || places < 0 || places > 16 || !std::isfinite(value)) return value;
  std::uint64_t units = 0;
  if (FastRoundUnits(value, places, units)) return UnitsToDouble(value < 0, units, places);
  return ToDouble(RoundDecimal(Fixed17Decimal(value), places));
}

double RoundByMode(int mode, int places, double value) {
  if (mode == 1) return RoundToPlaces(value, places);
  return value;
}

double RoundMoney(double value) { return RoundByMode(kMoneyRoundingMode, IntlSettings().CurrDigits, value); }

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
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
          digits.substr(static_cast<std::size_t>(point));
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

std::string ToWindowsSeparators(std::string_view text) { return WindowsSeparators(text, IntlSettings()); }

std::string FloatToGroupedText(int places, double value) {
  if (!std::isfinite(value)) return "0";
  if (places < 0) places = 0;
  if (places > 40) places = 40;
  Decimal d = RoundDecimal(ShortestDecimal(value), places);
  return GroupThousands(ToPlainText(d, places));
}

namespace {

// Money written symbol first with no blank to take out: a positive amount in
// the locale's usual form.
bool UsualMoneyForm(const TIntlSettings& intl) {
  const int pos = kMoneySymbolPosChoice >= 0 ? kMoneySymbolPosChoice : intl.CurrencyFormat;
  return (pos < 1 || pos > 3) && intl.CurrencySymbol.find(' ') == std::string::npos &&
         intl.ThousandSeparator.find(' ') == std::string::npos &&
         intl.DecimalSeparator.find(' ') == std::string::npos;
}

// The money text before it is cut to 255 characters.
std::string FullMoneyText(double value, const TIntlSettings& intl) {
  std::string amount;
  bool negative = false;
  std::uint64_t units = 0;
  const int places = intl.CurrDigits;
  if (places >= 0 && places <= 15 &&
      (value == 0.0 || (std::isfinite(value) && FastRoundUnits(value, places, units))) &&
      units < Pow10Int(15)) {
    // Fewer than 16 digits: the rounded double's shortest decimal is the
    // rounded decimal itself, so the text is written from the whole units.
    negative = value < 0 && units != 0;
    const std::string& decimal = intl.DecimalSeparator.empty() ? DotText() : intl.DecimalSeparator;
    // The usual form (symbol first, no blanks anywhere) is written at once.
    if (!negative && UsualMoneyForm(intl)) {
      std::string text(intl.CurrencySymbol);
      AppendMoneyDigits(text, units, places, intl.ThousandSeparator, decimal);
      return text;
    }
    amount = MoneyDigits(units, places, intl.ThousandSeparator, decimal);
  } else if (const double rounded = RoundByMode(kMoneyRoundingMode, intl.CurrDigits, value);
             !std::isfinite(rounded)) {
    amount = "0";
  } else {
    Decimal d = RoundDecimal(ShortestDecimal(rounded), intl.CurrDigits);
    negative = d.neg;
    d.neg = false;
    amount = WindowsSeparators(GroupThousands(ToPlainText(d, intl.CurrDigits)), intl);
  }
  const std::string& sym = intl.CurrencySymbol;
  // The usual form, symbol first, needs no blanks taken out.
  const int pos = kMoneySymbolPosChoice >= 0 ? kMoneySymbolPosChoice : intl.CurrencyFormat;
  if (!negative && (pos < 1 || pos > 3) && sym.find(' ') == std::string::npos &&
      amount.find(' ') == std::string::npos) {
    amount.insert(0, sym);
    return amount;
  }
  std::string text;
  if (!negative) {
    switch (pos) {
      case 1:
        text = amount + sym;
        break;
      case 2:
        text = sym + " " + amount;
        break;
      case 3:
        text = amount + " " + sym;
        break;
      default:
        text = sym + amount;
        break;
    }
  } else {
    int pattern = kMoneyNegPatternChoice >= 0 ? kMoneyNegPatternChoice : intl.NegCurrFormat;
    const std::string& a = amount;
    switch (pattern) {
      case 1:
        text = "-" + sym + a;
        break;
      case 2:
        text = sym + "-" + a;
        break;
      case 3:
        text = sym + a + "-";
        break;
      case 4:
        text = "(" + a + sym + ")";
        break;
      case 5:
        text = "-" + a + sym;
        break;
      case 6:
        text = a + "-" + sym;
        break;
      case 7:
        text = a + sym + "-";
        break;
      case 8:
        text = "-" + a + " " + sym;
        break;
      case 9:
        text = "-" + sym + " " + a;
        break;
      case 10:
        text = a + " " + sym + "-";
        break;
      case 11:
        text = sym + " " + a + "-";
        break;
      case 12:
        text = sym + " -" + a;
        break;
      case 13:
        text = a + "- " + sym;
        break;
      case 14:
        text = "(" + sym + " " + a + ")";
        break;
      case 15:
        text = "(" + a + " " + sym + ")";
        break;
      default:
        text = "(" + sym + a + ")";
        break;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace

std::string FormatMoney(double value) { return FormatMoney(value, IntlSettings()); }

std::string FormatMoney(double value, const TIntlSettings& intl) {
  std::string text = FullMoneyText(value, intl);
  // Bytes bound characters: a text of 255 bytes or fewer is never cut.
  return text.size() <= kShortTextMax ? text : ShortStr(text);
}

void AppendMoney(std::string& out, double value) { AppendMoney(out, value, IntlSettings()); }

void AppendMoney(std::string& out, double value, const TIntlSettings& intl) {
  const int places = intl.CurrDigits;
  std::uint64_t units = 0;
  // The usual case of FullMoneyText, written straight into the text: a
  // positive amount of fewer than 16 digits in the usual form, whose text is
  // far below the 255-character cut.
  if (places >= 0 && places <= 15 && value >= 0 && FastRoundUnits(value, places, units) &&
      units < Pow10Int(15) && UsualMoneyForm(intl) && intl.CurrencySymbol.size() <= 64 &&
      intl.ThousandSeparator.size() <= 8 && intl.DecimalSeparator.size() <= 8) {
    const std::string& decimal = intl.DecimalSeparator.empty() ? DotText() : intl.DecimalSeparator;
    out += intl.CurrencySymbol;
    AppendMoneyDigits(out, units, places, intl.ThousandSeparator, decimal);
    return;
  }
  out += FormatMoney(value, intl);
}

bool MoneyFits(double value) {
  // Far below the bound every amount fits; the text is written only near it.
  if (std::fabs(value) < 1e50) return true;
  if (!std::isfinite(value)) return false;
  const std::string full = FullMoneyText(value, IntlSettings());
  return ShortStr(full).size() == full.size();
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

namespace {

// FloatToStrCut's text of a decimal, with a one-character separator.
std::string PlainCutText(const Decimal& d, int places, char sep) {
  const int n = static_cast<int>(d.digits.size());
  const int wanted = places < 0 ? -places : places;
  std::string text;
  if (d.neg) text.push_back('-');
  if (d.point <= 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < d.point; ++i) text.push_back(i < n ? d.digits[static_cast<std::size_t>(i)] : '0');
  }
  const std::size_t at = text.size();
  text.push_back(sep);
  for (int i = d.point, k = 0; i < n && k < wanted; ++i, ++k)
    text.push_back(i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)]);
  if (places < 0) {
    while (text.size() > at + 1 && text.back() == '0') text.pop_back();
  }
  if (text.size() == at + 1) text.resize(at);
  if (d.neg && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return ShortStr(text);
}

}  // namespace

std::string FloatToStrCut(int places, double value) { return FloatToStrCut(places, value, IntlSettings()); }

std::string FloatToStrCut(int places, double value, const TIntlSettings& intl) {
  // A whole number below 1e15 is its own 15-digit decimal and has no decimals
  // to cut: days per year, whole percentages.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value));
    return std::string(buf, r.ptr);
  }
  const std::string sep = DecimalSep(intl);
  Decimal fast;
  // A plain separator cannot be trimmed or mistaken for a digit or the sign,
  // so the text is written directly.
  if (sep.size() == 1 && sep[0] > ' ' && sep[0] < 127 && !IsDigit(sep[0]) && sep[0] != '-' &&
      std::isfinite(value) && FastCutBase(value, fast)) {
    return PlainCutText(fast, places, sep[0]);
  }
  std::string text = std::isfinite(value) ? ToPlainText(CutBase(value)) : std::string("0");
  text = TrimDisplay(WindowsSeparators(text, intl));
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
  const double whole = std::trunc(value);
  if (1.0 - (value - whole) <= 1e-9) return whole + 1.0;
  std::uint64_t units = 0;
  if (FastCutUnits(value, places, units)) return UnitsToDouble(value < 0, units, places);
  if (IsOwnCut(value, places)) return value;
  double cut = 0;
  if (FastCutToFifteenDigits(value, places, cut)) return cut;
  Decimal fast;
  if (FastCutBase(value, fast) && FastToDouble(CutDecimal(std::move(fast), places), cut)) return cut;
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
