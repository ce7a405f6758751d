#include "common/text/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "common/text/Csv.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

// Bad bytes decode to U+FFFD (see platform/Utf8.h), so a routine that rewrites
// the text writes them back as that character.
std::u32string Decode(std::string_view s) { return DecodeUtf8(s); }

std::string Encode(std::u32string_view u) { return EncodeUtf8(u); }

// Upper/lower pairs of the letters Windows-1252 holds beyond Latin-1.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kExtraPairs{{
    {0x0160, 0x0161},  // S caron
    {0x0152, 0x0153},  // OE
    {0x017D, 0x017E},  // Z caron
    {0x0178, 0x00FF},  // Y diaeresis
}};

char32_t FoldLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  for (auto [u, l] : kExtraPairs)
    if (c == u) return l;
  return c;
}

char32_t FoldUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  for (auto [u, l] : kExtraPairs)
    if (c == l) return u;
  return c;
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Where `pattern` (already folded to lower case) matches `text` at `pos`;
// '?' in the pattern matches any one character.
bool WildMatchAt(const std::u32string& text, std::size_t pos, const std::u32string& pattern) {
  if (pos + pattern.size() > text.size()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] == U'?') continue;
    if (FoldLower(text[pos + k]) != pattern[k]) return false;
  }
  return true;
}

std::u32string FoldedLower(std::string_view s) {
  std::u32string u = Decode(s);
  for (auto& c : u) c = FoldLower(c);
  return u;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    std::size_t end = nl;
    if (end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    start = nl + 1;
  }
  return lines;
}

std::optional<std::string>& CommandLineOverride() {
  static std::optional<std::string> value;
  return value;
}

}  // namespace

std::string CutChars(std::string_view text, std::size_t count) {
  if (text.size() <= count) return std::string(text);  // bytes bound characters
  return std::string(text.substr(0, Utf8PrefixSize(text, count)));
}

std::string ShortStr(std::string_view text) { return CutChars(text, kShortTextMax); }

std::string AnsiUpperCase(std::string_view text) {
  std::u32string u = Decode(text);
  for (auto& c : u) c = FoldUpper(c);
  return Encode(u);
}

std::string AnsiLowerCase(std::string_view text) { return Encode(FoldedLower(text)); }

int CompareText(std::string_view a, std::string_view b) {
  const std::u32string ua = FoldedLower(a);
  const std::u32string ub = FoldedLower(b);
  const int c = ua.compare(ub);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlankByte(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlankByte(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::int64_t SafeStrToInt64(std::string_view text) {
  const std::string s = AnsiLowerCase(Trim(ShortStr(text)));
  if (s.empty()) return 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (s[0] == '$') {
    ++first;
    if (first == last) return 0;
    for (const char* p = first; p < last; ++p) {
      const bool hex = (*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f');
      if (!hex) return 0;
    }
    std::uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v, 16);
    if (ec != std::errc() || ptr != last) return 0;
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    return static_cast<std::int64_t>(v);
  }
  while (first < last && (*first == ' ' || *first == '0')) ++first;
  if (first == last) return 0;
  if (*first != '-' && !(*first >= '0' && *first <= '9')) return 0;
  for (const char* p = first + 1; p < last; ++p)
    if (!(*p >= '0' && *p <= '9')) return 0;
  std::int64_t v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v, 10);
  if (ec != std::errc() || ptr != last) return 0;
  return v;
}

std::string IntToShortStr(std::int64_t value) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string IIfStr(bool condition, std::string_view a, std::string_view b) {
  return std::string(condition ? a : b);
}

std::string CharStr(char ch, int count) {
  count = std::clamp(count, 0, static_cast<int>(kShortTextMax));
  return std::string(static_cast<std::size_t>(count), ch);
}

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  const auto len = static_cast<long long>(Utf8Length(text));
  if (width > len) out.append(static_cast<std::size_t>(width - len), ' ');
  return out;
}

std::string PadLeftWith(std::string_view text, int width, char ch) {
  std::string s = ShortStr(text);
  const auto len = static_cast<long long>(Utf8Length(s));
  const long long w = std::min<long long>(width, static_cast<long long>(kShortTextMax));
  if (w > len) s.insert(0, static_cast<std::size_t>(w - len), ch);
  return ShortStr(s);
}

std::string PadLeft(std::string_view text, int width) { return PadLeftWith(text, width, ' '); }

std::string IntToStrPad(std::int64_t value, int width) { return PadLeft(IntToShortStr(value), width); }

std::string IntToStrZero(std::int64_t value, int width) {
  std::string s = IntToStrPad(value, width);
  std::replace(s.begin(), s.end(), ' ', '0');
  return s;
}

std::string ZeroFillInt(std::int64_t value, int width) { return IntToStrZero(value, width); }

std::string BoolText(bool value) { return value ? "True" : "False"; }

bool IsTrueText(std::string_view text) {
  const std::string s = AnsiUpperCase(TrimOuter(ShortStr(text)));
  static constexpr std::string_view kTrue[] = {"Y", "1", "ON", "YES", "T", "TRUE", "OK"};
  return std::find(std::begin(kTrue), std::end(kTrue), s) != std::end(kTrue);
}

std::string TrimOuter(std::string_view text) {
  const std::u32string u = Decode(text);
  auto keep = [](char32_t c) { return (c >= 33 && c <= 127) || c == 171 || c == 187; };
  std::size_t b = 0, e = u.size();
  while (b < e && !keep(u[b])) ++b;
  while (e > b && !keep(u[e - 1])) --e;
  return Encode(std::u32string_view(u).substr(b, e - b));
}

bool SameTrimmed(std::string_view a, std::string_view b) {
  return Trim(AnsiLowerCase(a)) == Trim(AnsiLowerCase(b));
}

bool DiffTrimmed(std::string_view a, std::string_view b) { return !SameTrimmed(a, b); }

std::string ProperCaseName(std::string_view text) {
  std::string s(text);
  if (s.empty()) return s;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  for (char& c : s) c = lower(c);
  s[0] = upper(s[0]);
  // Backwards on purpose: the Mc/Mac test sees the text as the walk has left it,
  // so it only fires for a name that begins with Mc or Mac.
  for (std::size_t i = s.size() - 1; i >= 1; --i) {
    const char prev = s[i - 1];
    const bool afterMark = prev == ' ' || prev == '\'' || prev == '(' || prev == '-' || prev == '.' ||
                           prev == '/' || prev == '\\';
    const bool afterMc = i >= 2 && s[i - 2] == 'M' && s[i - 1] == 'c';
    const bool afterMac = i >= 3 && s[i - 3] == 'M' && s[i - 2] == 'a' && s[i - 1] == 'c';
    if (afterMark || afterMc || afterMac) s[i] = upper(s[i]);
  }
  return s;
}

void StrToCharBuf(char* buffer, std::size_t size, std::string_view text) {
  if (buffer == nullptr || size == 0) return;
  std::fill(buffer, buffer + size, '\0');
  const std::size_t n = Utf8FitSize(text, size - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
}

namespace {

std::vector<std::u32string> WrapLine(const std::u32string& line) {
  constexpr std::size_t kWidth = 80;
  auto isBreak = [](char32_t c) { return c == '\t' || c == ' ' || c == '-' || c == '.' || c == ';'; };
  auto isQuote = [](char32_t c) { return c == '\'' || c == '"'; };
  std::vector<std::u32string> out;
  std::size_t start = 0;
  while (line.size() - start > kWidth) {
    std::size_t fit = 0;    // end of the last break that fits, 0 when none
    std::size_t after = 0;  // end of the first break beyond the width
    char32_t quote = 0;
    for (std::size_t i = start; i < line.size(); ++i) {
      const char32_t c = line[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
        continue;
      }
      // A lone apostrophe (as in "can't") opens no quoted part: only a mark
      // that is closed later on the line protects what lies between.
      if (isQuote(c) && line.find(c, i + 1) != std::u32string::npos) {
        quote = c;
        continue;
      }
      if (!isBreak(c)) continue;
      const std::size_t end = i + 1;
      if (end - start <= kWidth) {
        fit = end;
      } else {
        after = end;
        break;
      }
    }
    std::size_t cut = fit != 0 ? fit : after;
    if (cut == 0 || cut >= line.size()) break;
    out.push_back(line.substr(start, cut - start));
    start = cut;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  }
  if (start < line.size() || out.empty()) out.push_back(line.substr(start));
  return out;
}

}  // namespace

std::string WrapText80(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  std::string out;
  bool first = true;
  for (const auto& line : lines) {
    for (const auto& piece : WrapLine(Decode(line))) {
      if (!first) out += "\r\n";
      out += Encode(piece);
      first = false;
    }
  }
  if (!text.empty() && text.back() == '\n') out += "\r\n";
  return out;
}

std::string ExtractUrlFileName(std::string_view path) {
  std::string s(path);
  if (auto p = s.find_last_of('/'); p != std::string::npos) s.erase(0, p + 1);
  if (auto p = s.find_last_of('\\'); p != std::string::npos) s.erase(0, p + 1);
  if (auto p = s.find('?'); p != std::string::npos && p > 0) s.erase(p);
  if (auto p = s.find('&'); p != std::string::npos && p > 0) s.erase(p);
  return s;
}

bool HasFileExt(std::string_view fileName, std::string_view ext) {
  std::string_view name = fileName;
  if (auto p = name.find_last_of('/'); p != std::string_view::npos) name.remove_prefix(p + 1);
  const auto dot = name.find_last_of('.');
  const std::string_view own = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  return AnsiUpperCase(own) == "." + AnsiUpperCase(ext);
}

int StrReplaceAll(std::string& text, std::string_view find, std::string_view replacement) {
  if (find == replacement || find.empty()) return 0;
  int count = 0;
  std::size_t pos = 0;
  while ((pos = text.find(find, pos)) != std::string::npos) {
    text.replace(pos, find.size(), replacement);
    pos += replacement.size();
    ++count;
  }
  return count;
}

int ReplaceAll(std::string& text, std::string_view find, std::string_view replacement) {
  return StrReplaceAll(text, find, replacement);
}

int ReplaceAllNoCase(std::string& text, std::string_view find, std::string_view replacement) {
  if (find == replacement || find.empty()) return 0;
  const std::u32string u = Decode(text);
  const std::u32string pattern = FoldedLower(find);
  std::string out;
  out.reserve(text.size());
  int count = 0;
  std::size_t i = 0;
  while (i < u.size()) {
    if (WildMatchAt(u, i, pattern)) {
      out.append(replacement);
      i += pattern.size();
      ++count;
    } else {
      AppendUtf8(out, u[i]);
      ++i;
    }
  }
  if (count > 0) text = std::move(out);
  return count;
}

bool ContainsWildNoCase(std::string_view text, std::string_view pattern) {
  const std::u32string u = Decode(text);
  const std::u32string p = FoldedLower(pattern);
  if (p.empty()) return true;
  for (std::size_t i = 0; i + p.size() <= u.size(); ++i)
    if (WildMatchAt(u, i, p)) return true;
  return false;
}

void ReplaceToken(std::string& text, std::string_view token, std::string_view value) {
  if (token.empty()) return;
  if (value.find(token) != std::string_view::npos) {
    // Searching the text again from its start would find the token inside every
    // value just inserted and never end: go on after the inserted value instead.
    std::size_t pos = 0;
    while ((pos = text.find(token, pos)) != std::string::npos) {
      text.replace(pos, token.size(), value);
      pos += value.size();
    }
    return;
  }
  // Nothing before the last hit's start minus the token's length can match, so
  // resuming there finds exactly what a search from the start would find.
  std::size_t pos = 0;
  while ((pos = text.find(token, pos)) != std::string::npos) {
    text.replace(pos, token.size(), value);
    pos = pos >= token.size() - 1 ? pos - (token.size() - 1) : 0;
  }
}

std::string NumberToLetters(std::int64_t number, std::string_view alphabet) {
  const std::u32string letters = Decode(ShortStr(alphabet));
  const std::uint64_t base = letters.size();
  std::uint64_t n = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  if (n == 0 || base == 0) return {};
  if (base == 1) {
    // Bijective base 1 is n copies of the one letter; no more than fit a short text.
    const std::uint64_t count = std::min<std::uint64_t>(n, kShortTextMax);
    return Encode(std::u32string(static_cast<std::size_t>(count), letters[0]));
  }
  std::u32string out;
  do {
    std::uint64_t r = n % base;
    if (r == 0) r = base;
    out.insert(out.begin(), letters[static_cast<std::size_t>(r - 1)]);
    n = (n - r) / base;
  } while (n > base);
  if (n > 0) out.insert(out.begin(), letters[static_cast<std::size_t>(n - 1)]);
  return ShortStr(Encode(out));
}

std::string LetterOf(std::int64_t number) { return NumberToLetters(number, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

std::string RomanNumeral(int number, bool upper) {
  if (number < 1 || number > 9999) return {};
  static constexpr const char* kHundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
  static constexpr const char* kTens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
  static constexpr const char* kUnits[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
  std::string s(static_cast<std::size_t>(number / 1000), 'm');
  s += kHundreds[(number / 100) % 10];
  s += kTens[(number / 10) % 10];
  s += kUnits[number % 10];
  return upper ? AnsiUpperCase(s) : s;
}

std::string NumberLines(std::string_view text, int style, std::string_view exclusions) {
  if (style < nlsNumberDot || style > nlsHtmlListItem) return std::string(text);
  const std::vector<std::string> patterns = SplitCsv(exclusions);
  auto excluded = [&](const std::string& line) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return ContainsWildNoCase(line, p); });
  };
  std::string out;
  int counter = 0;
  bool inParagraph = false;
  for (const std::string& line : SplitLines(text)) {
    if (Trim(line).empty() || excluded(line)) {
      inParagraph = false;
      out += line;
    } else if (inParagraph) {
      out += line;
    } else {
      inParagraph = true;
      const int n = ++counter;
      const std::string num = IntToShortStr(n);
      switch (style) {
        case nlsNumberDot:
          out += num + ". " + line;
          break;
        case nlsLowerLetterParen:
          out += "(" + AnsiLowerCase(LetterOf(n)) + ") " + line;
          break;
        case nlsLowerRomanParen:
          out += "(" + RomanNumeral(n, false) + ") " + line;
          break;
        case nlsUpperLetterDot:
          out += LetterOf(n) + ". " + line;
          break;
        case nlsUpperRomanDot:
          out += RomanNumeral(n, true) + ". " + line;
          break;
        case nlsNumberParen:
          out += "(" + num + ") " + line;
          break;
        case nlsUpperLetterParen:
          out += "(" + LetterOf(n) + ") " + line;
          break;
        default:
          out += "<li class=\"plain\">" + line + "</li>";
          break;
      }
    }
    out += "\r\n";
  }
  return out;
}

std::string ProgramCommandLine() {
  if (CommandLineOverride()) return *CommandLineOverride();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!raw.empty() && raw.back() == '\0') raw.pop_back();
  std::replace(raw.begin(), raw.end(), '\0', ' ');
  return raw;
}

void SetProgramCommandLine(std::string commandLine) { CommandLineOverride() = std::move(commandLine); }

void ResetProgramCommandLine() { CommandLineOverride().reset(); }

bool HasSwitch(std::string_view switchText, bool ignoreCase) {
  std::string hay = " " + CutChars(ProgramCommandLine(), kShortTextMax) + " ";
  std::string needle = " " + std::string(switchText) + " ";
  if (ignoreCase) {
    hay = AnsiLowerCase(hay);
    needle = AnsiLowerCase(needle);
  }
  return hay.find(needle) != std::string::npos;
}

bool IsPostProduction() { return HasSwitch("/pp", true); }

}  // namespace zqt
