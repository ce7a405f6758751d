#include "common/files/IniHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "common/dates/DateFormat.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

constexpr std::string_view kNoDateText = "00/00/0000";

// Reads "yyyy-mm-dd"; false unless the text is exactly such a real date.
bool ParseIsoDate(std::string_view text, int& year, int& month, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&text](std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return false;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  int y = 0, m = 0, d = 0;
  SafeDecodeDate(SafeEncodeDate(year, month, day), y, m, d);
  return y == year && m == month && d == day;
}

// True when the short-date text holds exactly the day, month and year of the
// ISO companion, in any order: the two keys were written together, and the
// short text was not changed since by anything that does not know the
// companion (an earlier version of the program, a hand edit).
bool ShortTextMatches(std::string_view text, int year, int month, int day) {
  std::vector<std::string> groups;
  std::string current;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      current.push_back(c);
    } else if (!current.empty()) {
      groups.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) groups.push_back(current);
  if (groups.size() != 3) return false;
  // A group too long for any day, month or year is no match; it is never
  // summed up, so ten digits cannot overflow.
  auto value = [](const std::string& g) {
    if (g.size() > 6) return -1;
    int v = 0;
    for (char c : g) v = v * 10 + (c - '0');
    return v;
  };
  auto isYear = [&](const std::string& g) {
    return g.size() <= 2 ? value(g) == year % 100 : value(g) == year;
  };
  std::array<int, 3> order = {0, 1, 2};
  do {
    const std::string& y = groups[static_cast<std::size_t>(order[0])];
    const std::string& m = groups[static_cast<std::size_t>(order[1])];
    const std::string& d = groups[static_cast<std::size_t>(order[2])];
    if (isYear(y) && m.size() <= 2 && d.size() <= 2 && value(m) == month && value(d) == day) return true;
  } while (std::next_permutation(order.begin(), order.end()));
  return false;
}

// A date text of a file written before the companion key existed, when the
// current short date format cannot read it: the order it was written in is
// then the other one the user could choose.
double ReadInAnyOrder(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c == '.' || c == '-') c = '/';
  for (std::string_view format : {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"}) {
    double date = 0;
    if (ParseDateText(format, t, "/", Today(), date)) return date;
  }
  return 0;
}

// From this size on the reader leaves a value uncut: the cut looks at 15
// significant digits, which would change the whole part of such a value, and a
// value this large has no 10th decimal worth keeping anyway.
constexpr double kUncutFrom = 1e15;

}  // namespace

std::string IniFloatText(double value) {
  std::string grouped = FloatToGroupedText(10, value);
  if (!std::isfinite(value)) return grouped;
  // The reader takes at most 255 characters: a value whose grouped text is
  // longer (about 1e190 and more) would come back cut to a fraction of itself,
  // so it is written in the shortest exact form, which the reader (and the
  // earlier program's) takes as well.
  if (grouped.size() <= kShortTextMax) return grouped;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, static_cast<std::size_t>(r.ptr - buf));
}

double IniFloatValue(std::string_view text) {
  double v = ParseFloat(ShortStr(text));
  if (std::fabs(v) < kUncutFrom) v = CutDecimals(10, v);
  return std::isfinite(v) ? v : 0.0;
}

// Always with a four-digit year: a two-digit year read back under another
// century rule would move the date.
std::string IniDateText(double date) {
  std::string text = DateStrCentury(date);
  if (text.empty()) text = FormatDateText(WideDateFormat(), std::trunc(date), IntlSettings().DateSeparator);
  return text;
}

std::string IniDateIsoKey(std::string_view key) { return std::string(key) + ".iso"; }

bool IniRWString(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                 std::string_view defaultValue, std::string& value) {
  if (reading) {
    value = ini.ReadString(section, key, defaultValue);
    return true;
  }
  return ini.WriteString(section, key, value);
}

bool IniRWInt(IniFile& ini, std::string_view section, std::string_view key, bool reading,
              int32_t defaultValue, int32_t& value) {
  if (reading) {
    value = ini.ReadInteger(section, key, defaultValue);
    return true;
  }
  return ini.WriteInteger(section, key, value);
}

bool IniRWFloat(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                double defaultValue, double& value) {
  std::string text = reading ? std::string() : IniFloatText(value);
  bool ok = IniRWString(ini, section, key, reading, IniFloatText(defaultValue), text);
  if (reading) value = IniFloatValue(text);
  return ok;
}

bool IniRWBool(IniFile& ini, std::string_view section, std::string_view key, bool reading, bool defaultValue,
               bool& value) {
  if (reading) {
    value = ini.ReadBool(section, key, defaultValue);
    return true;
  }
  return ini.WriteBool(section, key, value);
}

bool IniRWByte(IniFile& ini, std::string_view section, std::string_view key, bool reading,
               uint8_t defaultValue, uint8_t& value) {
  int32_t v = value;
  bool ok = IniRWInt(ini, section, key, reading, defaultValue, v);
  if (reading) value = static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu);
  return ok;
}

bool IniRWByteInRange(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                      uint8_t defaultValue, uint8_t& value, uint8_t lowest, uint8_t highest) {
  if (!reading) return IniRWByte(ini, section, key, false, defaultValue, value);
  // Read the whole integer: a stored 260 must not pass as 4 after cutting.
  int32_t v = ini.ReadInteger(section, key, defaultValue);
  value = (v >= lowest && v <= highest) ? static_cast<uint8_t>(v) : defaultValue;
  return true;
}

bool IniRWChecked(IniFile& ini, std::string_view section, std::string_view key, bool reading,
                  bool defaultValue, CheckableItem* item) {
  if (!item) return true;
  bool checked = reading ? false : item->Checked();
  bool ok = IniRWBool(ini, section, key, reading, defaultValue, checked);
  if (reading) item->SetChecked(checked);
  return ok;
}

bool IniRWDate(IniFile& ini, std::string_view section, std::string_view key, bool reading,
               double defaultValue, double& value) {
  const std::string isoKey = IniDateIsoKey(key);
  if (!reading) {
    std::string iso = FormatDateText("yyyy-mm-dd", std::trunc(value), "-");
    ini.beginUpdate();
    bool ok = ini.WriteString(section, key, IniDateText(value));
    ok = ini.WriteString(section, isoKey, iso) && ok;
    return ini.endUpdate() && ok;
  }
  std::string text = ShortStr(ini.ReadString(section, key, IniDateText(defaultValue)));
  if (text.empty() || text == kNoDateText) {
    value = 0;
    return true;
  }
  int year = 0, month = 0, day = 0;
  if (ParseIsoDate(ini.ReadString(section, isoKey, ""), year, month, day) &&
      ShortTextMatches(text, year, month, day)) {
    value = SafeEncodeDate(year, month, day);
    return true;
  }
  value = SafeStrToDate(text);
  if (value == 0) value = ReadInAnyOrder(text);
  return true;
}

bool IniWriteStrings(const StringList& lines, std::string_view section, const std::string& iniFileName) {
  // A line the file cannot hold (a line break, a NUL) is left out and the
  // others numbered on, so that "Count" always counts the keys that follow;
  // the answer is then false.
  std::vector<std::string> copy;
  bool allKept = true;
  for (const std::string& line : lines.Texts()) {
    if (IniFile::CanHoldValue(line))
      copy.push_back(line);
    else
      allKept = false;
  }
  IniFile ini(iniFileName);
  ini.beginUpdate();
  bool ok = ini.EraseSection(section);
  int32_t count = static_cast<int32_t>(copy.size());
  ok = IniRWInt(ini, section, "Count", false, 0, count) && ok;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    std::string line = copy[i];
    ok = IniRWString(ini, section, std::to_string(i + 1), false, "", line) && ok;
  }
  return ini.endUpdate() && ok && allKept;
}

void IniReadNumbered(StringList& list, std::string_view section, const std::string& iniFileName) {
  list.Clear();
  IniFile ini(iniFileName);
  for (const std::string& line : ini.ReadSectionValues(section)) {
    std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    std::int64_t number = SafeStrToInt64(line.substr(0, eq));
    if (number > 0) list.AddObject(line.substr(eq + 1), number);
  }
}

}  // namespace zqt
