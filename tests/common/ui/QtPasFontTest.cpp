#include <gtest/gtest.h>

#include <vector>

#include "common/ui/QtPasFont.h"

namespace zqt {
namespace {

TEST(QtPasFontTest, RecordSurvivesAQtFont) {
  const std::vector<TPasFont> records = {
      {"Arial", 0x000000FF, 10, -13, TFontPitch::Default, 0},
      {"Tahoma", 0x00808080, 8, -11, TFontPitch::Default, fsBold | fsUnderline},
      {"Courier New", 0x00123456, 12, -16, TFontPitch::Fixed, fsItalic | fsStrikeOut},
      {"Times New Roman", 0x00FFFFFF, 24, -32, TFontPitch::Default,
       fsBold | fsItalic | fsUnderline | fsStrikeOut},
  };
  for (const auto& r : records) {
    QFont font;
    QColor color;
    PasFontToFont(r, font, color);
    EXPECT_EQ(FontToPasFont(font, color), r) << r.name;
  }
}

TEST(QtPasFontTest, ColourIsBlueGreenRed) {
  QFont font;
  QColor color;
  PasFontToFont({"Arial", 0x00030201, 9, 0, TFontPitch::Default, 0}, font, color);
  EXPECT_EQ(color, QColor(1, 2, 3));
  EXPECT_EQ(FontToPasFont(font, QColor(0x80, 0x40, 0x20)).color, 0x00204080u);
}

TEST(QtPasFontTest, StyleBitsMapOneByOne) {
  const std::vector<std::uint8_t> styles = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  for (std::uint8_t s : styles) {
    QFont font;
    QColor color;
    PasFontToFont({"Arial", 0, 10, 0, TFontPitch::Default, s}, font, color);
    EXPECT_EQ(font.bold(), s == fsBold);
    EXPECT_EQ(font.italic(), s == fsItalic);
    EXPECT_EQ(font.underline(), s == fsUnderline);
    EXPECT_EQ(font.strikeOut(), s == fsStrikeOut);
  }
}

TEST(QtPasFontTest, HeightAloneSetsPixelSize) {
  QFont font;
  QColor color;
  PasFontToFont({"Tahoma", 0, 0, -11, TFontPitch::Default, 0}, font, color);
  EXPECT_EQ(font.pixelSize(), 11);
  const TPasFont back = FontToPasFont(font, color);
  EXPECT_EQ(back.height, -11);
  EXPECT_EQ(back.size, 8);  // 11 pixels at 96 per inch is 8.25 points
}

TEST(QtPasFontTest, EmptyNameKeepsTheFontFamily) {
  QFont font("Courier New");
  QColor color;
  PasFontToFont({"", 0, 10, 0, TFontPitch::Default, 0}, font, color);
  EXPECT_EQ(font.family(), QString("Courier New"));
}

}  // namespace
}  // namespace zqt
