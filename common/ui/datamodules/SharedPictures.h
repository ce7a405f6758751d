// The pictures of the shared image lists, drawn by the program so that they
// scale to any list size: a few glyphs with a meaning (printer, preview, mail,
// spreadsheet ...) at the indexes the forms ask for, and a neutral tile for
// every other index.
#pragma once

#include <QPixmap>

namespace zqt {

enum class Glyph {
  Tile,  // neutral
  Printer,
  Preview,
  Clipboard,
  WebPage,
  Mail,
  PrintSetup,
  Spreadsheet,
  Document,
  RateFile,
  RecentFile,
  Help,
  Bold,
  Italic,
  Underline,
};

// Indexes of the 16-pixel shared list that the forms pick.
inline constexpr int kImgPrinter = 5;
inline constexpr int kImgPreview = 6;
inline constexpr int kImgClipboard = 15;
inline constexpr int kImgWebPage = 44;
inline constexpr int kImgMail = 46;
inline constexpr int kImgRateFile = 50;
inline constexpr int kImgPrintSetup = 66;
inline constexpr int kImgSpreadsheet = 75;
inline constexpr int kImgDocument = 76;
inline constexpr int kImgRecentFile = 79;
// The number of pictures in each shared list.
inline constexpr int kSharedImageCount = 80;

QPixmap DrawGlyph(Glyph glyph, int size);

}  // namespace zqt
