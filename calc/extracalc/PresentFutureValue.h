// Present and future value of an investment: a base value (the future value
// sought back to today, or the starting balance grown forward) and an equal
// payment each period, at a rate per period worked out from a yearly rate for
// periods of weeks, months, years or days (or taken as it stands for a generic
// period), over a number of periods entered or counted from a date range.
// The growth factor is the closed form (1 + i)^N for every rate, written with
// expm1/log1p so small rates keep their digits; a rate of 0 is the plain sum.
// The present value discounts by (1 + i)^-N instead of dividing by the growth,
// so it is worked out wherever the result itself fits an amount.
#pragma once

#include <cstdint>
#include <string>

#include "calc/extracalc/ExtraCalcState.h"

namespace zqt {

struct TPvFvInputs {
  std::uint8_t Kind = pvkPresentValue;
  double Base = 0;
  double Rate = 0;  // percent: a year, or a period for the generic period
  std::int32_t Periods = 0;
  double Payment = 0;
  std::uint8_t Timing = pvtEndOfPeriod;
  std::uint8_t Entry = pveDateRange;
  std::uint16_t Units = 1;
  double First = 0;
  double Last = 0;
  std::uint8_t PeriodKind = pvpGeneric;
};

// The page's inputs as the state keeps them.
TPvFvInputs PvFvInputsOf(const TExtraCalcState& state);

struct TPvFvResult {
  bool Worked = false;
  double Value = 0;          // the present or future value
  double RatePerPeriod = 0;  // percent
  std::int64_t Periods = 0;  // N
  std::int32_t Days = 0;     // the date range's day count (date range entry)
  std::string Text;          // the result label, or the failed checks one per line
};

// The label of the base value: "Future Value" when the present value is
// worked out, else "Starting Balance (PV)".
std::string PvFvBaseLabel(std::uint8_t kind);
// The label of the rate: "Percent interest Per Period" for the generic
// period, else "Percent interest per year".
std::string PvFvRateLabel(std::uint8_t periodKind);

TPvFvResult PresentFutureValue(const TPvFvInputs& in);

}  // namespace zqt
