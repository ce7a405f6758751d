#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/ui/RichTextQt.h"

namespace zqt {

namespace {

CharFormat Fmt(bool b, bool i, bool u, int size, std::optional<RgbColor> color = std::nullopt) {
  return CharFormat{b, i, u, size, color};
}

TEST(RichTextQtTest, ADocumentSurvivesAQtDocument) {
  RichDocument doc;
  doc.NewParagraph();
  doc.AppendText("Bold ", Fmt(true, false, false, 0));
  doc.AppendText("italic 14pt", Fmt(false, true, false, 28));
  doc.AppendText(" red underlined", Fmt(false, false, true, 0, RgbColor{255, 0, 0}));
  doc.NewParagraph();
  doc.NewParagraph();
  doc.AppendText("tab\there\nnext line \xE2\x82\xAC", Fmt(false, false, false, 0));
  QTextDocument qt;
  RichDocumentToQt(doc, qt);
  EXPECT_EQ(qt.blockCount(), 3);
  EXPECT_EQ(qt.toPlainText(),
            QString::fromUtf8("Bold italic 14pt red underlined\n\ntab\there\nnext line \u20AC"));
  EXPECT_EQ(RichDocumentFromQt(qt), doc);
}

TEST(RichTextQtTest, FormatsMapToQtFormats) {
  RichDocument doc;
  doc.AppendText("x", Fmt(true, true, true, 21, RgbColor{0, 128, 255}));
  QTextDocument qt;
  RichDocumentToQt(doc, qt);
  QTextCursor c(&qt);
  c.setPosition(1);
  const QTextCharFormat f = c.charFormat();
  EXPECT_EQ(f.fontWeight(), QFont::Bold);
  EXPECT_TRUE(f.fontItalic());
  EXPECT_TRUE(f.fontUnderline());
  EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.5);
  EXPECT_EQ(f.foreground().color(), QColor(0, 128, 255));
}

TEST(RichTextQtTest, AnEmptyEditorIsAnEmptyDocument) {
  QTextDocument qt;
  EXPECT_TRUE(RichDocumentFromQt(qt).Empty());
  RichDocumentToQt(RichDocument{}, qt);
  EXPECT_TRUE(qt.isEmpty());
  qt.setPlainText("\n");
  EXPECT_EQ(RichDocumentFromQt(qt).paragraphs.size(), 2u) << "two empty paragraphs are text";
}

TEST(RichTextQtTest, HtmlFormatsAreReadToo) {
  QTextDocument qt;
  qt.setHtml("<p><b>B</b><span style=\"color:#00ff00\">G</span><span style=\"font-size:16pt\">S</span></p>");
  const RichDocument doc = RichDocumentFromQt(qt);
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 3u);
  EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(doc.paragraphs[0].runs[1].format.color, (RgbColor{0, 255, 0}));
  EXPECT_EQ(doc.paragraphs[0].runs[2].format.fontSize, 32);
}

}  // namespace
}  // namespace zqt
