#include "calc/extracalc/MortgageSchedule.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/text/Html.h"
#include "common/text/LoanPayment.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

// 128-bit products: the balance in cents times the rate in hundred-millionths
// of a percent passes 64 bits.
__extension__ typedef __int128 Int128;

// Rates are entered with at most 8 decimals.
constexpr double kRateScale = 1e8;

// numerator / denominator (denominator > 0) rounded to a whole number, a half
// going to the even number.
std::int64_t DivideHalfEven(Int128 numerator, Int128 denominator) {
  const bool negative = numerator < 0;
  if (negative) numerator = -numerator;
  Int128 quotient = numerator / denominator;
  const Int128 twice = (numerator % denominator) * 2;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return static_cast<std::int64_t>(negative ? -quotient : quotient);
}

std::string Money(std::int64_t cents) { return FormatMoney(static_cast<double>(cents) / 100.0); }

// The table the schedule is written into: cells joined by a tab in plain text.
class Writer {
 public:
  explicit Writer(bool html) : html_(html) {}

  std::string Cell(const std::string& cls, const std::string& text) const {
    return html_ ? HtmlTdIf(cls, EscapeHtml(text), true) : text;
  }
  std::string Row(const std::vector<std::string>& cells) const {
    std::string joined;
    for (const std::string& c : cells) {
      if (!html_ && !joined.empty()) joined += '\t';
      joined += c;
    }
    return HtmlTrIf("", joined, html_);
  }
  bool Html() const { return html_; }

 private:
  bool html_;
};

}  // namespace

std::int64_t CentsHalfEven(double amount) {
  if (!std::isfinite(amount)) return 0;
  const double size = std::fabs(amount);
  if (size >= 9e13) return static_cast<std::int64_t>(std::nearbyint(amount * 100.0));
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, size, std::chars_format::fixed, 7);
  const std::string_view digits(text, static_cast<std::size_t>(written.ptr - text));
  const std::size_t point = digits.find('.');
  std::int64_t cents = 0;
  for (char c : digits.substr(0, point)) cents = cents * 10 + (c - '0');
  cents = cents * 100 + (digits[point + 1] - '0') * 10 + (digits[point + 2] - '0');
  int rest = 0;
  for (char c : digits.substr(point + 3)) rest = rest * 10 + (c - '0');
  if (rest > 50000 || (rest == 50000 && cents % 2 != 0)) ++cents;
  return amount < 0 ? -cents : cents;
}

TMortgagePlan MortgagePlan(std::int32_t months, std::int32_t perMonth, double annualRate, double principal) {
  TMortgagePlan plan;
  auto fail = [&plan](MsgDlgType type, const char* message) {
    plan.ErrorType = type;
    plan.Error = message;
    return plan;
  };
  // The principal field holds at most twelve digits before the cents.
  if (!(principal > 0) || !(principal < kMortgageMaxPrincipal))
    return fail(MsgDlgType::Information, "Invalid Principal Value");
  if (!(annualRate < 100) || !std::isfinite(annualRate))
    return fail(MsgDlgType::Error, "Invalid Interest Rate");
  if (months <= 0) return fail(MsgDlgType::Error, "Invalid Term of Loan");
  if (months > kMortgageMaxMonths)
    return fail(MsgDlgType::Error, "Invalid Term of Loan\r\n(at most 1200 months, 100 years)");
  if (perMonth != 1 && perMonth != 2)
    return fail(MsgDlgType::Error, "Number of payment per month should be 1 or 2");

  const std::int32_t count = months * perMonth;
  const std::int32_t perYear = 12 * perMonth;
  const double payment = LoanPayment(count, perYear, principal, annualRate);
  // A rate of -100 % a payment or below leaves no instalment.
  if (!std::isfinite(payment) || !(payment > 0)) return fail(MsgDlgType::Error, "Invalid Interest Rate");

  plan.Principal = CentsHalfEven(principal);
  plan.Payment = CentsHalfEven(payment);
  // interest = balance x rate / 100 / payments a year, exactly: the rate as a
  // whole number of hundred-millionths of a percent.
  const auto rate = static_cast<Int128>(std::llround(annualRate * kRateScale));
  const Int128 divisor = static_cast<Int128>(100) * static_cast<Int128>(kRateScale) * perYear;
  std::int64_t balance = plan.Principal;
  for (std::int32_t i = 1; i <= count && balance > 0; ++i) {
    TMortgageRow row;
    row.Number = i;
    row.Interest = DivideHalfEven(static_cast<Int128>(balance) * rate, divisor);
    row.Payment = i == count ? balance + row.Interest : plan.Payment;
    row.Principal = row.Payment - row.Interest;
    balance -= row.Principal;
    if (balance < 0) {
      row.Payment += balance;
      row.Principal += balance;
      balance = 0;
    }
    row.Balance = balance;
    plan.TotalPayments += row.Payment;
    plan.TotalInterest += row.Interest;
    row.InterestTotal = plan.TotalInterest;
    row.PrincipalTotal = (plan.Rows.empty() ? 0 : plan.Rows.back().PrincipalTotal) + row.Principal;
    plan.LastPayment = row.Payment;
    plan.Rows.push_back(row);
  }
  return plan;
}

std::string MortgageSchedule(std::int32_t months, std::int32_t perMonth, bool plainText, double annualRate,
                             double principal) {
  const TMortgagePlan plan = MortgagePlan(months, perMonth, annualRate, principal);
  if (!plan.Error.empty()) {
    SkinMessageDlg(plan.Error, plan.ErrorType, mbOK);
    return {};
  }
  const Writer w(!plainText);
  std::vector<std::string> lines;
  if (w.Html()) {
    lines.push_back(
        "<tr><td colspan=2 align=center>MORTGAGE - loan repayment detail</td></tr>\r\n"
        "<tr><td colspan=2 align=center><hr></td></tr>\r\n");
  } else {
    lines.push_back("MORTGAGE - loan repayment detail\r\n");
  }
  auto pair = [&w](const std::string& label, const std::string& value) {
    return w.Row({w.Cell("class=roweven", label), w.Cell("class=rowevenR", value)});
  };
  lines.push_back(pair("Principal(amount borrowed)", Money(plan.Principal)));
  lines.push_back(pair("Annual Interest Rate(%)", PercentText(annualRate)));
  lines.push_back(pair("Term of loan (in months)", std::to_string(months)));
  lines.push_back(pair("Number payments per month", std::to_string(perMonth)));
  lines.push_back(pair("Each payment", Money(plan.Payment)));
  if (w.Html()) {
    lines.push_back(
        "<tr><td colspan=2 align=center><hr></td></tr>\r\n"
        "<tr><td colspan=2 align=center>Repayment Schedule</td></tr>\r\n"
        "<tr><td colspan=2 align=center><hr></td></tr>");
  } else {
    lines.push_back("Repayment Schedule\r\n");
  }

  // The rows, label cells and amount cells classed by the payment's parity.
  std::string labelClass = "class=roweven", amountClass = "class=rowevenR";
  std::vector<std::string> rows;
  for (const TMortgageRow& r : plan.Rows) {
    const bool odd = r.Number % 2 != 0;
    labelClass = odd ? "class=rowodd" : "class=roweven";
    amountClass = odd ? "class=rowoddR" : "class=rowevenR";
    rows.push_back(
        w.Row({w.Cell(labelClass, std::to_string(r.Number)), w.Cell(amountClass, Money(r.Balance)),
               w.Cell(amountClass, Money(r.Interest)), w.Cell(amountClass, Money(r.InterestTotal)),
               w.Cell(amountClass, Money(r.Principal)), w.Cell(amountClass, Money(r.PrincipalTotal))}));
  }
  std::string schedule;
  if (w.Html()) {
    const char* heads[] = {"Payment<br>Number", "Remaining<br>Balance",   "Interest<br>This Time",
                           "Interest<br>Total", "Principal<br>This Time", "Principal<br>Total"};
    std::string headRow;
    for (std::size_t i = 0; i < std::size(heads); ++i)
      headRow += HtmlThIf(i == 0 ? labelClass : amountClass, heads[i], true);
    schedule = HtmlTrIf("", headRow, true) + CrLf;
    for (const std::string& r : rows) schedule += r + CrLf;
    lines.push_back(
        HtmlTrIf("", HtmlTdIf("class=roweven colspan=2", HtmlTableIf("", schedule, true), true), true));
  } else {
    schedule =
        "\r\nPayment\tRemaining\tInterest\t\tInterest\t\tPrincipal\tPrincipal\r\n"
        "Number\tBalance\tThis Time\tTotal\tThis Time\tTotal";
    for (const std::string& r : rows) schedule += CrLf + r;
    lines.push_back(schedule);
  }
  lines.push_back(pair("Last payment ", Money(plan.LastPayment)));
  lines.push_back(pair("Total payments", Money(plan.TotalPayments)));
  lines.push_back(pair("Cost of borrowing", Money(plan.TotalPayments - plan.Principal)));

  std::string body;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) body += CrLf;
    body += lines[i];
  }
  std::string text = HtmlTableIf("class=\"mortgage\"", body, w.Html());
  if (w.Html()) {
    // Currency signs as entities, whatever the page's character set.
    ReplaceAll(text, "\xC2\xA3", "&pound;");
    ReplaceAll(text, "\xC2\xA5", "&yen;");
    ReplaceAll(text, "\xE2\x82\xAC", "&euro;");
  }
  return text;
}

std::string MortgagePage(const std::string& scheduleHtml, const std::string& resourceFolder) {
  std::ifstream in(resourceFolder + "/mortgage.html", std::ios::binary);
  if (!in) return {};
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The folder as a file: address, each byte that may not stand in one escaped.
  std::string url = "file://";
  for (const char ch : resourceFolder) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  ReplaceAll(page, "%rsc%", url);
  ReplaceAll(page, "%ahtml%", scheduleHtml);
  return page;
}

}  // namespace zqt
