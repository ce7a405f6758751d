// Repayment plan: regular payments from a first repayment day, paid against
// interest first and then principal, added to an interest calculation. The plan
// either finds the payment amount that clears the debt by a given day
// (`SolveRepayAmount`, repayment style 1) or the day by which a given payment
// clears it (`SolveRepayEnd`, style 2). Both drive the interest engine's set-up
// and walk (calc/IntObj.h) in passes; `TIntObj::Calculate` hands over to them
// when the parameters ask for a plan. The settings (`TRepayParams`,
// calc/IntRecords.h) have defaults and keys of their own in the settings file.
#pragma once

#include <string>
#include <string_view>

#include "calc/IntObj.h"
#include "calc/IntRecords.h"
#include "platform/IniFile.h"

namespace zqt {

// All fields 0, then the defaults: fortnightly payments of 100.00 from a week
// after today, to be cleared sixteen weeks after today, interest worked out on
// payment days.
void ResetRepaySettings(TRepayParams& params);

// Reads (after ResetRepaySettings, so a missing key keeps its default) or
// writes the nine repayment settings of `input` in the section. A stored style
// or frequency that is no such choice reads as its default. The working dates
// are not stored. False when a write did not reach the file.
bool RWRepaySettings(IniFile& ini, std::string_view section, TIntInput& input, bool reading);

// Style 1: finds the amount of each payment, the smallest whole number of
// cents whose final balance is at most 0.01 (0 when nothing is owed without
// payments or there are no payment days; a small overpayment shows as a
// negative final balance). The lines of a pass with that amount stand. 0 when
// it ran, -1 without parameters or when the rate file cannot be loaded.
int SolveRepayAmount(TIntObj& engine);

// Style 2: lengthens the payment series five years at a time (up to 50 years)
// until the balance reaches `ReduceToAmt`; the lines after that point are
// dropped. 0 when found, -1 (with a warning) when not, or when the rate file
// cannot be loaded.
int SolveRepayEnd(TIntObj& engine);

// The engine's balance shared over its payment days, cut to cents; 0 without
// payment days.
double RepayStep(const TIntObj& engine);

// Flags the first calculation line whose balance is at or below ReduceToAmt as
// the paid-off line and frees every line after it; false when none qualifies.
bool TrimAfterPaidOff(TIntObj& engine);

// "Payments: 10 x $100.00, 1 x $50.00": each distinct payment amount in order
// of first appearance with its count; empty without payments.
std::string PaymentsSummary(const TIntObj& engine);

}  // namespace zqt
