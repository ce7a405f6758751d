// common/dates holds the common library's calendar: day-number dates and
// their arithmetic, frequency series, the date notation and its formatter, the
// user's international settings and the clock that says what day it is.
//
// Dates, day counts and date ranges: the date arithmetic every calculator
// stands on. A date is a double counting days from 1899-12-30 (1900-01-01 is 2);
// its fraction is a time of day, and every routine that compares or counts days
// first cuts dates to whole days (toward zero). Building a date that cannot
// exist gives 0 instead of failing; taking apart a date that cannot be decoded
// gives 1 January of year 1. Months and years move with the program's
// 29 February rules; the days-per-year bases (TY2D) give the divisor of the
// interest calculation; DateRangeSpan analyses a range with first-day and
// last-day inclusion into days, years, whole years, months and days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

// The days-per-year basis, as the program's days-per-year lists offer it.
enum TY2D : uint8_t {
  ydCalYr = 0,  // the calendar year concerned (365 or 366); alone 365.25
  yd36525 = 1,
  yd366 = 2,
  yd365 = 3,
  yd360 = 4,
  ydDefault = 5  // and above: no basis (0 days)
};

// The day numbers of 0001-01-01 and 9999-12-31, the first and last days the
// calendar routines can take apart.
inline constexpr double kFirstCalendarDay = -693593;
inline constexpr double kLastCalendarDay = 2958465;

// Today's date (whole days) as the installed clock (Clock.h) gives it.
double Today();
// The year of today.
int ThisYear();

// 1900-01-01: the frequency walk refuses synchronising dates at or before it.
double MinDate();

// ---- Building and taking apart ----

// The date's parts; year 1, month 1, day 1 when the date cannot be decoded
// (outside 0001-01-01 .. 9999-12-31, or not a number).
void SafeDecodeDate(double date, int& year, int& month, int& day);
// Year at or below 0 gives 0; the month is normalised (13 of 2023 is January
// 2024, 0 is December of the year before); 29 February of a common year becomes
// the 28th; any other day that does not exist (31 April, day 0) gives 0.
double SafeEncodeDate(int year, int month, int day);
// While the month is above 12 it loses 12 and the year gains one; while it is
// 0 or below it gains 12 and the year loses one.
void NormaliseMonth(int& month, int& year);
// NormaliseMonth, then the days of that month (28-31).
int DaysInMonthOf(int& month, int& year);
int YearOfDate(double date);
// 365 or 366.
int YearLength(int year);
// "yyyymmdd": the key of the engine's and the frequency walk's day lists.
std::string DateToYmd(double date);
// The whole day number (toward zero); 0 for a value outside the type.
int32_t DateToInt(double date);
int64_t DateToInt64(double date);
double IntToDate(int32_t day);

// The date in the program's short date form with day and month at two digits
// and the year as the form has it (two or four digits); empty for the date 0
// and for a date that cannot be decoded.
std::string DateStr(double date);
// DateStr appended to `out`, for texts that list many dates.
void AppendDateStr(std::string& out, double date);
// The same with a four-digit year; empty for the date 0 and for a date that
// cannot be decoded. Dates before 30 December 1899 are written like any other.
std::string DateStrCentury(double date);
// Every ".", "/" and "-" that is not the locale's date separator becomes it,
// then the text is read in the program's short date format; 0 for an empty text
// or one that does not read as a real date.
double SafeStrToDate(std::string_view text);
// Shows an error box "<label> Month=<month>" when the month is 0 or above 12,
// else "<label> Day=<day>" when the day is 0 or above 31; nothing else.
void CheckDateParts(std::string_view label, int month, int day);

// ---- Moving dates ----

// `months` months on, on day `dayOfMonth` (0 or below: the date's own day),
// clamped to the length of the new month. months == 0 returns the date
// unchanged (time included); otherwise the time is dropped.
double AddMonths(int dayOfMonth, int months, double date);
// Whole years keep month and day (29 February becomes the 28th in a common
// year; time dropped); a fraction adds trunc(years * 365.25) days instead.
double AddYears(double date, double years);
double EndCalMonth(double date);
double EndQtr(double date);
// Months 1-2 end on the last day of February, 3-4 on 30 April, ... 11-12 on 31 December.
double EndBiMonth(double date);
// 1 January for months 1-6, 1 July for months 7-12.
double StartHalfYr(double date);
double EndHalfYr(double date);
double EndCalYear(double date);
// The financial year (1 July - 30 June) holding the date, named by its ending year.
int FinancialYear(double date);
double FinYearEnd(double date);
// Days of the financial year ending on 30 June of `year` (365 or 366).
int FinYearDays(int year);

// ---- Day counts and bases ----

// Swaps the dates when the second is earlier; true when it swapped.
bool OrderDates(double& first, double& second);
// 1 for the same day; otherwise the whole days between the later and the
// earlier date, plus 1 with the first day included, minus 1 with the last
// day excluded.
int32_t DaysInRange(bool includeFirst, bool includeLast, double date1, double date2);
// Whole days from `from` to `to` (negative when `to` is earlier), plus 1 when inclusive.
int32_t DayDiff(bool inclusive, double from, double to);
// Completed years between the dates, in either order (29 February 2024 to
// 28 February 2025 is 0).
int32_t WholeYearsBetween(double date1, double date2);
// 0 and 1: 365.25, 2: 366, 3: 365, 4: 360, 5 and above: 0.
double DaysPerYearBasis(TY2D basis);
// Basis 0: the length of the date's calendar year; otherwise DaysPerYearBasis.
double DaysPerYearOn(TY2D basis, double date);
// Basis 0 with both dates above day 1000: the average length of the calendar
// years from the earlier to the later date's year; otherwise DaysPerYearBasis.
double DaysPerYearSpan(TY2D basis, double first, double last);

// ---- Range analysis ----

// Result codes of the range analysis.
inline constexpr int32_t kRangeOrdinary = 0;
inline constexpr int32_t kRangeSingleDay = 1;
inline constexpr int32_t kRangeWholeYears = 10;
inline constexpr int32_t kRangeNothingLeft = -1;
inline constexpr int32_t kRangeOutOfOrder = -2;

// The full analysis of a range. `first` and `last` are cut to whole days and
// put in order in the caller's variables. The effective days are written
// before the same-day comparisons are made, so a caller that passes the same
// variables as dates and as effective dates has those comparisons made on the
// effective days. Ranges that leave no day give code -1 or -2, the message (an
// error box when `showMessage`), and 0 days and years. A basis without days
// (5 and above) gives 0 years. The whole years, months and days are those of
// the calendar span of the counted days (see CountedSpan); the years figure
// and the result code stay the day-difference ones the interest engine and its
// narrative were built on. Returns the result code.
int32_t DateRangeSpan(double& first, double& last, bool includeFirst, bool includeLast, TY2D basis,
                      bool showMessage, bool singleDayCounts, double& effectiveFirst, double& effectiveLast,
                      int32_t& dayCount, double& years, int32_t& wholeYears, int32_t& months, int32_t& days,
                      std::string& inclusionText, std::string& message);
// DateRangeSpan without whole years, months and days.
int32_t DateRangeInfo(double& first, double& last, bool includeFirst, bool includeLast, TY2D basis,
                      bool showMessage, bool singleDayCounts, double& effectiveFirst, double& effectiveLast,
                      int32_t& dayCount, double& years, std::string& inclusionText, std::string& message);
// DateRangeSpan with basis 0 and single-day counting; the day count (0 for codes -1, -2).
int32_t DateRangeDays(double& first, double& last, bool includeFirst, bool includeLast, bool showMessage,
                      double& effectiveFirst, double& effectiveLast, std::string& inclusionText,
                      std::string& message);
// DateRangeSpan with basis 1 and no message; the result code. The years,
// months and days are those of the calendar span: added to the first counted
// day they reach the day after the last counted day (a single day is 0 years,
// 0 months and 1 day).
int32_t DateDiffYMD(double& first, double& last, bool includeFirst, bool includeLast, bool singleDayCounts,
                    int32_t& wholeYears, int32_t& months, int32_t& days);
// DateRangeSpan on copies with single-day counting and no message; true for code 10.
bool YearsInRange(bool includeFirst, bool includeLast, double first, double last, TY2D basis, double& years);
// FloatToStrCut(places, |years|) of YearsInRange.
std::string YearsText(bool includeFirst, bool includeLast, int places, double first, double last, TY2D basis);

// The calendar span of the days a range counts. The whole years, months and
// days are those that, added to the first counted day (months added in one
// step from it, the day of month cut to the month's end), reach the day after
// the last counted day (for a last counted day of 31 December 9999 that day
// lies past the calendar's end and is counted all the same). The years figure
// is the whole years plus the days left from there over the length of the
// year that follows them, from that anniversary of the first counted day to
// the next as the months take them (basis 0), or over the basis's days per
// year; it is exactly the whole years when no day is left, and agrees with the
// day count on every range.
struct TDateSpan {
  int32_t DayCount = 0;
  int32_t Years = 0;
  int32_t Months = 0;
  int32_t Days = 0;
  double YearsFigure = 0;
};
// The dates in either order, cut to whole days; a single day counts whatever
// the flags say (as DaysInRange); a range that leaves no day, or has a date
// outside the years 1-9999, is all zeros.
TDateSpan CountedSpan(double first, double last, bool includeFirst, bool includeLast, TY2D basis);

}  // namespace zqt
