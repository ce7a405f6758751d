#include "common/ui/QtPasFont.h"

#include <cmath>
#include <cstdlib>

namespace zqt {
namespace {

constexpr int kPixelsPerInch = 96;

std::uint32_t ToPlatformColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

QColor FromPlatformColor(std::uint32_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace

TPasFont FontToPasFont(const QFont& font, const QColor& color) {
  TPasFont r;
  r.name = font.family().toStdString();
  r.color = ToPlatformColor(color);
  if (font.pointSizeF() > 0) {
    r.size = static_cast<std::int32_t>(std::lround(font.pointSizeF()));
    r.height = -static_cast<std::int32_t>(std::lround(font.pointSizeF() * kPixelsPerInch / 72.0));
  } else if (font.pixelSize() > 0) {
    r.height = -font.pixelSize();
    r.size = static_cast<std::int32_t>(std::lround(font.pixelSize() * 72.0 / kPixelsPerInch));
  }
  if (font.fixedPitch())
    r.pitch = TFontPitch::Fixed;
  else
    r.pitch = TFontPitch::Default;
  r.style =
      static_cast<std::uint8_t>((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                                (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0));
  return r;
}

void PasFontToFont(const TPasFont& record, QFont& font, QColor& color) {
  if (!record.name.empty()) font.setFamily(QString::fromStdString(record.name));
  font.setBold(record.style & fsBold);
  font.setItalic(record.style & fsItalic);
  font.setUnderline(record.style & fsUnderline);
  font.setStrikeOut(record.style & fsStrikeOut);
  color = FromPlatformColor(record.color);
  if (record.size > 0)
    font.setPointSize(record.size);
  else if (record.height != 0)
    font.setPixelSize(std::abs(record.height));
  switch (record.pitch) {
    case TFontPitch::Fixed:
      font.setFixedPitch(true);
      font.setStyleHint(QFont::Monospace);
      break;
    case TFontPitch::Variable:
      font.setFixedPitch(false);
      break;
    case TFontPitch::Default:
      break;
  }
}

}  // namespace zqt
