#include "common/dates/FreqDates.h"

#include <cmath>
#include <limits>

#include "common/dates/Dates.h"
#include "common/text/MyStringList.h"

namespace zqt {
namespace {

// The date `months` months on, on its own day clamped to the new month; false
// when the new month falls outside the years 1-9999 (the snap would otherwise
// be made from the neutral date 0, a real day in 1899).
bool MoveMonths(int64_t months, double date, double& moved) {
  if (months == 0) {
    moved = date;
    return true;
  }
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  if (total < 12 || total >= 10000LL * 12) return false;
  if (months > std::numeric_limits<int>::max() || months < std::numeric_limits<int>::min()) return false;
  moved = AddMonths(d, static_cast<int>(months), date);
  return true;
}

// The year and month `months` months after the date's, under the same
// bounds as MoveMonths.
bool MonthMoved(int64_t months, double date, int& year, int& month) {
  int y, m, d;
  SafeDecodeDate(date, y, m, d);
  const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  if (total < 12 || total >= 10000LL * 12) return false;
  if (months > std::numeric_limits<int>::max() || months < std::numeric_limits<int>::min()) return false;
  year = static_cast<int>(total / 12);
  month = static_cast<int>(total % 12) + 1;
  return true;
}

// The snaps of the month kinds depend on the moved date's year and month
// alone, so a step takes the month apart once and puts the snapped date
// together once, instead of putting the moved date together and taking it
// apart again. A step of 0 snaps the date itself.
template <typename Snap, typename SnapMonth>
double MonthStep(int64_t months, double date, Snap snap, SnapMonth snapMonth) {
  if (months == 0) {
    double moved = 0.0;
    if (!MoveMonths(months, date, moved)) return 0.0;
    return snap(moved);
  }
  int year = 0, month = 0;
  if (!MonthMoved(months, date, year, month)) return 0.0;
  return snapMonth(year, month);
}

// The last day of the period of `span` months (counted from January) that
// holds the month.
double EndOfPeriodOf(int year, int month, int span) {
  int end = ((month - 1) / span + 1) * span;
  int y = year;
  const int last = DaysInMonthOf(end, y);
  return SafeEncodeDate(year, end, last);
}

double EndCalMonthOf(int year, int month) { return EndOfPeriodOf(year, month, 1); }
double EndQtrOf(int year, int month) { return EndOfPeriodOf(year, month, 3); }
double EndBiMonthOf(int year, int month) { return EndOfPeriodOf(year, month, 2); }
double EndHalfYrOf(int year, int month) { return EndOfPeriodOf(year, month, 6); }
double EndCalYearOf(int year, int) { return SafeEncodeDate(year, 12, 31); }
double FinYearEndOf(int year, int month) { return SafeEncodeDate(month >= 7 ? year + 1 : year, 6, 30); }
double StartHalfYrOf(int year, int month) { return SafeEncodeDate(year, month <= 6 ? 1 : 7, 1); }

void Report(const TOnFrequencyDate& onDate, double date, double first, double last) {
  if (!onDate) return;
  try {
    onDate(date, first, last);
  } catch (...) {
    // A failing call-back loses its date only; the walk goes on.
  }
}

}  // namespace

double CalMonthStep(int32_t n, double date) { return MonthStep(n, date, EndCalMonth, EndCalMonthOf); }
double QuarterStep(int32_t n, double date) { return MonthStep(3LL * n, date, EndQtr, EndQtrOf); }
double BiMonthStep(int32_t n, double date) { return MonthStep(2LL * n, date, EndBiMonth, EndBiMonthOf); }
double HalfYearStep(int32_t n, double date) { return MonthStep(6LL * n, date, EndHalfYr, EndHalfYrOf); }
double CalYearStep(int32_t n, double date) { return MonthStep(12LL * n, date, EndCalYear, EndCalYearOf); }
double FinYearStep(int32_t n, double date) { return MonthStep(12LL * n, date, FinYearEnd, FinYearEndOf); }
double HalfYearStartStep(int32_t n, double date) {
  return MonthStep(6LL * n, date, StartHalfYr, StartHalfYrOf);
}

double AddFrequency(uint8_t kind, int32_t n, double date, double syncDate) {
  switch (kind) {
    case fqNDay:
      return date + n;
    case fqNWeek:
      return date + 7.0 * n;
    case fqNMonth: {
      int y, m, d;
      SafeDecodeDate(syncDate == 0.0 ? date : syncDate, y, m, d);
      double moved = 0.0;
      if (!MoveMonths(n, date, moved)) return 0.0;
      return AddMonths(d, n, date);
    }
    case fqNYear:
      return AddYears(date, n);
    case fqCalMonth:
      return CalMonthStep(n, date);
    case fqQuarter:
      return QuarterStep(n, date);
    case fq2Month:
      return BiMonthStep(n, date);
    case fqHalfYear:
      return HalfYearStep(n, date);
    case fqCalYear:
      return CalYearStep(n, date);
    case fqFinYear:
      return FinYearStep(n, date);
    case fqHalfYearStart:
      return HalfYearStartStep(n, date);
    default:
      return 0.0;
  }
}

void ForEachFrequencyDate(uint8_t kind, int32_t n, double first, double last, double syncDate,
                          const TOnFrequencyDate& onDate, uint8_t firstMode, uint8_t lastMode) {
  if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(syncDate)) return;
  first = std::trunc(first);
  last = std::trunc(last);
  double sync = std::trunc(syncDate);
  if (!(first > 0.0) && !(last > 0.0)) return;
  // Kinds that do not move dates have no series to walk.
  if (kind == fqNone || kind > fqHalfYearStart) return;
  // A range reaching beyond the calendar is walked over its real days only.
  if (first < kFirstCalendarDay) first = kFirstCalendarDay;
  if (last > kLastCalendarDay) last = kLastCalendarDay;
  const int32_t step =
      n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : (n < 0 ? -n : n);
  bool firstHit = false;
  bool lastHit = false;
  if (sync <= 0.0) sync = first;
  if (sync <= MinDate() || step == 0) return;

  double start = AddFrequency(kind, 0, sync, sync);
  if (start == 0.0) return;  // the snap left the calendar
  if (sync > first) {
    double cur = start;
    do {
      // A step that cannot be taken (before year 1) gives 0, which is not before
      // the negative day it started from; 0 itself is a real day (30 December 1899).
      const double prev = AddFrequency(kind, -step, cur, sync);
      if (!(prev < cur)) break;
      cur = prev;
    } while (cur > first);
    start = cur;
  } else if (sync < first) {
    double cur = start;
    do {
      const double next = AddFrequency(kind, step, cur, sync);
      if (!(next > cur)) break;
      cur = next;
      if (cur <= first) start = cur;
    } while (cur < first);
  }
  const double before = start;

  double cur = start;
  bool walkedOut = true;
  do {
    if (first <= cur && cur <= last) {
      Report(onDate, cur, first, last);
      if (cur == last) lastHit = true;
      if (cur == first) firstHit = true;
    }
    const double next = AddFrequency(kind, step, cur, sync);
    if (!(next > cur)) {
      walkedOut = false;  // beyond the year 9999: no series date after the range
      break;
    }
    cur = next;
  } while (cur <= last);
  const double after = cur;

  if (lastMode == kEdgeNeighbour) {
    if (walkedOut) Report(onDate, after, after, after);
  } else if (lastMode == kEdgeRangeDay) {
    if (!lastHit) Report(onDate, last, last, last);
  }
  if (firstMode == kEdgeNeighbour) {
    Report(onDate, before, before, before);
  } else if (firstMode == kEdgeRangeDay) {
    if (!firstHit) Report(onDate, first, first, first);
  }
}

void CollectDateInRange(TMyStringlist* list, double rangeLast, double rangeFirst, double date) {
  if (list == nullptr) return;
  try {
    if (rangeFirst <= date && date <= rangeLast) list->AddObject(DateToYmd(date), DateToInt(date));
  } catch (...) {
    // Gathering a date never stops the walk.
  }
}

}  // namespace zqt
