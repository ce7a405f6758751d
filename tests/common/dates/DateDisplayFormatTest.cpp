#include <gtest/gtest.h>

#include <string>

#include "common/dates/DateDisplayFormat.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct CenturyCase {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const CenturyCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.in, c.out); }

class CenturyDateFormatTest : public ::testing::TestWithParam<CenturyCase> {};

TEST_P(CenturyDateFormatTest, ForcesAFourDigitYear) {
  EXPECT_EQ(CenturyDateFormat(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CenturyDateFormatTest,
                         ::testing::Values(CenturyCase{"TwoDigitYear", "d/mm/yy", "d/mm/yyyy"},
                                           CenturyCase{"FourDigitYear", "dd/mm/yyyy", "dd/mm/yyyy"},
                                           CenturyCase{"YearFirst", "yyyy-mm-dd", "yyyy-mm-dd"},
                                           CenturyCase{"UpperCaseYear", "M/d/YY", "M/d/yyyy"},
                                           CenturyCase{"OneDigitYear", "d. m. y", "d. m. yyyy"},
                                           CenturyCase{"NoYear", "dd/mm", "dd/mm"},
                                           CenturyCase{"QuotedYearKept", "dd 'yy' yy", "dd 'yy' yyyy"}),
                         test::TestNames{});

TEST(DateDisplayFormatTest, StartsDayFirstAndIsCutTo20Characters) {
  EXPECT_EQ(DateDisplayFormat(), "dd/mm/yyyy");
  EXPECT_STREQ(DateEditMask, "!90/90/0000;1;_");
  SetDateDisplayFormat("mm/dd/yyyy");
  EXPECT_EQ(DateDisplayFormat(), "mm/dd/yyyy");
  SetDateDisplayFormat("dddd, d mmmm yyyy 'AD'");
  EXPECT_EQ(DateDisplayFormat(), "dddd, d mmmm yyyy 'A");
  ResetDateDisplayFormat();
  EXPECT_EQ(DateDisplayFormat(), "dd/mm/yyyy");
}

}  // namespace
}  // namespace zqt
