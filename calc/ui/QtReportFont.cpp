#include "calc/ui/QtReportFont.h"

#include <QPainter>
#include <QPen>

#include "common/ui/QtPasFont.h"

namespace zqt {

QFont FontStyleFont(const ReportFontStyle& style) {
  QFont font;
  QColor colour;
  PasFontToFont(FontStyleToPasFont(style), font, colour);
  return font;
}

QColor FontStyleColour(const ReportFontStyle& style) {
  QFont font;
  QColor colour;
  PasFontToFont(FontStyleToPasFont(style), font, colour);
  return colour;
}

void SetFontStyleFromFont(ReportFontStyle& style, const QFont& font, const QColor& colour) {
  PasFontToFontStyle(FontToPasFont(font, colour), style);
}

void PainterFontTarget::SetReportFont(const ReportFontStyle& style) {
  painter_.setFont(FontStyleFont(style));
  QPen pen = painter_.pen();
  pen.setColor(FontStyleColour(style));
  painter_.setPen(pen);
}

bool ApplyFontStyle(const TRp& styles, QPainter& painter, std::string_view name) {
  if (styles.FindStyle(name) == nullptr) return false;
  PainterFontTarget target(painter);
  styles.ApplyStyle(target, name);
  return true;
}

}  // namespace zqt
