// Legibility of what a widget draws, measured as the W3C's contrast ratio
// (WCAG 2.1, "contrast ratio" and "relative luminance"): (L1 + 0.05) /
// (L2 + 0.05) of the lighter and the darker colour's relative luminance, each
// sRGB channel linearised as c / 12.92 up to 0.04045 and
// ((c + 0.055) / 1.055)^2.4 above. WCAG asks 4.5:1 of text and 3:1 of large
// text and of the parts of a control a user must see.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

namespace zqt::test {

inline double ContrastChannel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double RelativeLuminance(QRgb colour) {
  return 0.2126 * ContrastChannel(qRed(colour)) + 0.7152 * ContrastChannel(qGreen(colour)) +
         0.0722 * ContrastChannel(qBlue(colour));
}

inline double ContrastRatio(QRgb a, QRgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `area` have: the background the ink is drawn on.
inline QRgb BackgroundOf(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  QRgb most = 0;
  int best = -1;
  for (const auto& [colour, count] : counts) {
    if (count > best) {
      best = count;
      most = colour;
    }
  }
  return most;
}

// The strongest contrast of any pixel of `area` against its background: the
// core of the glyphs drawn there (anti-aliased edges only lower it).
inline double InkContrast(const QImage& image, const QRect& area) {
  const QRgb background = BackgroundOf(image, area);
  double best = 1.0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      best = std::max(best, ContrastRatio(image.pixel(x, y) | 0xFF000000u, background));
  return best;
}

// What the widget shows, once pending events are done.
inline QImage GrabShown(QWidget& widget) {
  QApplication::processEvents();
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// An area given in the widget's coordinates, in the pixels of its grabbed image.
inline QRect InImage(const QRect& area, const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
}

}  // namespace zqt::test
