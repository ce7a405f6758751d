#include "calc/extracalc/Loans.h"

#include <cmath>

#include "common/text/Html.h"
#include "common/text/LoanPayment.h"
#include "common/text/Numbers.h"

namespace zqt {

TLoanResult LoanCalculation(double principal, double annualRate, std::int32_t instalments,
                            std::int32_t perYear) {
  TLoanResult result;
  result.Text = kCheckInputs;
  if (instalments < 1 || perYear < 1 || !std::isfinite(principal) || !std::isfinite(annualRate))
    return result;
  if (annualRate / 100.0 / perYear <= -1.0) return result;
  const double instalment = LoanPayment(instalments, perYear, principal, annualRate);
  const double debt = instalments * instalment;
  const double interest = debt - principal;
  if (!MoneyFits(instalment) || !MoneyFits(debt) || !MoneyFits(interest)) return result;
  result.Worked = true;
  result.Instalment = instalment;
  result.TotalDebt = debt;
  result.TotalInterest = interest;
  std::string& t = result.Text;
  t = "Principal      : " + FormatMoney(principal) + CrLf;
  t += "Interest Rate  : " + FloatToStrCut(10, annualRate) + "% per year" + CrLf;
  t += "Instalments    : " + std::to_string(instalments) + " (" + std::to_string(perYear) + " per year)" +
       CrLf;
  t += "Each Instalment: " + FormatMoney(instalment) + CrLf;
  t += "Total Interest : " + FormatMoney(interest) + CrLf;
  t += "Total Debt     : " + FormatMoney(debt);
  return result;
}

}  // namespace zqt
