#include "common/dates/Dates.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "common/dates/Clock.h"
#include "common/dates/DateFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Messages.h"
#include "common/text/Numbers.h"

namespace zqt {
namespace {

// Days from 1899-12-30 to 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int64_t kUnixEpochDay = 25569;

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

int ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Month 1-12 and the year it falls in, for any month count.
void Normalise64(int64_t& month, int64_t& year) {
  int64_t m0 = month - 1;
  int64_t q = m0 / 12;
  int64_t r = m0 % 12;
  if (r < 0) {
    r += 12;
    --q;
  }
  month = r + 1;
  year += q;
}

// A real date of years 1-9999 as a day number.
double Serial(int64_t y, int m, int d) {
  const std::chrono::year_month_day ymd{std::chrono::year{static_cast<int>(y)},
                                        std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  return static_cast<double>(std::chrono::sys_days{ymd}.time_since_epoch().count() + kUnixEpochDay);
}

double Encode64(int64_t year, int64_t month, int64_t day) {
  if (year <= 0) return 0.0;
  Normalise64(month, year);
  if (year <= 0 || year > 9999) return 0.0;
  if (month == 2 && day == 29 && !IsLeap(year)) day = 28;
  if (day <= 0 || day > DaysIn(year, static_cast<int>(month))) return 0.0;
  return Serial(year, static_cast<int>(month), static_cast<int>(day));
}

// Whole days (toward zero) as an integer, 0 for values outside the 32-bit range.
int32_t WholeDays32(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  if (t < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      t > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return 0;
  return static_cast<int32_t>(t);
}

// A day difference kept in the 32-bit result type.
int32_t Clamp32(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v < static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double Whole(double v) { return std::trunc(v); }

// The short date format with the parts of a date text widened: day and month
// at two digits, the year at two or four digits as the format has it, or at
// four when `century` is set.
std::string DateTextFormat(std::string_view format, bool century) {
  std::string out;
  for (const DateFormatPart& part : SplitDateFormat(format)) {
    const char l = part.letter;
    if (part.kind != DateFormatPart::Kind::Letters || (l != 'd' && l != 'm' && l != 'y')) {
      out.append(part.text);
    } else if (l == 'y') {
      out += (century || part.count > 2) ? "yyyy" : "yy";
    } else if (part.count <= 2) {
      out += l == 'd' ? "dd" : "mm";
    } else {
      out.append(part.count, l);
    }
  }
  return out;
}

// The widened short date format, split once: dates are written by the
// thousand in one calculation, and the format changes only when the user
// picks another. Kept per format text, so a change is seen at once.
class DateTextParts {
 public:
  const std::vector<DateFormatPart>& For(const std::string& format, bool century) {
    Entry& e = entries_[century ? 1 : 0];
    if (!e.valid || e.source != format) {
      e.source = format;
      e.widened = DateTextFormat(format, century);
      e.parts = SplitDateFormat(e.widened);
      e.valid = true;
    }
    return e.parts;
  }

 private:
  struct Entry {
    bool valid = false;
    std::string source;
    std::string widened;  // the parts point into this text
    std::vector<DateFormatPart> parts;
  };
  Entry entries_[2];
};

const std::vector<DateFormatPart>& DateTextPartsOf(bool century) {
  thread_local DateTextParts cache;
  return cache.For(ShortDateFormat(), century);
}

std::string DateSeparatorOrSlash() {
  const std::string& s = IntlSettings().DateSeparator;
  return s.empty() ? std::string("/") : s;
}

// The same without a copy, for the date writers.
std::string_view DateSeparatorView() {
  const std::string& s = IntlSettings().DateSeparator;
  return s.empty() ? std::string_view("/") : std::string_view(s);
}

}  // namespace

double Today() { return std::trunc(CurrentClock().Today()); }

int ThisYear() { return YearOfDate(Today()); }

double MinDate() { return SafeEncodeDate(1900, 1, 1); }

void SafeDecodeDate(double date, int& year, int& month, int& day) {
  year = month = day = 1;
  if (!std::isfinite(date)) return;
  const double whole = std::trunc(date);
  if (whole < kFirstCalendarDay || whole > kLastCalendarDay) return;
  const std::chrono::sys_days sd{std::chrono::days{static_cast<int64_t>(whole) - kUnixEpochDay}};
  const std::chrono::year_month_day ymd{sd};
  year = static_cast<int>(ymd.year());
  month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

double SafeEncodeDate(int year, int month, int day) { return Encode64(year, month, day); }

void NormaliseMonth(int& month, int& year) {
  int64_t m = month, y = year;
  Normalise64(m, y);
  month = static_cast<int>(m);
  year = ClampToInt(y);
}

int DaysInMonthOf(int& month, int& year) {
  NormaliseMonth(month, year);
  return DaysIn(year, month);
}

int YearOfDate(double date) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  return y;
}

int YearLength(int year) { return IsLeap(year) ? 366 : 365; }

std::string DateToYmd(double date) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  std::string s = std::to_string(y);
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  s += (m < 10 ? "0" : "") + std::to_string(m);
  s += (d < 10 ? "0" : "") + std::to_string(d);
  return s;
}

int32_t DateToInt(double date) { return WholeDays32(date); }

int64_t DateToInt64(double date) {
  if (!std::isfinite(date)) return 0;
  const double t = std::trunc(date);
  if (t < -9.0e18 || t > 9.0e18) return 0;
  return static_cast<int64_t>(t);
}

double IntToDate(int32_t day) { return static_cast<double>(day); }

std::string DateStr(double date) {
  if (date == 0.0) return {};
  return FormatDateParts(DateTextPartsOf(false), date, DateSeparatorView());
}

void AppendDateStr(std::string& out, double date) {
  if (date == 0.0) return;
  AppendDateParts(out, DateTextPartsOf(false), date, DateSeparatorView());
}

std::string DateStrCentury(double date) {
  // 0 is "no date"; the days before it are dates like any other.
  if (date == 0.0) return {};
  return FormatDateParts(DateTextPartsOf(true), date, DateSeparatorView());
}

double SafeStrToDate(std::string_view text) {
  if (text.size() > 1024) return 0.0;  // no date text is that long
  const std::string sep = DateSeparatorOrSlash();
  std::string t;
  for (char c : text) {
    if ((c == '.' || c == '/' || c == '-') && !(sep.size() == 1 && sep[0] == c))
      t += sep;
    else
      t.push_back(c);
  }
  double date = 0.0;
  if (t.empty() || !ParseDateText(ShortDateFormat(), t, sep, Today(), date)) return 0.0;
  return date;
}

void CheckDateParts(std::string_view label, int month, int day) {
  if (month <= 0 || month > 12) {
    MsgError(std::string(label) + " Month=" + std::to_string(month));
  } else if (day <= 0 || day > 31) {
    MsgError(std::string(label) + " Day=" + std::to_string(day));
  }
}

double AddMonths(int dayOfMonth, int months, double date) {
  if (months == 0) return date;
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  int64_t month = static_cast<int64_t>(m) + months;
  int64_t year = y;
  Normalise64(month, year);
  if (year <= 0 || year > 9999) return 0.0;
  const int dim = DaysIn(year, static_cast<int>(month));
  int day = dayOfMonth > 0 ? dayOfMonth : d;
  if (day > dim) day = dim;
  return Encode64(year, month, day);
}

double AddYears(double date, double years) {
  if (years == 0.0) return date;
  if (!std::isfinite(years) || !std::isfinite(date)) return 0.0;
  if (years != std::trunc(years)) return date + std::trunc(years * 365.25);
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  const double target = static_cast<double>(y) + years;
  if (target <= 0.0 || target > 9999.0) return 0.0;
  return Encode64(static_cast<int64_t>(target), m, d);
}

namespace {

// The last day of the period of `span` months (counted from January) that
// holds `date`; `label` names the caller in the message of a bad part.
double EndOfMonthPeriod(double date, int span, std::string_view label) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  const int end = ((m - 1) / span + 1) * span;
  const int last = DaysIn(y, end);
  CheckDateParts(label, end, last);
  return SafeEncodeDate(y, end, last);
}

}  // namespace

double EndCalMonth(double date) { return EndOfMonthPeriod(date, 1, "EndCalMonth"); }

double EndQtr(double date) { return EndOfMonthPeriod(date, 3, "EndQtr"); }

double EndBiMonth(double date) { return EndOfMonthPeriod(date, 2, "EndBiMonth"); }

double StartHalfYr(double date) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  const int hm = m <= 6 ? 1 : 7;
  CheckDateParts("StartHalfYr", hm, 1);
  return SafeEncodeDate(y, hm, 1);
}

double EndHalfYr(double date) { return EndOfMonthPeriod(date, 6, "EndHalfYr"); }

double EndCalYear(double date) { return SafeEncodeDate(YearOfDate(date), 12, 31); }

int FinancialYear(double date) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  return m >= 7 ? y + 1 : y;
}

double FinYearEnd(double date) { return SafeEncodeDate(FinancialYear(date), 6, 30); }

int FinYearDays(int year) { return YearLength(year); }

bool OrderDates(double& first, double& second) {
  if (second < first) {
    std::swap(first, second);
    return true;
  }
  return false;
}

int32_t DaysInRange(bool includeFirst, bool includeLast, double date1, double date2) {
  double a = Whole(date1), b = Whole(date2);
  if (a == b) return 1;
  OrderDates(a, b);
  return Clamp32((b - a) + (includeFirst ? 1 : 0) - (includeLast ? 0 : 1));
}

int32_t DayDiff(bool inclusive, double from, double to) {
  return Clamp32(Whole(to) - Whole(from) + (inclusive ? 1 : 0));
}

int32_t WholeYearsBetween(double date1, double date2) {
  double a = Whole(date1), b = Whole(date2);
  if (a == b) return 0;
  OrderDates(a, b);
  int y1, m1, d1, y2, m2, d2;
  SafeDecodeDate(a, y1, m1, d1);
  SafeDecodeDate(b, y2, m2, d2);
  int32_t years = y2 - y1;
  if (m2 < m1 || (m2 == m1 && d2 < d1)) --years;
  return years;
}

double DaysPerYearBasis(TY2D basis) {
  switch (basis) {
    case ydCalYr:
    case yd36525:
      return 365.25;
    case yd366:
      return 366.0;
    case yd365:
      return 365.0;
    case yd360:
      return 360.0;
    default:
      return 0.0;
  }
}

double DaysPerYearOn(TY2D basis, double date) {
  if (basis == ydCalYr) return YearLength(YearOfDate(date));
  return DaysPerYearBasis(basis);
}

double DaysPerYearSpan(TY2D basis, double first, double last) {
  // Day 1000 is compared as a whole day: noon of 26 September 1902 is not after it.
  if (basis == ydCalYr && Whole(first) > 1000.0 && Whole(last) > 1000.0) {
    int y1 = YearOfDate(first), y2 = YearOfDate(last);
    if (y2 < y1) std::swap(y1, y2);  // an empty span of years would divide by nothing
    double total = 0.0;
    for (int y = y1; y <= y2; ++y) total += YearLength(y);
    return total / (y2 - y1 + 1);
  }
  return DaysPerYearBasis(basis);
}

namespace {

// `months` calendar months after `start`, its day of month kept or cut to the
// month's last day. The calendar runs on past 9999 here: a span whose last
// counted day is 31 December 9999 ends on the day after it, and the year that
// follows its whole years may end later still. `start` lies within years
// 1-9999 and `months` within a span of them, well inside what std::chrono keeps.
double MonthsAfter(double start, int64_t months) {
  if (months == 0) return start;
  namespace ch = std::chrono;
  const ch::year_month_day from{ch::sys_days{ch::days{static_cast<int64_t>(start) - kUnixEpochDay}}};
  int64_t month = static_cast<int64_t>(static_cast<unsigned>(from.month())) + months;
  int64_t year = static_cast<int>(from.year());
  Normalise64(month, year);
  const ch::year_month_day_last monthEnd{ch::year{static_cast<int>(year)},
                                         ch::month_day_last{ch::month{static_cast<unsigned>(month)}}};
  const ch::day day = from.day() < monthEnd.day() ? from.day() : monthEnd.day();
  const ch::year_month_day to{monthEnd.year(), monthEnd.month(), day};
  return static_cast<double>(ch::sys_days{to}.time_since_epoch().count() + kUnixEpochDay);
}

// True when a span may start on `start` and end on `end`: the first counted
// day is a date of years 1-9999 and the end at most the day after 31 December 9999.
bool SpanInCalendar(double start, double end) {
  return start >= kFirstCalendarDay && end <= kLastCalendarDay + 1 && start <= end;
}

// The calendar span from `start` to `end` (whole days, start < end): the most
// months that, added to the start in one step, do not pass the end, and the
// days left from there. Adding in one step keeps the start's day of month, so
// 31 January plus one month is 28 February, and plus two is 31 March.
void CalendarSpan(double start, double end, int32_t& years, int32_t& months, int32_t& days,
                  double& monthsEnd) {
  years = months = 0;
  monthsEnd = start;
  if (!SpanInCalendar(start, end)) {
    // No calendar to count months in: the days alone, never a negative year.
    days = Clamp32(end - start);
    return;
  }
  namespace ch = std::chrono;
  const auto monthIndex = [](double date) {
    const ch::year_month_day ymd{ch::sys_days{ch::days{static_cast<int64_t>(date) - kUnixEpochDay}}};
    return static_cast<int64_t>(static_cast<int>(ymd.year())) * 12 + static_cast<unsigned>(ymd.month());
  };
  // The month difference reaches the end's month; at most one step back is needed.
  int64_t count = monthIndex(end) - monthIndex(start);
  while (count > 0 && MonthsAfter(start, count) > end) --count;
  monthsEnd = MonthsAfter(start, count);
  years = static_cast<int32_t>(count / 12);
  months = static_cast<int32_t>(count % 12);
  days = Clamp32(end - monthsEnd);
}

}  // namespace

TDateSpan CountedSpan(double first, double last, bool includeFirst, bool includeLast, TY2D basis) {
  TDateSpan span;
  double a = Whole(first), b = Whole(last);
  OrderDates(a, b);
  if (!(a >= kFirstCalendarDay && b <= kLastCalendarDay)) return span;
  double start = a, end = b + 1.0;  // a single day counts whatever the flags say
  if (a != b) {
    start = a + (includeFirst ? 0.0 : 1.0);
    end = b + (includeLast ? 1.0 : 0.0);
  }
  if (end <= start) return span;
  span.DayCount = Clamp32(end - start);
  double monthsEnd = start;
  CalendarSpan(start, end, span.Years, span.Months, span.Days, monthsEnd);
  // The part-year is measured against the year that follows the whole years,
  // from one anniversary of the first counted day to the next, both taken
  // from that day as the years, months and days take them: from 29 February
  // the anniversaries of common years fall on 28 February and the next leap
  // year's on 29 February again, so the part-year stays below one whole year.
  const int64_t wholeMonths = static_cast<int64_t>(span.Years) * 12;
  const double yearStart = MonthsAfter(start, wholeMonths);
  const double perYear =
      basis == ydCalYr ? MonthsAfter(start, wholeMonths + 12) - yearStart : DaysPerYearBasis(basis);
  if (perYear > 0.0) span.YearsFigure = span.Years + (end - yearStart) / perYear;
  return span;
}

int32_t DateRangeSpan(double& first, double& last, bool includeFirst, bool includeLast, TY2D basis,
                      bool showMessage, bool singleDayCounts, double& effectiveFirst, double& effectiveLast,
                      int32_t& dayCount, double& years, int32_t& wholeYears, int32_t& months, int32_t& days,
                      std::string& inclusionText, std::string& message) {
  dayCount = 0;
  years = 0.0;
  wholeYears = 0;
  months = 0;
  days = 0;
  inclusionText.clear();
  message.clear();
  int32_t code = kRangeOrdinary;

  first = Whole(first);
  last = Whole(last);
  OrderDates(first, last);

  // The effective days go out before the comparisons below read the dates:
  // a caller that hands the same variables for both sees the effective days compared.
  effectiveFirst = first + (includeFirst ? 0.0 : 1.0);
  effectiveLast = last - (includeLast ? 0.0 : 1.0);

  if (singleDayCounts && first == last) {
    const double day = first;
    effectiveFirst = day;
    effectiveLast = day;
    dayCount = 1;
    days = 1;
    const double perYear = DaysPerYearSpan(basis, day, day);
    years = perYear > 0.0 ? 1.0 / perYear : 0.0;
    code = kRangeSingleDay;
  } else if (effectiveLast < effectiveFirst) {
    if (first == last) {
      code = kRangeNothingLeft;
      message =
          "Date settings do not make sense because\r\n"
          "you are excluding first and/or last day\r\n"
          "which leaves no date in the middle.\r\n"
          "Either widen date range or\r\n"
          "include First date or Last date or both.\r\n"
          "\r\n"
          "Will be treated as 0 days and years.";
    } else {
      code = kRangeOutOfOrder;
      message =
          "Dates must be in sequential order.\r\n"
          "Check date and Include settings...\r\n"
          "Effective Start date is " +
          DateStr(effectiveFirst) + "\r\nEffective End date is " + DateStr(effectiveLast) +
          "\r\nWill be treated as 0 days and years.";
    }
  } else {
    const double ef = effectiveFirst, el = effectiveLast;
    dayCount = Clamp32(el - ef + 1.0);
    int fy, fm, fd, ly, lm, ld;
    SafeDecodeDate(ef, fy, fm, fd);
    SafeDecodeDate(el, ly, lm, ld);
    const bool sameMonthDay = fm == lm && fd == ld;
    const bool februaryEnds =
        fy != ly && fm == 2 && lm == 2 && (fd == 28 || fd == 29) && (ld == 28 || ld == 29);
    if (sameMonthDay || februaryEnds) {
      years = ly - fy;
      code = kRangeWholeYears;
    } else {
      const double perYear = DaysPerYearSpan(basis, ef, el);
      years = perYear > 0.0 ? (el - ef) / perYear : 0.0;
    }
    // Years, months and days that take the first counted day to the day after
    // the last: they always add up to the day count.
    double monthsEnd = ef;
    CalendarSpan(ef, el + 1.0, wholeYears, months, days, monthsEnd);
  }

  if (first == last || (includeFirst && includeLast)) {
    inclusionText = "inclusive";
  } else if (includeFirst) {
    inclusionText = "includes First day but excludes Last day";
  } else if (includeLast) {
    inclusionText = "excludes First day but includes Last day";
  } else {
    inclusionText = "exclusive";
  }

  if (showMessage && !message.empty()) MsgError(message);
  return code;
}

int32_t DateRangeInfo(double& first, double& last, bool includeFirst, bool includeLast, TY2D basis,
                      bool showMessage, bool singleDayCounts, double& effectiveFirst, double& effectiveLast,
                      int32_t& dayCount, double& years, std::string& inclusionText, std::string& message) {
  int32_t wholeYears = 0, months = 0, days = 0;
  return DateRangeSpan(first, last, includeFirst, includeLast, basis, showMessage, singleDayCounts,
                       effectiveFirst, effectiveLast, dayCount, years, wholeYears, months, days,
                       inclusionText, message);
}

int32_t DateRangeDays(double& first, double& last, bool includeFirst, bool includeLast, bool showMessage,
                      double& effectiveFirst, double& effectiveLast, std::string& inclusionText,
                      std::string& message) {
  int32_t dayCount = 0;
  double years = 0.0;
  DateRangeInfo(first, last, includeFirst, includeLast, ydCalYr, showMessage, true, effectiveFirst,
                effectiveLast, dayCount, years, inclusionText, message);
  return dayCount;
}

int32_t DateDiffYMD(double& first, double& last, bool includeFirst, bool includeLast, bool singleDayCounts,
                    int32_t& wholeYears, int32_t& months, int32_t& days) {
  double effectiveFirst = 0.0, effectiveLast = 0.0, years = 0.0;
  int32_t dayCount = 0;
  std::string inclusionText, message;
  return DateRangeSpan(first, last, includeFirst, includeLast, yd36525, false, singleDayCounts,
                       effectiveFirst, effectiveLast, dayCount, years, wholeYears, months, days,
                       inclusionText, message);
}

bool YearsInRange(bool includeFirst, bool includeLast, double first, double last, TY2D basis, double& years) {
  double f = first, l = last, effectiveFirst = 0.0, effectiveLast = 0.0;
  int32_t dayCount = 0;
  std::string inclusionText, message;
  const int32_t code = DateRangeInfo(f, l, includeFirst, includeLast, basis, false, true, effectiveFirst,
                                     effectiveLast, dayCount, years, inclusionText, message);
  return code == kRangeWholeYears;
}

std::string YearsText(bool includeFirst, bool includeLast, int places, double first, double last,
                      TY2D basis) {
  double years = 0.0;
  YearsInRange(includeFirst, includeLast, first, last, basis, years);
  return FloatToStrCut(places, std::fabs(years));
}

}  // namespace zqt
