/*
 * Keeps one program-wide record of international settings and the program's date formats, all held
 * in a single function-local static state. An installed provider supplies the named texts.
 * ReadIntlSource calls that provider and turns any exception into an empty source.
 * ReadIntlSettings parses the texts into the record. StartIntlSettings and ApplyDateFormat both
 * end in UseShortDateFormat, which stores the short format and its kept copy, rereads the record
 * and derives the display format. The provider must be installed before StartIntlSettings;
 * otherwise every key reads empty and the program's "dd/mm/yyyy" default is used.
 */
#include "common/dates/IntlSettings.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <utility>

#include "common/text/Strings.h"

namespace zqt {
namespace {

// The short format and its kept copy are written together in UseShortDateFormat.
// FinishIntlSettings copies the kept one back, and clears the display format.
struct IntlState {
  TIntlSettings settings;
  std::function<TIntlSource()> provider;
  std::string shortDateFormat = "dd/mm/yyyy";
  std::string keptShortDateFormat = "dd/mm/yyyy";
  std::string displayDateFormat = "dd/mm/yyyy";
};

// Built on first use, so every accessor and reader works on the same record.
IntlState& State() {
  static IntlState state;
  return state;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string SourceText(const TIntlSource& source, std::string_view key) {
  auto it = source.find(key);
  return it == source.end() ? std::string() : it->second;
}

// Position of the first occurrence of `what` in `text`, letters compared
// without regard to case (ASCII: format letters are ASCII).
std::size_t FindNoCase(std::string_view text, std::string_view what) {
  // An empty pattern never matches, so HasYearPart("") is false.
  if (what.empty() || what.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + what.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < what.size(); ++j) {
      if (LowerAscii(text[i + j]) != LowerAscii(what[j])) {
        same = false;
        break;
      }
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

bool HasYearPart(std::string_view format) { return FindNoCase(format, "yy") != std::string_view::npos; }

std::string SystemShortDateFormat() { return SourceText(ReadIntlSource(), "sShortDate"); }

}  // namespace

TIntlSettings& IntlSettings() { return State().settings; }

void SetIntlSourceProvider(std::function<TIntlSource()> provider) { State().provider = std::move(provider); }

TIntlSource ReadIntlSource() {
  auto& provider = State().provider;
  if (!provider) return {};
  try {
    return provider();
  } catch (...) {
    return {};
  }
}

int64_t IntlTextToInt(std::string_view text) {
  std::string s;
  for (char c : text) s.push_back(LowerAscii(c));
  const std::string trimmed = Trim(s);
  std::string_view t = trimmed;
  if (t.empty()) return 0;
  if (t.front() == '$') {
    t.remove_prefix(1);
    if (t.empty()) return 0;
    uint64_t value = 0;
    for (char c : t) {
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else
        return 0;
      // Another shift would push set bits past 64, so a hexadecimal value longer than 16 digits
      // reads as 0.
      if (value > (std::numeric_limits<uint64_t>::max() >> 4)) return 0;
      value = (value << 4) | static_cast<uint64_t>(digit);
    }
    // A full 64-bit pattern reads as the signed value it spells.
    return static_cast<int64_t>(value);
  }
  while (!t.empty() && (t.front() == ' ' || t.front() == '0')) t.remove_prefix(1);
  // "000" and "  " end here with 0.
  if (t.empty()) return 0;  // only zeros
  int64_t value = 0;
  // from_chars takes a leading "-", so "-05" gives -5; a value beyond int64 or trailing text such
  // as "12a" gives 0.
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 10);
  if (ec != std::errc() || ptr != t.data() + t.size()) return 0;
  return value;
}

void ReadIntlSettings(TIntlSettings& s, const TIntlSource& source) {
  s.CurrencySymbol = CutChars(SourceText(source, "sCurrency"), 5);
  s.DecimalSeparator = CutChars(SourceText(source, "sDecimal"), 1);
  s.ThousandSeparator = CutChars(SourceText(source, "sThousand"), 1);
  s.ListSeparator = CutChars(SourceText(source, "sList"), 1);
  // Byte fields keep the low byte, as a byte setting holds it.
  s.NegCurrFormat = static_cast<uint8_t>(IntlTextToInt(SourceText(source, "iNegCurr")));
  s.CurrDigits = static_cast<uint8_t>(IntlTextToInt(SourceText(source, "iCurrDigits")));
  s.CurrencyFormat = static_cast<uint8_t>(IntlTextToInt(SourceText(source, "iCurrency")));
  s.Digits = static_cast<uint8_t>(IntlTextToInt(SourceText(source, "iDigits")));
  s.DateSeparator = CutChars(SourceText(source, "sDate"), 1);
  // The 64-bit value is narrowed to the field's 32 bits.
  s.Country = static_cast<int32_t>(IntlTextToInt(SourceText(source, "iCountry")));
}

void ReadIntlSettings() { ReadIntlSettings(State().settings, ReadIntlSource()); }

const std::string& ShortDateFormat() { return State().shortDateFormat; }

const std::string& DisplayDateFormat() { return State().displayDateFormat; }

std::string WideDateFormat(std::string_view format) {
  std::string f(format);
  // For "d/m/yy": "yy" at 4 becomes "d/m/yyyy", the first "m" gives "d/mm/yyyy", the first "d"
  // gives "dd/mm/yyyy". Each part is widened only when its wide form is absent.
  if (FindNoCase(f, "yyyy") == std::string::npos) {
    auto p = FindNoCase(f, "yy");
    if (p != std::string::npos) f.replace(p, 2, "yyyy");
  }
  if (FindNoCase(f, "mm") == std::string::npos) {
    auto p = FindNoCase(f, "m");
    if (p != std::string::npos) f.replace(p, 1, "mm");
  }
  if (FindNoCase(f, "dd") == std::string::npos) {
    auto p = FindNoCase(f, "d");
    if (p != std::string::npos) f.replace(p, 1, "dd");
  }
  for (char& c : f) c = LowerAscii(c);
  return f;
}

std::string WideDateFormat() { return WideDateFormat(State().shortDateFormat); }

std::string WideDateFormatWithDay() { return "ddd " + WideDateFormat(); }

namespace {

// Makes `format` the short date format, kept for FinishIntlSettings, and
// rereads the locale values and the display format that follow from it.
void UseShortDateFormat(const std::string& format) {
  auto& st = State();
  st.shortDateFormat = format;
  st.keptShortDateFormat = format;
  // The record is reread after the format is stored, and the display format is derived from the
  // format just set.
  ReadIntlSettings();
  st.displayDateFormat = WideDateFormat(st.shortDateFormat);
}

}  // namespace

void ApplyDateFormat(std::string_view format) {
  std::string f(format);
  // The system format is used as it comes, without the "yy" check StartIntlSettings makes.
  if (!HasYearPart(f)) f = SystemShortDateFormat();
  UseShortDateFormat(f);
}

void StartIntlSettings() {
  std::string system = SystemShortDateFormat();
  // A locale that gives no usable short date keeps the program's own default.
  if (!HasYearPart(system)) system = "dd/mm/yyyy";
  UseShortDateFormat(system);
}

void FinishIntlSettings() {
  auto& st = State();
  st.shortDateFormat = st.keptShortDateFormat;
  // After this call DisplayDateFormat returns an empty text until a format is applied again.
  st.displayDateFormat.clear();
}

}  // namespace zqt
