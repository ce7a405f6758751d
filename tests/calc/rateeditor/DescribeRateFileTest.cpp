#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/rateeditor/DescribeRateFile.h"
#include "tests/support/TestDates.h"

namespace zqt {
namespace {

TIntFileImage FederalImage() {
  TIntFileImage image;
  image.header.Menu = "Federal";
  image.header.ShortHint = "Post-judgment";
  image.header.defaultRate = 4.5;
  image.tiers.push_back({test::D(2005, 7, 1), 5.25, "RBA"});
  return image;
}

TEST(DescribeRateFile, WithoutImageIsEmpty) {
  EXPECT_EQ(DescribeRateFile(nullptr, true), "");
  EXPECT_EQ(DescribeRateFile(nullptr, false), "");
}

TEST(DescribeRateFile, MultiLineGivesOneLinePerPart) {
  const TIntFileImage image = FederalImage();
  EXPECT_EQ(DescribeRateFile(&image, true),
            "Federal\r\nPost-judgment\r\nDefault: 4.5%\r\n5.25% from 01/07/2005  RBA");
}

TEST(DescribeRateFile, SingleLineSeparatesWithCommas) {
  TIntFileImage image = FederalImage();
  image.tiers.push_back({test::D(2006, 1, 2), 6.0, ""});
  EXPECT_EQ(DescribeRateFile(&image, false),
            "Federal, Post-judgment, Default: 4.5%, 5.25% from 01/07/2005  RBA, 6% from 02/01/2006");
}

TEST(DescribeRateFile, RatesKeepUpToSixDecimalsCut) {
  TIntFileImage image = FederalImage();
  image.header.defaultRate = 7.1234567;
  image.tiers.clear();
  EXPECT_EQ(DescribeRateFile(&image, false), "Federal, Post-judgment, Default: 7.123456%");
}

TEST(DescribeRateFile, DamagedTierIsSkipped) {
  TIntFileImage image = FederalImage();
  image.tiers.insert(image.tiers.begin(), {std::numeric_limits<double>::quiet_NaN(), 3.0, "bad"});
  EXPECT_EQ(DescribeRateFile(&image, true),
            "Federal\r\nPost-judgment\r\nDefault: 4.5%\r\n5.25% from 01/07/2005  RBA");
}

}  // namespace
}  // namespace zqt
