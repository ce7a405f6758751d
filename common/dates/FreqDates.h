// Frequency dates: the series on which interest is applied and compounded
// (every three months on the 15th, each quarter end, each 30 June) and on which
// rate files review their rates. AddFrequency moves a date by a number of
// periods of a frequency kind; ForEachFrequencyDate walks the dates of a series
// (anchored on a synchronising date) across a range and hands each one inside
// it to a call-back, with the options to add the range's first and last day
// when the series misses them. The walk always ends: a kind that does not move
// dates, or a step that cannot be taken (beyond the year 9999), ends it.
#pragma once

#include <cstdint>
#include <functional>

namespace zqt {

class TMyStringlist;

// The frequency kinds. 1-11 move dates; 0 and 12 (and anything above) do not.
enum TFrequency : uint8_t {
  fqNone = 0,            // no movement
  fqNDay = 1,            // one day
  fqNWeek = 2,           // seven days
  fqNMonth = 3,          // one month, on the synchronising date's day of month
  fqNYear = 4,           // one year, month and day kept
  fqCalMonth = 5,        // one month, on the last day of the month
  fqQuarter = 6,         // three months, on the last day of the calendar quarter
  fq2Month = 7,          // two months, on the last day of the two-month block
  fqHalfYear = 8,        // six months, on 30 June or 31 December
  fqCalYear = 9,         // twelve months, on 31 December
  fqFinYear = 10,        // twelve months, on 30 June
  fqHalfYearStart = 11,  // six months, on 1 January or 1 July
  fqEndApril = 12        // no movement
};

// What the walk does at the range's first or last day.
inline constexpr uint8_t kEdgeNothing = 0;
inline constexpr uint8_t kEdgeNeighbour = 1;  // add the series date just outside the range
inline constexpr uint8_t kEdgeRangeDay = 2;   // add the range's own day when no series date fell on it

// The month steps behind kinds 5-11: `n` periods on (n = 0 snaps the date onto
// the end, for kind 11 the start, of the period holding it).
double CalMonthStep(int32_t n, double date);
double QuarterStep(int32_t n, double date);
double BiMonthStep(int32_t n, double date);
double HalfYearStep(int32_t n, double date);
double CalYearStep(int32_t n, double date);
double FinYearStep(int32_t n, double date);
double HalfYearStartStep(int32_t n, double date);

// The date moved by `n` periods of the kind (negative n moves back). Kind 3
// keeps the synchronising date's day of month (the date's own day when the
// synchronising date is 0). 0 for kinds 0, 12 and above, and when a month or
// year step would leave the years 1-9999.
double AddFrequency(uint8_t kind, int32_t n, double date, double syncDate);

// Receives a series date and the first and last day of the range it is judged
// against (for the edge calls all three are the same day).
using TOnFrequencyDate = std::function<void(double date, double rangeFirst, double rangeLast)>;

// Reports every date of the series (kind, |n|, anchored on syncDate, or on the
// range's first day when syncDate is 0 or below) that lies in [first, last],
// then the last-day edge, then the first-day edge by their modes. Dates are cut
// to whole days. Nothing is reported for kind 0 or a kind that does not move
// dates, n == 0, a synchronising date at or before MinDate, or when neither
// first nor last is above 0. Exceptions thrown by onDate are dropped, date by date.
void ForEachFrequencyDate(uint8_t kind, int32_t n, double first, double last, double syncDate,
                          const TOnFrequencyDate& onDate, uint8_t firstMode, uint8_t lastMode);

// The call-back that gathers series dates: when the list is given and
// rangeFirst <= date <= rangeLast, adds DateToYmd(date) with the whole day
// number as the item's object (the sorted list keeps each day once). Never throws.
void CollectDateInRange(TMyStringlist* list, double rangeLast, double rangeFirst, double date);

}  // namespace zqt
