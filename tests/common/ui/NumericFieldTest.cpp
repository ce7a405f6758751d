#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/dates/IntlSettings.h"
#include "common/ui/NumericField.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Pictures and texts as case names: "#" as "9", "." and "%" spelled
// ("$##.##%" -> "dollar_99_dot_99_percent").
std::string TextName(std::string_view text) {
  std::string spelled;
  for (char c : text) {
    if (c == '#')
      spelled += '9';
    else if (c == '.')
      spelled += " dot ";
    else if (c == '%')
      spelled += " percent";
    else
      spelled += c;
  }
  return test::CaseName(std::string_view(spelled));
}

struct PictureCase {
  const char* picture;
  const char* prefix;
  const char* suffix;
  int integerDigits;
  int decimals;
  bool grouped;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  test::PrintFields(os, c.picture, c.prefix, c.suffix, c.integerDigits, c.decimals, c.grouped);
}

class NumberPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumberPictureTest, Parts) {
  const PictureCase& c = GetParam();
  const TNumberPicture p = ParseNumberPicture(c.picture);
  EXPECT_EQ(p.Prefix, c.prefix);
  EXPECT_EQ(p.Suffix, c.suffix);
  EXPECT_EQ(p.IntegerDigits, c.integerDigits);
  EXPECT_EQ(p.Decimals, c.decimals);
  EXPECT_EQ(p.Grouped, c.grouped);
}

INSTANTIATE_TEST_SUITE_P(Pictures, NumberPictureTest,
                         ::testing::Values(PictureCase{"$##,###,###,###.##", "$", "", 11, 2, true},
                                           PictureCase{"###,###.#####%", "", "%", 6, 5, true},
                                           PictureCase{"###.###%", "", "%", 3, 3, false},
                                           PictureCase{"###.####%", "", "%", 3, 4, false},
                                           PictureCase{"iii%", "", "%", 3, 0, false},
                                           PictureCase{"$iii,iii,iii", "$", "", 9, 0, true},
                                           PictureCase{"##.##", "", "", 2, 2, false},
                                           PictureCase{"iiii", "", "", 4, 0, false},
                                           PictureCase{"", "", "", 0, 0, false}),
                         [](const auto& row) { return TextName(row.param.picture); });

struct FormatCase {
  const char* picture;
  double value;
  const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { test::PrintFields(os, c.picture, c.value, c.text); }

class NumberPictureFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberPictureFormatTest, ShownRoundedHalfAwayFromZero) {
  const FormatCase& c = GetParam();
  const TNumberPicture p = ParseNumberPicture(c.picture);
  EXPECT_EQ(FormatNumberPictureText(p, c.value), c.text);
  // What is shown reads back as the rounded value.
  double back = -1;
  ASSERT_TRUE(ParseNumberPictureText(p, c.text, back));
  EXPECT_EQ(FormatNumberPictureText(p, back), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberPictureFormatTest,
    ::testing::Values(
        FormatCase{"$##,###,###,###.##", 1234.5, "$1,234.50"},
        FormatCase{"$##,###,###,###.##", 1.005, "$1.01"}, FormatCase{"$##,###,###,###.##", 2.675, "$2.68"},
        FormatCase{"$##,###,###,###.##", -1234567.125, "-$1,234,567.13"},
        FormatCase{"$##,###,###,###.##", -0.004, "$0.00"}, FormatCase{"$##,###,###,###.##", 0, "$0.00"},
        FormatCase{"###,###.#####%", 5.123455, "5.12346%"}, FormatCase{"###.####%", 5.25, "5.2500%"},
        FormatCase{"###.#%", 5.25, "5.3%"}, FormatCase{"iiii", 12.5, "13"}, FormatCase{"iiii", -12.5, "-13"},
        FormatCase{"$iii,iii,iii", 1234567, "$1,234,567"}, FormatCase{"##.##", 1234.5, "1234.50"}),
    [](const auto& row) { return TextName(row.param.picture) + "_" + test::CaseName(row.param.value); });

struct ParseCase {
  const char* picture;
  const char* text;
  bool ok;
  double value;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  test::PrintFields(os, c.picture, c.text, c.ok, c.value);
}

class NumberPictureParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberPictureParseTest, Reads) {
  const ParseCase& c = GetParam();
  double v = -99;
  EXPECT_EQ(ParseNumberPictureText(ParseNumberPicture(c.picture), c.text, v), c.ok);
  if (c.ok) {
    EXPECT_EQ(v, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberPictureParseTest,
    ::testing::Values(ParseCase{"$##,###.##", "$1,234.56", true, 1234.56},
                      ParseCase{"$##,###.##", " 1234.56 ", true, 1234.56},
                      ParseCase{"$##,###.##", "-$0.10", true, -0.1}, ParseCase{"$##,###.##", "", true, 0},
                      ParseCase{"###.###%", "7.125%", true, 7.125}, ParseCase{"###.###%", "7.1.2", false, 0},
                      ParseCase{"###.###%", "7a", false, 0}, ParseCase{"iiii", "--3", false, 0}),
    [](const auto& row) { return TextName(row.param.text); });

TEST(NumberPictureTest, LocaleSeparatorsAndSymbol) {
  TIntlSettings& intl = IntlSettings();
  intl.CurrencySymbol = "€";
  intl.ThousandSeparator = ".";
  intl.DecimalSeparator = ",";
  const TNumberPicture p = ParseNumberPicture("$##,###,###.##");
  EXPECT_EQ(FormatNumberPictureText(p, 1234567.891), "€1.234.567,89");
  double v = 0;
  ASSERT_TRUE(ParseNumberPictureText(p, "€1.234,5", v));
  EXPECT_EQ(v, 1234.5);
}

TEST(NumericFieldTest, ShowsAndReadsItsValue) {
  TNumericField f;
  f.setPicture("$##,###,###,###.##");
  EXPECT_EQ(f.text(), "$0.00");
  f.setAsFloat(98765.432);
  EXPECT_EQ(f.text(), "$98,765.43");
  EXPECT_EQ(f.AsFloat(), 98765.43);
  // A new picture shows the same value in its own form.
  f.setPicture("iiiii");
  EXPECT_EQ(f.text(), "98765");
  EXPECT_EQ(f.AsInteger(), 98765);
}

TEST(NumericFieldTest, RangeBoundsTheValue) {
  TNumericField f;
  f.setPicture("iiii");
  f.setRange(1, 9999);
  EXPECT_EQ(f.AsFloat(), 1);
  f.setAsInteger(20000);
  EXPECT_EQ(f.AsInteger(), 9999);
  f.setAsInteger(-5);
  EXPECT_EQ(f.AsInteger(), 1);
  f.clearRange();
  f.setAsInteger(-5);
  EXPECT_EQ(f.AsInteger(), -5);
}

struct ValidateCase {
  const char* text;
  QValidator::State state;
};

void PrintTo(const ValidateCase& c, std::ostream* os) { test::PrintFields(os, c.text, c.state); }

class NumericFieldValidateTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(NumericFieldValidateTest, AcceptsWhatFitsThePicture) {
  TNumericField f;
  f.setPicture("###.###%");
  f.setRange(0, 100);
  QString text = GetParam().text;
  int pos = 0;
  EXPECT_EQ(f.validate(text, pos), GetParam().state) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumericFieldValidateTest,
    ::testing::Values(ValidateCase{"12.5%", QValidator::Acceptable},
                      ValidateCase{"12.5", QValidator::Acceptable},
                      ValidateCase{"", QValidator::Intermediate}, ValidateCase{".", QValidator::Intermediate},
                      ValidateCase{"100.001", QValidator::Intermediate},
                      ValidateCase{"12.3456", QValidator::Invalid}, ValidateCase{"1234", QValidator::Invalid},
                      ValidateCase{"0012", QValidator::Acceptable}, ValidateCase{"-1", QValidator::Invalid},
                      ValidateCase{"1-", QValidator::Invalid}, ValidateCase{"1.2.3", QValidator::Invalid},
                      ValidateCase{"abc", QValidator::Invalid}),
    [](const auto& row) { return TextName(row.param.text); });

TEST(NumericFieldTest, NegativesWithoutARange) {
  TNumericField f;
  f.setPicture("$##,###.##");
  QString text = "-$5.00";
  int pos = 0;
  EXPECT_EQ(f.validate(text, pos), QValidator::Acceptable);
  QString whole = "5.5";
  TNumericField i;
  i.setPicture("iiii");
  EXPECT_EQ(i.validate(whole, pos), QValidator::Invalid);
}

TEST(NumericFieldTest, TypingAndFinishing) {
  TNumericField f;
  f.setPicture("$##,###.##");
  QSignalSpy changed(&f, &TNumericField::ValueChanged);
  f.clear();
  QTest::keyClicks(&f, "1234.5");
  EXPECT_EQ(f.AsFloat(), 1234.5);
  EXPECT_GE(changed.count(), 1);
  emit f.editingFinished();
  EXPECT_EQ(f.text(), "$1,234.50");
  // Letters and a third decimal are refused as they are typed.
  QTest::keyClicks(&f, "x9");
  EXPECT_EQ(f.AsFloat(), 1234.5);
}

TEST(NumericFieldTest, SpinnerStepsWithinTheRange) {
  TNumericField f;
  f.setPicture("###.###%");
  f.setSpinner(true);
  f.setStep(0.5);
  f.setRange(-1, 2);
  f.setAsFloat(1.2);
  f.stepBy(1);
  EXPECT_EQ(f.text(), "1.700%");
  f.stepBy(1);
  EXPECT_EQ(f.AsFloat(), 2);
  f.stepBy(-7);
  EXPECT_EQ(f.AsFloat(), -1);
  f.setSpinner(false);
  EXPECT_FALSE(f.Spinner());
}

}  // namespace
}  // namespace zqt
