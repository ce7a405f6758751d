// The mortgage repayment schedule: the equal payment of a loan repaid once or
// twice a month, and payment by payment the interest, the principal repaid and
// the balance left, as an HTML table for the Mortgage page (or as plain text).
// Amounts are kept in whole cents; each payment's interest is rounded to the
// cent with halves to the even cent, decided on the exact decimal value of the
// balance times the rate. The last payment takes whatever balance is left.
// The term is bounded (100 years) so a schedule never grows without limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/text/Messages.h"

namespace zqt {

inline constexpr std::int32_t kMortgageMaxMonths = 1200;
inline constexpr double kMortgageMaxPrincipal = 1e12;

struct TMortgageRow {
  std::int32_t Number = 0;
  std::int64_t Payment = 0;  // cents, as every amount here
  std::int64_t Balance = 0;  // left after the payment
  std::int64_t Interest = 0;
  std::int64_t InterestTotal = 0;
  std::int64_t Principal = 0;
  std::int64_t PrincipalTotal = 0;
};

struct TMortgagePlan {
  std::string Error;  // the failed check's message; empty when the plan was made
  MsgDlgType ErrorType = MsgDlgType::Error;
  std::int64_t Principal = 0;
  std::int64_t Payment = 0;  // each payment but the last
  std::vector<TMortgageRow> Rows;
  std::int64_t LastPayment = 0;
  std::int64_t TotalPayments = 0;
  std::int64_t TotalInterest = 0;
};

// The amount in whole cents, a half cent going to the even cent. The half is
// decided on the amount's decimal value to 1e-7: the noise a few binary steps
// leave on a value such as 5,041.625 (held as 5,041.6250000000682) is not a
// reason to round up.
std::int64_t CentsHalfEven(double amount);

// The checks, the payment and the rows; no message is shown.
TMortgagePlan MortgagePlan(std::int32_t months, std::int32_t perMonth, double annualRate, double principal);

// The schedule as HTML (the table of class "mortgage") or plain text; a failed
// check shows its message box and gives an empty text.
std::string MortgageSchedule(std::int32_t months, std::int32_t perMonth, bool plainText, double annualRate,
                             double principal);

// The page: the template "mortgage.html" of the resource folder with "%ahtml%"
// replaced by the schedule and "%rsc%" by the folder's file: address; empty
// when the template is missing.
std::string MortgagePage(const std::string& scheduleHtml, const std::string& resourceFolder);

}  // namespace zqt
