// The loan instalment formula: the equal payment that repays a principal with
// its interest over a number of instalments at a fixed annual rate (an
// annuity), worked out in floating point; callers round it for display.
#pragma once

#include <cstdint>

namespace zqt {

// The annuity instalment P x r / (1 - (1 + r)^-n) with r = R / 100 / k, for n
// instalments, k instalments a year, principal P and annual rate R in percent.
// A rate of 0 gives the principal spread evenly (P / n); n below 1 or k below 1
// gives 0. The denominator is worked out as -expm1(-n log1p(r)), so a rate of
// a millionth of a percent still gives the instalment to the cent. A rate of
// -100 % a period or below gives a value that is not finite (or 0): callers
// that show it check it.
double LoanPayment(int32_t instalments, int32_t perYear, double principal, double annualRate);

}  // namespace zqt
