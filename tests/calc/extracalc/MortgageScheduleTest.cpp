// The mortgage schedule: the example of the calculator's description, halves
// of a cent decided on the decimal value, the checks and their boxes, the term
// limit, and the schedule's own arithmetic over a table of loans.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "calc/extracalc/MortgageSchedule.h"
#include "common/dates/IntlSettings.h"
#include "support/ScriptedMessages.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::Boxes;

TEST(MortgagePlanTest, TheExampleOfTwoMonths) {
  const TMortgagePlan plan = MortgagePlan(2, 1, 12, 1000);
  ASSERT_EQ(plan.Error, "");
  EXPECT_EQ(plan.Payment, 50751);
  ASSERT_EQ(plan.Rows.size(), 2u);
  EXPECT_EQ(plan.Rows[0].Interest, 1000);
  EXPECT_EQ(plan.Rows[0].Balance, 50249);
  EXPECT_EQ(plan.Rows[1].Interest, 502);
  EXPECT_EQ(plan.Rows[1].Payment, 50751);
  EXPECT_EQ(plan.Rows[1].Balance, 0);
  EXPECT_EQ(plan.TotalPayments - plan.Principal, 1502);
}

TEST(MortgagePlanTest, HalfACentGoesToTheEvenCent) {
  // 5,000 at 9.99 % for one month is exactly 5,041.625; its double lies above the half.
  const TMortgagePlan plan = MortgagePlan(1, 1, 9.99, 5000);
  EXPECT_EQ(plan.Payment, 504162);
  ASSERT_EQ(plan.Rows.size(), 1u);
  EXPECT_EQ(plan.Rows[0].Interest, 4162);  // 41.625 exactly
  EXPECT_EQ(plan.LastPayment, 504162);
}

struct CentCase {
  const char* name;
  double amount;
  int64_t cents;
};

void PrintTo(const CentCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.amount, c.cents); }

class CentsHalfEvenTest : public ::testing::TestWithParam<CentCase> {};

TEST_P(CentsHalfEvenTest, RoundsOnTheDecimalValue) {
  EXPECT_EQ(CentsHalfEven(GetParam().amount), GetParam().cents);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CentsHalfEvenTest,
                         ::testing::Values(CentCase{"half down to even", 0.125, 12},
                                           CentCase{"half up to even", 0.135, 14},
                                           CentCase{"double just above the half", 5041.6250000000682, 504162},
                                           CentCase{"double just below the half", 5041.635, 504164},
                                           CentCase{"above the half", 5041.6250001, 504163},
                                           CentCase{"below the half", 5041.6249999, 504162},
                                           CentCase{"negative half", -0.125, -12},
                                           CentCase{"whole", 507.51, 50751}, CentCase{"zero", 0, 0}),
                         test::TestNames{});

struct Loan {
  const char* name;
  int32_t months, perMonth;
  double rate, principal;
};

void PrintTo(const Loan& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.months, c.perMonth, c.rate, c.principal);
}

class MortgageRowsTest : public ::testing::TestWithParam<Loan> {};

TEST_P(MortgageRowsTest, RowsAddUp) {
  const Loan& c = GetParam();
  const TMortgagePlan plan = MortgagePlan(c.months, c.perMonth, c.rate, c.principal);
  ASSERT_EQ(plan.Error, "");
  ASSERT_FALSE(plan.Rows.empty());
  EXPECT_LE(plan.Rows.size(), static_cast<size_t>(c.months * c.perMonth));
  int64_t balance = plan.Principal, interest = 0, principal = 0, paid = 0;
  for (const TMortgageRow& r : plan.Rows) {
    SCOPED_TRACE(r.Number);
    EXPECT_EQ(r.Payment, r.Interest + r.Principal);
    balance -= r.Principal;
    interest += r.Interest;
    principal += r.Principal;
    paid += r.Payment;
    EXPECT_EQ(r.Balance, balance);
    EXPECT_EQ(r.InterestTotal, interest);
    EXPECT_EQ(r.PrincipalTotal, principal);
    EXPECT_GE(r.Balance, 0);
    if (&r != &plan.Rows.back()) {
      EXPECT_EQ(r.Payment, plan.Payment);
    }
  }
  EXPECT_EQ(plan.Rows.back().Balance, 0);
  EXPECT_EQ(principal, plan.Principal);
  EXPECT_EQ(paid, plan.TotalPayments);
  EXPECT_EQ(interest, plan.TotalInterest);
  EXPECT_EQ(plan.LastPayment, plan.Rows.back().Payment);
}

INSTANTIATE_TEST_SUITE_P(
    Loans, MortgageRowsTest,
    ::testing::Values(Loan{"thirty years", 360, 1, 6.5, 450000},
                      Loan{"twice a month", 240, 2, 7.25, 300000.55}, Loan{"no interest", 7, 1, 0, 1000},
                      Loan{"negative rate", 24, 1, -1.5, 20000}, Loan{"hundred years", 1200, 2, 99.99, 1000},
                      Loan{"one cent", 12, 1, 5, 0.01}, Loan{"one month", 1, 2, 12, 1000},
                      Loan{"largest principal", 360, 2, 99.99999999, 999999999999.99}),
    test::TestNames{});

TEST(MortgagePlanTest, ZeroRateDividesThePrincipal) {
  const TMortgagePlan plan = MortgagePlan(4, 1, 0, 1000);
  EXPECT_EQ(plan.Payment, 25000);
  EXPECT_EQ(plan.TotalInterest, 0);
}

struct Check {
  const char* name;
  int32_t months, perMonth;
  double rate, principal;
  MsgDlgType type;
  const char* message;
};

void PrintTo(const Check& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.months, c.perMonth, c.rate, c.principal, c.message);
}

class MortgageCheckTest : public ::testing::TestWithParam<Check> {};

TEST_P(MortgageCheckTest, ShowsTheBoxAndGivesNothing) {
  const Check& c = GetParam();
  const TMortgagePlan plan = MortgagePlan(c.months, c.perMonth, c.rate, c.principal);
  EXPECT_EQ(plan.Error, c.message);
  EXPECT_EQ(plan.ErrorType, c.type);
  EXPECT_TRUE(plan.Rows.empty());
  Boxes().Expect(c.type, c.message);
  EXPECT_EQ(MortgageSchedule(c.months, c.perMonth, false, c.rate, c.principal), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MortgageCheckTest,
    ::testing::Values(
        Check{"no principal", 12, 1, 5, 0, MsgDlgType::Information, "Invalid Principal Value"},
        Check{"negative principal", 12, 1, 5, -10, MsgDlgType::Information, "Invalid Principal Value"},
        Check{"principal past the field", 12, 1, 5, 1e12, MsgDlgType::Information, "Invalid Principal Value"},
        Check{"rate of 100", 12, 1, 100, 1000, MsgDlgType::Error, "Invalid Interest Rate"},
        Check{"rate of minus 100 percent a payment", 12, 1, -1200, 1000, MsgDlgType::Error,
              "Invalid Interest Rate"},
        Check{"no term", 0, 1, 5, 1000, MsgDlgType::Error, "Invalid Term of Loan"},
        Check{"term over 100 years", 1201, 1, 5, 1000, MsgDlgType::Error,
              "Invalid Term of Loan\r\n(at most 1200 months, 100 years)"},
        Check{"three a month", 12, 3, 5, 1000, MsgDlgType::Error,
              "Number of payment per month should be 1 or 2"}),
    test::TestNames{});

TEST(MortgageScheduleTest, PlainText) {
  const std::string text = MortgageSchedule(2, 1, true, 12, 1000);
  EXPECT_EQ(text,
            "MORTGAGE - loan repayment detail\r\n\r\n"
            "Principal(amount borrowed)\t$1,000.00\r\n"
            "Annual Interest Rate(%)\t12%\r\n"
            "Term of loan (in months)\t2\r\n"
            "Number payments per month\t1\r\n"
            "Each payment\t$507.51\r\n"
            "Repayment Schedule\r\n\r\n"
            "\r\nPayment\tRemaining\tInterest\t\tInterest\t\tPrincipal\tPrincipal\r\n"
            "Number\tBalance\tThis Time\tTotal\tThis Time\tTotal\r\n"
            "1\t$502.49\t$10.00\t$10.00\t$497.51\t$497.51\r\n"
            "2\t$0.00\t$5.02\t$15.02\t$502.49\t$1,000.00\r\n"
            "Last payment \t$507.51\r\n"
            "Total payments\t$1,015.02\r\n"
            "Cost of borrowing\t$15.02");
}

TEST(MortgageScheduleTest, HtmlTable) {
  const std::string html = MortgageSchedule(2, 1, false, 12, 1000);
  EXPECT_EQ(html.rfind("<table class=\"mortgage\"><tbody><tr><td colspan=2 align=center>MORTGAGE", 0), 0u);
  EXPECT_NE(html.find("<tr><td class=roweven>Each payment</td><td class=rowevenR>$507.51</td></tr>"),
            std::string::npos);
  EXPECT_NE(
      html.find("<tr><td class=rowodd>1</td><td class=rowoddR>$502.49</td><td class=rowoddR>$10.00</td>"),
      std::string::npos);
  // The header cells carry the classes of the last row (payment 2, even).
  EXPECT_NE(html.find("<th class=roweven>Payment<br>Number</th><th class=rowevenR>Remaining<br>Balance</th>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=roweven colspan=2><table><tbody>"), std::string::npos);
  EXPECT_NE(html.find("<td class=roweven>Cost of borrowing</td><td class=rowevenR>$15.02</td>"),
            std::string::npos);
  // Every opened table, row and cell is closed.
  for (const char* tag : {"table", "tr", "td", "th"}) {
    const std::regex open(std::string("<") + tag + "[ >]"), close(std::string("</") + tag + ">");
    const auto count = [&html](const std::regex& re) {
      return std::distance(std::sregex_iterator(html.begin(), html.end(), re), std::sregex_iterator());
    };
    EXPECT_EQ(count(open), count(close)) << tag;
  }
}

TEST(MortgageScheduleTest, TextsAreEscapedAndCurrencySignsAreEntities) {
  IntlSettings().CurrencySymbol = "<\xC2\xA3>";
  const std::string html = MortgageSchedule(2, 1, false, 12, 1000);
  EXPECT_NE(html.find("&lt;&pound;&gt;507.51"), std::string::npos) << html;
  EXPECT_EQ(html.find("\xC2\xA3"), std::string::npos);
  IntlSettings().CurrencySymbol = "\xE2\x82\xAC";
  EXPECT_NE(MortgageSchedule(2, 1, false, 12, 1000).find("&euro;507.51"), std::string::npos);
}

TEST(MortgagePageTest, FillsTheTemplate) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rsc folder";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(MortgagePage("<b>x</b>", folder.string()), "");  // no template: an empty page
  std::ofstream(folder / "mortgage.html") << "<link href=\"%rsc%/m.css\"><body>%ahtml%</body>";
  EXPECT_EQ(MortgagePage("<b>x</b>", folder.string()),
            "<link href=\"file://" + std::regex_replace(folder.string(), std::regex(" "), "%20") +
                "/m.css\"><body><b>x</b></body>");
}

TEST(MortgagePageTest, TheProgramsTemplateHoldsTheSchedule) {
  const std::string page = MortgagePage("<table>schedule</table>", ZQT_SOURCE_DIR "/resources/rsc/eng");
  EXPECT_NE(page.find("<table>schedule</table>"), std::string::npos);
  EXPECT_EQ(page.find("%ahtml%"), std::string::npos);
  EXPECT_EQ(page.find("%rsc%"), std::string::npos);
}

}  // namespace
}  // namespace zqt
