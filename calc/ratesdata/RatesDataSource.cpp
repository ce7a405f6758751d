// Reading the text form of a rates-data file.
#include "calc/ratesdata/RatesDataSource.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "common/dates/Dates.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitBars(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    out.push_back(
        TrimView(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

bool ParseInt(std::string_view text, std::int64_t& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseFixedDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  for (std::size_t i = pos; i < pos + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + width, out);
  return true;
}

// "yyyy-mm-dd", optionally followed by " hh:nn" and ":ss".
bool ParseDateTime(std::string_view text, double& out) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (text.size() < 10 || !ParseFixedDigits(text, 0, 4, year) || text[4] != '-' ||
      !ParseFixedDigits(text, 5, 2, month) || text[7] != '-' || !ParseFixedDigits(text, 8, 2, day))
    return false;
  if (text.size() > 10) {
    if (text.size() < 16 || text[10] != ' ' || !ParseFixedDigits(text, 11, 2, hour) || text[13] != ':' ||
        !ParseFixedDigits(text, 14, 2, minute))
      return false;
    if (text.size() > 16 && (text.size() != 19 || text[16] != ':' || !ParseFixedDigits(text, 17, 2, second)))
      return false;
  }
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
  int m = month, y = year;
  if (year < 1 || day > DaysInMonthOf(m, y)) return false;
  out = SafeEncodeDate(year, month, day) + ((hour * 60.0 + minute) * 60.0 + second) / 86400.0;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  const std::string t = AnsiLowerCase(text);
  if (t == "1" || t == "yes" || t == "true") {
    out = true;
    return true;
  }
  if (t == "0" || t == "no" || t == "false") {
    out = false;
    return true;
  }
  return false;
}

// The value of a field from its text; an error text when it does not read.
std::string ValueOf(const MemField& field, std::string_view text, MemValue& out) {
  out = std::monostate{};
  if (text.empty()) return {};
  const FieldKind kind = field.Kind();
  if (IsIntegerKind(kind)) {
    std::int64_t v = 0;
    if (!ParseInt(text, v)) return "not a whole number";
    out = v;
  } else if (IsFloatKind(kind)) {
    double v = 0;
    if (!ParseFloat(text, v)) return "not a number";
    out = v;
  } else if (kind == FieldKind::Boolean) {
    bool v = false;
    if (!ParseBool(text, v)) return "not 1/0, yes/no or true/false";
    out = v;
  } else if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
    double v = 0;
    if (!ParseDateTime(text, v)) return "not a date yyyy-mm-dd";
    out = MemDate{v};
  } else {
    out = std::string(text);
  }
  return {};
}

std::string LineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

std::string ParseRatesDataSource(std::string_view text, RatesDataSysh& sysh, RatesDataBody& body) {
  sysh = RatesDataSysh{};
  body.Clear();
  body.ShapeTables();
  enum class Part { None, File, Series, Rates } part = Part::None;
  std::vector<int> columns;  // field index per column of the current table
  bool haveHeader = false;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimView(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::string name = AnsiLowerCase(line);
      if (name == "[file]") {
        part = Part::File;
      } else if (name == "[series]") {
        part = Part::Series;
      } else if (name == "[rates]") {
        part = Part::Rates;
      } else {
        return LineError(lineNo, "unknown section " + std::string(line));
      }
      haveHeader = false;
      columns.clear();
      continue;
    }
    if (part == Part::None) return LineError(lineNo, "a line before the first section");
    if (part == Part::File) {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) return LineError(lineNo, "expected key = value");
      const std::string key = AnsiLowerCase(TrimView(line.substr(0, eq)));
      const std::string_view value = TrimView(line.substr(eq + 1));
      std::int64_t number = 0;
      if (key == "name") {
        sysh.dataSetName = std::string(value);
      } else if (key == "number" || key == "build") {
        if (!ParseInt(value, number) || number < INT32_MIN || number > INT32_MAX)
          return LineError(lineNo, key + " is not a whole number");
        (key == "number" ? sysh.dataSetNumber : sysh.build) = static_cast<std::int32_t>(number);
      } else if (key == "version") {
        if (!ParseDateTime(value, sysh.version) && !ParseFloat(value, sysh.version))
          return LineError(lineNo, "version is neither a date-time nor a day number");
      } else if (key == "packages") {
        sysh.packages = AnsiUpperCase(value);
      } else {
        return LineError(lineNo, "unknown key " + key);
      }
      continue;
    }
    MemTable& table = part == Part::Series ? body.Dat : body.Rat;
    const std::vector<std::string_view> cells = SplitBars(line);
    if (!haveHeader) {
      for (std::string_view cell : cells) {
        const int index = table.FieldIndex(cell);
        if (index <= 0)
          return LineError(lineNo, "the " + table.Name() + " table has no field " + std::string(cell));
        columns.push_back(index);
      }
      haveHeader = true;
      continue;
    }
    if (cells.size() != columns.size()) {
      return LineError(
          lineNo, std::to_string(cells.size()) + " values for " + std::to_string(columns.size()) + " fields");
    }
    std::vector<MemValue> values(static_cast<std::size_t>(table.FieldCount()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const MemField& field = table.Field(columns[i]);
      const std::string why = ValueOf(field, cells[i], values[static_cast<std::size_t>(columns[i])]);
      if (!why.empty())
        return LineError(lineNo, field.FieldName() + " \"" + std::string(cells[i]) + "\" is " + why);
    }
    try {
      table.AppendRow(std::move(values));
    } catch (const MemTableError& e) {
      return LineError(lineNo, e.what());
    }
  }
  return {};
}

}  // namespace zqt
