#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/table/FieldValue.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using fieldvalue::CoerceValue;
using fieldvalue::CompareValues;
using fieldvalue::FormatNumberPicture;

// Number pictures under the test locale ("." decimal point, "," grouping).
struct PictureCase {
  const char* name;
  const char* picture;
  double value;
  const char* expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  test::PrintFields(os, c.picture, c.value, c.expected);
}

class NumberPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumberPicture, FormatsTheValue) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatNumberPicture(c.picture, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, NumberPicture,
    ::testing::Values(PictureCase{"fixed places padded", "###0.0000", 1.5, "1.5000"},
                      PictureCase{"grouped thousands", "#,##0.00", 1234567.891, "1,234,567.89"},
                      PictureCase{"half rounds away from zero", "0.00", 5.125, "5.13"},
                      PictureCase{"negative half away from zero", "0.00", -5.125, "-5.13"},
                      PictureCase{"optional places dropped", "0.##", 2.5, "2.5"},
                      PictureCase{"negative section has no sign", "0.00;(0.00)", -2.5, "(2.50)"},
                      PictureCase{"zero section", "0.00;-0.00;nil", 0.0, "nil"},
                      PictureCase{"rounded to zero shows no sign", "0.0", -0.04, "0.0"},
                      PictureCase{"quoted text kept", "'$'#,##0", 1500.0, "$1,500"},
                      PictureCase{"picture without digits is literal", "n/a", 7.0, "n/a"}),
    test::TestNames());

TEST(FieldValueCompare, NullFirstNumbersAsNumbersTextsByCaseOption) {
  EXPECT_LT(CompareValues(MemValue{}, std::int64_t{-5}, false), 0);
  EXPECT_EQ(CompareValues(MemValue{}, MemValue{}, false), 0);
  EXPECT_LT(CompareValues(std::int64_t{2}, 2.5, false), 0);
  EXPECT_EQ(CompareValues(3.0, std::int64_t{3}, false), 0);
  EXPECT_EQ(CompareValues(std::string("abc"), std::string("ABC"), true), 0);
  EXPECT_GT(CompareValues(std::string("abc"), std::string("ABC"), false), 0);
  EXPECT_LT(CompareValues(MemDate{1}, MemDate{2}, false), 0);
}

TEST(FieldValueCoerce, RefusalGivesTheTextAndLeavesTheOutputAlone) {
  MemValue out = std::int64_t{7};
  EXPECT_EQ(CoerceValue(FieldKind::SmallInt, 0, "N", std::int64_t{40000}, out),
            "40000 is not a valid value for field 'N'. The allowed range is -32768 to 32767");
  EXPECT_EQ(out, MemValue{std::int64_t{7}});
  EXPECT_EQ(CoerceValue(FieldKind::Time, 0, "T", std::string("24:00"), out), "'24:00' is not a valid time");
  EXPECT_EQ(out, MemValue{std::int64_t{7}});
}

TEST(FieldValueCoerce, AcceptedValueInTheKindsOwnForm) {
  MemValue out;
  EXPECT_EQ(CoerceValue(FieldKind::Time, 0, "T", std::string(" 12:00 "), out), "");
  EXPECT_EQ(out, MemValue{MemDate{0.5}});
  EXPECT_EQ(CoerceValue(FieldKind::Date, 0, "D", 45000.75, out), "");
  EXPECT_EQ(out, MemValue{MemDate{45000}});
  EXPECT_EQ(CoerceValue(FieldKind::Float, 0, "F", -0.0, out), "");
  EXPECT_FALSE(std::signbit(std::get<double>(out)));
}

}  // namespace
}  // namespace zqt
