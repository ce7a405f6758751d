#include <gtest/gtest.h>

#include <QTest>
#include <QTextCharFormat>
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

TEST(MyRedTest, LoadsRtfAsFormattedTextAndSavesItAgain) {
  TMyRed red;
  const QByteArray rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
      "\\b Due\\b0  on \\cf1 1 July\\cf0\\par caf\\'e9\\par}";
  EXPECT_EQ(red.LoadRtf(rtf), "");
  EXPECT_EQ(red.toPlainText(), QString::fromUtf8("Due on 1 July\ncaf\u00e9"));
  QTextCursor c(red.document());
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(9);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));

  // Saved and loaded into another editor, the text and its formats are the same.
  TMyRed other;
  EXPECT_EQ(other.LoadRtf(red.SaveRtf()), "");
  EXPECT_EQ(other.Document(), red.Document());
  ASSERT_EQ(other.Document().paragraphs.size(), 2u);
  EXPECT_EQ(other.Document().paragraphs[0].runs.size(), 3u);
}

TEST(MyRedTest, LoadingReportsDamagedRtfAndShowsPlainText) {
  TMyRed red;
  EXPECT_FALSE(red.LoadRtf("{\\rtf1 cut short\\par more").isEmpty());
  EXPECT_EQ(red.toPlainText(), "cut short\nmore");
  EXPECT_EQ(red.LoadRtf("just text\r\nline two"), "");
  EXPECT_EQ(red.toPlainText(), "just text\nline two");
  EXPECT_EQ(red.LoadRtf("caf\xE9"), "") << "not UTF-8: Windows-1252";
  EXPECT_EQ(red.toPlainText(), QString::fromUtf8("caf\u00e9"));
}

TEST(MyRedTest, LoadingRespectsTheMaximumLength) {
  TMyRed red;
  red.setMaxLength(5);
  red.LoadRtf("{\\rtf1 \\b abcdefgh}");
  EXPECT_EQ(red.toPlainText(), "abcde");
}

TEST(MyRedTest, WithoutALimitNothingIsCut) {
  TMyRed red;
  red.setPlainText(QString(600000, 'y'));
  EXPECT_EQ(red.TextLength(), 600000);
}

}  // namespace
}  // namespace zqt
