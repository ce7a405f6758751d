// The loans calculator: the equal instalment that repays a principal with its
// interest (LoanPayment), with the total interest and the total debt, as the
// six lines of the Loans page. Inputs for which no instalment exists (no
// instalments, none a year, a rate of -100 % a period or below, an amount too
// large to show) give "Check inputs..." instead of a figure.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

inline constexpr const char* kCheckInputs = "Check inputs...";

struct TLoanResult {
  bool Worked = false;
  double Instalment = 0;
  double TotalInterest = 0;
  double TotalDebt = 0;
  std::string Text;  // the six lines joined by CR LF, or "Check inputs..."
};

TLoanResult LoanCalculation(double principal, double annualRate, std::int32_t instalments,
                            std::int32_t perYear);

}  // namespace zqt
