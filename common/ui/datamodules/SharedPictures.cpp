#include "common/ui/datamodules/SharedPictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace zqt {
namespace {

const QColor kInk(40, 48, 64);
const QColor kPaper(250, 250, 246);
const QColor kBlue(58, 110, 196);
const QColor kGreen(46, 140, 70);
const QColor kAmber(222, 160, 40);

// A sheet of paper with a folded corner, on the 16-unit grid.
void DrawSheet(QPainter& p, const QRectF& r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
  p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

void DrawLines(QPainter& p, double left, double right, double top, int count) {
  for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + 2 * i), QPointF(right, top + 2 * i));
}

void DrawLetter(QPainter& p, const QString& letter, bool bold, bool italic, bool underline) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(13);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  p.setFont(font);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
}

void Paint(QPainter& p, Glyph glyph) {
  QPen pen(kInk, 0.8);
  p.setPen(pen);
  switch (glyph) {
    case Glyph::Printer:
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(150, 156, 170));
      p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      p.setBrush(kGreen);
      p.drawEllipse(QPointF(12.5, 8.5), 0.8, 0.8);
      break;
    case Glyph::Preview:
      DrawSheet(p, QRectF(1.5, 1.5, 10, 13));
      DrawLines(p, 3.5, 8.5, 4.5, 3);
      p.setBrush(QColor(200, 225, 250));
      p.setPen(QPen(kInk, 1.2));
      p.drawEllipse(QPointF(10, 10), 3, 3);
      p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
      break;
    case Glyph::Clipboard:
      p.setBrush(QColor(170, 120, 70));
      p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1, 1);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 4.5, 7, 9));
      p.setBrush(QColor(150, 156, 170));
      p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
      DrawLines(p, 5.5, 10.5, 7, 3);
      break;
    case Glyph::WebPage:
      p.setBrush(QColor(120, 180, 235));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 3, 6.5);
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
      p.drawLine(QPointF(2.5, 11.5), QPointF(13.5, 11.5));
      break;
    case Glyph::Mail:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
      p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
      p.setBrush(kBlue);
      p.drawRect(QRectF(11.5, 4.5, 2, 2));
      break;
    case Glyph::PrintSetup:
      Paint(p, Glyph::Printer);
      p.setPen(QPen(kAmber, 1.6));
      p.drawLine(QPointF(9, 15), QPointF(15, 9));
      p.setPen(pen);
      break;
    case Glyph::Spreadsheet:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(kGreen);
      p.drawRect(QRectF(1.5, 2.5, 13, 3));
      for (double x : {5.5, 10.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
      for (double y : {8.5, 11.0}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
      break;
    case Glyph::Document:
      DrawSheet(p, QRectF(2.5, 1.5, 11, 13));
      p.setPen(QPen(kBlue, 0.8));
      DrawLines(p, 4.5, 11.5, 5, 4);
      break;
    case Glyph::RateFile:
      DrawSheet(p, QRectF(2.5, 1.5, 11, 13));
      p.setPen(QPen(kGreen, 1.2));
      p.drawLine(QPointF(5, 6), QPointF(11, 12));
      p.drawEllipse(QPointF(5.5, 11), 1.2, 1.2);
      p.drawEllipse(QPointF(10.5, 6.5), 1.2, 1.2);
      break;
    case Glyph::RecentFile:
      DrawSheet(p, QRectF(1.5, 1.5, 10, 13));
      p.setBrush(QColor(255, 240, 200));
      p.drawEllipse(QPointF(10.5, 10.5), 4, 4);
      p.drawLine(QPointF(10.5, 10.5), QPointF(10.5, 8));
      p.drawLine(QPointF(10.5, 10.5), QPointF(12.5, 10.5));
      break;
    case Glyph::Help:
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(Qt::white);
      DrawLetter(p, QStringLiteral("?"), true, false, false);
      break;
    case Glyph::Bold:
      DrawLetter(p, QStringLiteral("B"), true, false, false);
      break;
    case Glyph::Italic:
      DrawLetter(p, QStringLiteral("I"), false, true, false);
      break;
    case Glyph::Underline:
      DrawLetter(p, QStringLiteral("U"), false, false, true);
      break;
    case Glyph::Tile:
      p.setBrush(QColor(214, 220, 230));
      p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
      break;
  }
}

}  // namespace

QPixmap DrawGlyph(Glyph glyph, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double scale = size / 16.0;
  p.scale(scale, scale);
  Paint(p, glyph);
  return pixmap;
}

}  // namespace zqt
