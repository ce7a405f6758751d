// The extra calculators' state: the inputs each of the small calculators (date,
// loans, mortgage schedule, present and future value) last used. The main
// window owns one, hands it to the calculators' window and keeps it between
// runs as a 4096-byte little-endian record in its packed hex text form. Only
// the listed fields are kept; every other byte of the record is 0. A stored
// state is taken only when it decodes to exactly 4096 bytes, so a record of
// another size (or a damaged text) never fills the fields with stray bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

inline constexpr std::size_t kExtraCalcStateSize = 4096;

// What the present/future value page works out.
enum TPvFvKind : std::uint8_t { pvkPresentValue = 0, pvkFutureValue = 1 };
// When each payment falls in its period.
enum TPvFvTiming : std::uint8_t { pvtEndOfPeriod = 0, pvtStartOfPeriod = 1 };
// How the number of periods is entered.
enum TPvFvEntry : std::uint8_t { pveDateRange = 0, pveNumberOfPeriods = 1 };
// The period between investments.
enum TPvFvPeriod : std::uint8_t { pvpGeneric = 0, pvpWeeks = 1, pvpMonths = 2, pvpYears = 3, pvpDays = 4 };

struct TExtraCalcState {
  // Date calculator (record offsets 0-23).
  double DateFirst = 0;       // 0
  double DateLast = 0;        // 8
  bool IncludeFirst = true;   // 16
  bool IncludeLast = false;   // 17
  std::int32_t DayCount = 0;  // 20: the last day count worked out
  // Loans (24-47).
  double LoanPrincipal = 0;       // 24
  double LoanRate = 10;           // 32: percent a year
  std::int32_t LoanCount = 12;    // 40: number of repayments
  std::int32_t LoanPerYear = 12;  // 44
  // Mortgage (48-71).
  double MortgagePrincipal = 0;       // 48
  double MortgageRate = 5;            // 56: percent a year
  std::int32_t MortgageMonths = 12;   // 64: term in months
  std::int32_t MortgagePerMonth = 1;  // 68: repayments per month
  // Present and future value (72-136).
  std::uint8_t PvFvKind = pvkPresentValue;   // 72
  double PvFvBase = 0;                       // 80
  double PvFvRate = 3;                       // 88: percent
  std::int32_t PvFvPeriods = 12;             // 96
  double PvFvPayment = 0;                    // 104
  std::uint8_t PvFvTiming = pvtEndOfPeriod;  // 112
  std::uint8_t PvFvEntry = pveDateRange;     // 113
  std::uint16_t PvFvUnits = 1;               // 114
  double PvFvFirst = 0;                      // 120
  double PvFvLast = 0;                       // 128
  std::uint8_t PvFvPeriodKind = pvpWeeks;    // 136
};

// The defaults: the member defaults above with the dates taken from today
// (date calculator: today - 100 to today with a day count of 100; PV/FV:
// today to today + 365).
void InitExtraCalcState(TExtraCalcState& state);
// Fills the state from a record; false (state untouched) unless the record
// is exactly kExtraCalcStateSize bytes.
bool InitExtraCalcState(TExtraCalcState& state, std::string_view record);

// The 4096-byte record of the state.
std::string ExtraCalcStateRecord(const TExtraCalcState& state);

// The stored form: the record packed (mode 1, no passphrase) as hex text.
std::string ExtraCalcStateToHex(const TExtraCalcState& state);
// Fills the state from its stored form; false (state untouched) when the text
// fails its checksum or does not unpack to exactly 4096 bytes.
bool ExtraCalcStateFromHex(std::string_view text, TExtraCalcState& state);

}  // namespace zqt
