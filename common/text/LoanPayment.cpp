#include "common/text/LoanPayment.h"

#include <cmath>

namespace zqt {

double LoanPayment(int32_t instalments, int32_t perYear, double principal, double annualRate) {
  if (instalments < 1 || perYear < 1) return 0;
  const double r = annualRate / 100.0 / perYear;
  if (r == 0) return principal / instalments;
  // 1 - (1 + r)^-n written through expm1/log1p: for a tiny rate the power is
  // within an ulp of 1 and the plain difference keeps only a few digits.
  const double denominator = -std::expm1(-static_cast<double>(instalments) * std::log1p(r));
  return principal * r / denominator;
}

}  // namespace zqt
