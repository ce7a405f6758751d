#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "calc/ui/QtReportFont.h"
#include "support/CalcFixtures.h"

namespace zqt {
namespace {

using test::MakeFontStyle;
TEST(QtReportFontTest, StyleBecomesAQtFontAndColourAndBack) {
  struct Case {
    ReportFontStyle style;
    QColor colour;
  };
  const Case cases[] = {
      {MakeFontStyle("Footer", "Arial", 0x00000000, 8, false, false, true, 0, false), QColor(0, 0, 0)},
      {MakeFontStyle("Grid Text", "DejaVu Sans", 0x000000FF, 9, true, true, false, 1, true),
       QColor(255, 0, 0)},
      {MakeFontStyle("Body Text", "Liberation Serif", 0x00804020, 72, false, true, true, 0, true),
       QColor(0x20, 0x40, 0x80)},
      {MakeFontStyle("Report Title", "No Such Family", 0x00FFFFFF, 14, true, false, false, 1, false),
       QColor(255, 255, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style.style);
    const QFont font = FontStyleFont(c.style);
    // The stored family is kept, even where the platform draws a substitute.
    EXPECT_EQ(font.family().toStdString(), c.style.font);
    EXPECT_EQ(font.pointSize(), c.style.size);
    EXPECT_EQ(font.bold(), c.style.bold);
    EXPECT_EQ(font.italic(), c.style.italic);
    EXPECT_EQ(font.underline(), c.style.underline);
    EXPECT_EQ(font.strikeOut(), c.style.strikeout);
    EXPECT_EQ(FontStyleColour(c.style), c.colour);

    ReportFontStyle back = MakeFontStyle(c.style.style, "x", 7, 1, !c.style.bold, !c.style.underline,
                                         !c.style.italic, c.style.charcase, !c.style.strikeout);
    SetFontStyleFromFont(back, font, c.colour);
    EXPECT_EQ(back, c.style);
  }
}

TEST(QtReportFontTest, ApplyingAStyleToAPainter) {
  TRp rp("", "");
  rp.AddStyle("Footer", "DejaVu Serif", 0x00336699, 8, false, true, true, 0, true);
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  QFont original("DejaVu Sans", 21);
  painter.setFont(original);
  painter.setPen(QPen(Qt::black, 3));

  EXPECT_FALSE(ApplyFontStyle(rp, painter, "Body Text"));
  EXPECT_EQ(painter.font().family(), original.family());
  EXPECT_EQ(painter.font().pointSize(), 21);
  EXPECT_EQ(painter.pen().color(), QColor(Qt::black));

  EXPECT_TRUE(ApplyFontStyle(rp, painter, "FOOTER"));
  EXPECT_EQ(painter.font().family(), QString("DejaVu Serif"));
  EXPECT_EQ(painter.font().pointSize(), 8);
  EXPECT_FALSE(painter.font().bold());
  EXPECT_TRUE(painter.font().italic());
  EXPECT_TRUE(painter.font().underline());
  EXPECT_TRUE(painter.font().strikeOut());
  EXPECT_EQ(painter.pen().color(), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(painter.pen().width(), 3);  // only the colour is the style's
  painter.end();
}

}  // namespace
}  // namespace zqt
