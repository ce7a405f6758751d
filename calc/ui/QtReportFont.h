// A report font style as Qt draws it: the style's family, size and effects as a
// QFont and its Windows RGB colour as a QColor (through the saved-font record
// of common/ui/QtPasFont.h), and the step that puts a style on a painter, which
// is how a report canvas over a printer applies a named style.
#pragma once

#include <QColor>
#include <QFont>
#include <string_view>

#include "calc/ReportFonts.h"

class QPainter;

namespace zqt {

QFont FontStyleFont(const ReportFontStyle& style);
QColor FontStyleColour(const ReportFontStyle& style);
// Takes family, size, effects and colour from a Qt font; the style's name and
// charcase stay.
void SetFontStyleFromFont(ReportFontStyle& style, const QFont& font, const QColor& colour);

// Sets a painter's font and its pen colour (the colour text is drawn in) from a style.
class PainterFontTarget : public TReportFontTarget {
 public:
  explicit PainterFontTarget(QPainter& painter) : painter_(painter) {}
  void SetReportFont(const ReportFontStyle& style) override;

 private:
  QPainter& painter_;
};

// TRp::ApplyStyle on a painter: true when the style exists (and was applied);
// a missing style leaves the painter as it was.
bool ApplyFontStyle(const TRp& styles, QPainter& painter, std::string_view name);

}  // namespace zqt
