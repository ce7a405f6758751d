// Conversions between the saved-font record TPasFont and a Qt font with its
// colour (Qt keeps a font's colour apart from the font). Sizes are taken at
// the platform's 96 pixels per inch, so a record's size and height agree.
#pragma once

#include <QColor>
#include <QFont>

#include "common/forms/PasFont.h"

namespace zqt {

TPasFont FontToPasFont(const QFont& font, const QColor& color);
// Sets the font's name, style, colour, size, height and pitch from the record.
// A size above 0 decides the font's size; a record without one uses its height.
void PasFontToFont(const TPasFont& record, QFont& font, QColor& color);

}  // namespace zqt
