#include "common/ui/ScreenPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace zqt {
namespace {

// The start of a span of `size` inside [from, from + room): `wanted` where it
// fits, else moved in; at `from` when the span is larger than the room.
int Inside(int wanted, int size, int from, int room) {
  return std::max(from, std::min(wanted, from + room - size));
}

// The size of the window's frame, as far as the platform knows its margins
// (some desktops tell them only once the window is on the screen).
QSize FrameSize(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
  return window.size().grownBy(margins);
}

}  // namespace

QPoint CentredTopLeft(const QSize& frame, const QRect& area) {
  const int left = area.left() + (area.width() - frame.width()) / 2;
  const int top = area.top() + (area.height() - frame.height()) / 2;
  return {Inside(left, frame.width(), area.left(), area.width()),
          Inside(top, frame.height(), area.top(), area.height())};
}

QPoint InsideTopLeft(const QRect& frame, const QRect& area) {
  return {Inside(frame.left(), frame.width(), area.left(), area.width()),
          Inside(frame.top(), frame.height(), area.top(), area.height())};
}

QScreen* ScreenOfCursor() {
  if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) return screen;
  return QGuiApplication::primaryScreen();
}

void CentreOnScreenOfCursor(QWidget& window) {
  const QScreen* screen = ScreenOfCursor();
  if (screen == nullptr) return;
  window.move(CentredTopLeft(FrameSize(window), screen->availableGeometry()));
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect frame = window.frameGeometry();
  const QPoint inside = InsideTopLeft(frame, screen->availableGeometry());
  if (inside != frame.topLeft()) window.move(inside);
}

}  // namespace zqt
