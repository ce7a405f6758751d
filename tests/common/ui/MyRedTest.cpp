#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>

#include "common/ui/MyRed.h"

namespace zqt {
namespace {

TEST(MyRedTest, DefaultsAndSettings) {
  TMyRed red;
  EXPECT_EQ(red.MaxLength(), 0);
  EXPECT_EQ(red.PrintPageSize(), kPaperA4);
  red.setPrintPageSize(kPaperLetter);
  red.setPrintJobName("Interest");
  EXPECT_EQ(red.PrintPageSize(), kPaperLetter);
  EXPECT_EQ(red.PrintJobName(), "Interest");
  red.setPlainText(QString(5000, 'x'));
  EXPECT_EQ(red.TextLength(), 5000);
}

TEST(MyRedTest, ALowerLimitCutsTheText) {
  TMyRed red;
  red.setPlainText("line one\nline two");
  red.setMaxLength(10);
  EXPECT_EQ(red.toPlainText(), "line one\nl");
  red.setMaxLength(-3);
  EXPECT_EQ(red.MaxLength(), 0);
}

TEST(MyRedTest, InsertingBeyondTheLimitKeepsWhatFits) {
  TMyRed red;
  red.setMaxLength(8);
  red.setPlainText("abcdef");
  QTextCursor c(red.document());
  c.setPosition(3);
  c.insertText("XYZ");
  // Only two of the three inserted characters fit; the rest stays in place.
  EXPECT_EQ(red.toPlainText(), "abcXYdef");
  red.setPlainText("0123456789");
  EXPECT_EQ(red.toPlainText(), "01234567");
}

TEST(MyRedTest, TypingStopsAtTheLimit) {
  TMyRed red;
  red.setMaxLength(4);
  red.setFocus();
  QTest::keyClicks(&red, "abcdef");
  EXPECT_EQ(red.toPlainText(), "abcd");
}

TEST(MyRedTest, WithoutALimitNothingIsCut) {
  TMyRed red;
  red.setPlainText(QString(600000, 'y'));
  EXPECT_EQ(red.TextLength(), 600000);
}

}  // namespace
}  // namespace zqt
