#include "common/text/LoanPayment.h"

#include <cmath>

namespace zqt {

double LoanPayment(int32_t instalments, int32_t perYear, double principal, double annualRate) {
  if (instalments < 1 || perYear < 1) return 0;
  const double r = annualRate / 100.0 / perYear;
  if (r == 0) return principal / instalments;
  return principal * r / (1.0 - std::pow(1.0 + r, -static_cast<double>(instalments)));
}

}  // namespace zqt
