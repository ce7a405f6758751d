#include "common/dates/DateFormat.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "common/dates/Dates.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

// Days from 1899-12-30 to 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int64_t kUnixEpochDay = 25569;

const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Appends the value with at least `width` digits, written in place: dates are
// written by the thousand in a calculation.
void AppendPadded(std::string& out, int64_t value, int width) {
  if (value >= 0 && value < 10000 && width <= 4) {
    // Days, months, four-digit years: at most four digits.
    const int digits = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    const int n = digits > width ? digits : width;
    char small[4];
    auto v = static_cast<unsigned>(value);
    for (int k = n; k-- > 0; v /= 10) small[k] = static_cast<char>('0' + v % 10);
    out.append(small, static_cast<std::size_t>(n));
    return;
  }
  char buf[48];
  char* p = buf;
  if (value < 0) *p++ = '-';
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
  for (auto n = r.ptr - digits; n < width; ++n) *p++ = '0';
  for (const char* d = digits; d < r.ptr; ++d) *p++ = *d;
  out.append(buf, p);
}

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view what) {
  if (pos + what.size() > text.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (Lower(text[pos + i]) != Lower(what[i])) return false;
  }
  return true;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

}  // namespace

std::vector<DateFormatPart> SplitDateFormat(std::string_view format) {
  using Kind = DateFormatPart::Kind;
  std::vector<DateFormatPart> parts;
  std::size_t i = 0;
  while (i < format.size()) {
    DateFormatPart part;
    const char c = format[i];
    std::size_t len = 1;
    if (c == '\'' || c == '"') {
      const std::size_t end = format.find(c, i + 1);
      const std::size_t close = end == std::string_view::npos ? format.size() : end;
      part.kind = Kind::Quoted;
      part.quoted = format.substr(i + 1, close - i - 1);
      len = (close < format.size() ? close + 1 : close) - i;
    } else if (StartsWithNoCase(format, i, "am/pm")) {
      part.kind = Kind::AmPm;
      part.upper = c == 'A';
      len = 5;
    } else if (StartsWithNoCase(format, i, "a/p")) {
      part.kind = Kind::AP;
      part.upper = c == 'A';
      len = 3;
    } else if (const char l = Lower(c);
               l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'z') {
      while (i + len < format.size() && Lower(format[i + len]) == l) ++len;
      part.kind = Kind::Letters;
      part.letter = l;
      part.count = len;
    } else if (c == '/') {
      part.kind = Kind::Separator;
    } else {
      len = Utf8At(format, i).size;
    }
    part.text = format.substr(i, len);
    parts.push_back(part);
    i += len;
  }
  return parts;
}

std::string FormatDateText(std::string_view format, double date, std::string_view dateSeparator) {
  return FormatDateParts(SplitDateFormat(format), date, dateSeparator);
}

std::string FormatDateParts(const std::vector<DateFormatPart>& parts, double date,
                            std::string_view dateSeparator) {
  std::string out;
  out.reserve(16);
  AppendDateParts(out, parts, date, dateSeparator);
  return out;
}

void AppendDateParts(std::string& out, const std::vector<DateFormatPart>& parts, double date,
                     std::string_view dateSeparator) {
  if (!std::isfinite(date)) return;
  const double whole = std::trunc(date);
  if (whole < kFirstCalendarDay || whole > kLastCalendarDay) return;
  const auto serial = static_cast<int64_t>(whole);
  const std::chrono::sys_days sd{std::chrono::days{serial - kUnixEpochDay}};
  const std::chrono::year_month_day ymd{sd};
  const int year = static_cast<int>(ymd.year());
  const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  const int weekday = static_cast<int>(std::chrono::weekday{sd}.c_encoding());
  // The time of day: the fraction's size, also for dates before 1899-12-30.
  int64_t ms = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  const int hour = static_cast<int>(ms / 3600000);
  const int minute = static_cast<int>(ms / 60000 % 60);
  const int second = static_cast<int>(ms / 1000 % 60);
  const int milli = static_cast<int>(ms % 1000);

  using Kind = DateFormatPart::Kind;
  bool twelveHour = false;
  for (const DateFormatPart& part : parts) {
    if (part.kind == Kind::AmPm || part.kind == Kind::AP) twelveHour = true;
  }

  for (const DateFormatPart& part : parts) {
    const std::size_t run = part.count;
    switch (part.kind) {
      case Kind::Quoted:
        out.append(part.quoted);
        break;
      case Kind::AmPm:
        out += hour < 12 ? (part.upper ? "AM" : "am") : (part.upper ? "PM" : "pm");
        break;
      case Kind::AP:
        out += hour < 12 ? (part.upper ? "A" : "a") : (part.upper ? "P" : "p");
        break;
      case Kind::Separator:
        out.append(dateSeparator);
        break;
      case Kind::Other:
        out.append(part.text);
        break;
      case Kind::Letters:
        switch (part.letter) {
          case 'd':
            if (run == 1)
              AppendPadded(out, day, 1);
            else if (run == 2)
              AppendPadded(out, day, 2);
            else if (run == 3)
              out += kShortDays[weekday];
            else
              out += kLongDays[weekday];
            break;
          case 'm':
            if (run == 1)
              AppendPadded(out, month, 1);
            else if (run == 2)
              AppendPadded(out, month, 2);
            else if (run == 3)
              out += kShortMonths[month - 1];
            else
              out += kLongMonths[month - 1];
            break;
          case 'y':
            AppendPadded(out, run <= 2 ? year % 100 : year, run <= 2 ? 2 : 4);
            break;
          case 'h': {
            int h = hour;
            if (twelveHour) {
              h = hour % 12;
              if (h == 0) h = 12;
            }
            AppendPadded(out, h, run == 1 ? 1 : 2);
            break;
          }
          case 'n':
            AppendPadded(out, minute, run == 1 ? 1 : 2);
            break;
          case 's':
            AppendPadded(out, second, run == 1 ? 1 : 2);
            break;
          default:  // 'z'
            AppendPadded(out, milli, run == 1 ? 1 : 3);
            break;
        }
        break;
    }
  }
}

bool ParseDateText(std::string_view format, std::string_view text, std::string_view dateSeparator,
                   double today, double& date) {
  if (dateSeparator.empty()) return false;
  // The order of the parts: the first of d, m and y in the format decides.
  char order = 'd';
  for (const DateFormatPart& part : SplitDateFormat(format)) {
    if (part.kind == DateFormatPart::Kind::Letters &&
        (part.letter == 'd' || part.letter == 'm' || part.letter == 'y')) {
      order = part.letter;
      break;
    }
  }
  const std::string trimmed = Trim(text);
  const std::string_view t = trimmed;

  int64_t parts[3] = {0, 0, 0};
  std::size_t lengths[3] = {0, 0, 0};
  int count = 0;
  std::size_t pos = 0;
  while (true) {
    if (count == 3) return false;
    std::size_t start = pos;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9' && pos - start < 5) {
      parts[count] = parts[count] * 10 + (t[pos] - '0');
      ++pos;
    }
    lengths[count] = pos - start;
    if (lengths[count] == 0 || lengths[count] > 4) return false;
    ++count;
    if (pos == t.size()) break;
    if (t.substr(pos, dateSeparator.size()) != dateSeparator) return false;
    pos += dateSeparator.size();
  }
  if (count < 2) return false;

  const double todayWhole = std::isfinite(today) ? std::trunc(today) : 0.0;
  int64_t thisYear = 2000;
  if (todayWhole >= kFirstCalendarDay && todayWhole <= kLastCalendarDay) {
    const std::chrono::sys_days sd{std::chrono::days{static_cast<int64_t>(todayWhole) - kUnixEpochDay}};
    thisYear = static_cast<int>(std::chrono::year_month_day{sd}.year());
  }

  int64_t y = thisYear, m = 0, d = 0;
  std::size_t yearLength = 4, dayLength = 0, monthLength = 0;
  if (count == 3) {
    if (order == 'y') {
      y = parts[0], m = parts[1], d = parts[2];
      yearLength = lengths[0], monthLength = lengths[1], dayLength = lengths[2];
    } else if (order == 'm') {
      m = parts[0], d = parts[1], y = parts[2];
      monthLength = lengths[0], dayLength = lengths[1], yearLength = lengths[2];
    } else {
      d = parts[0], m = parts[1], y = parts[2];
      dayLength = lengths[0], monthLength = lengths[1], yearLength = lengths[2];
    }
  } else if (order == 'd') {
    d = parts[0], m = parts[1];
    dayLength = lengths[0], monthLength = lengths[1];
  } else {
    m = parts[0], d = parts[1];
    monthLength = lengths[0], dayLength = lengths[1];
  }
  if (dayLength > 2 || monthLength > 2) return false;
  if (yearLength <= 2) {
    // Two-digit years fall in the century window that starts fifty years back.
    const int64_t threshold = thisYear - 50;
    y += threshold / 100 * 100;
    if (y < threshold) y += 100;
  }
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, static_cast<int>(m))) return false;
  const std::chrono::year_month_day ymd{std::chrono::year{static_cast<int>(y)},
                                        std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  date = static_cast<double>(std::chrono::sys_days{ymd}.time_since_epoch().count() + kUnixEpochDay);
  return true;
}

}  // namespace zqt
