// Where a window opens on the desktop: centred on the screen the user is
// working on (the one under the mouse pointer) and wholly inside the part of
// it that windows may use, the screen less its panels and docks. A window too
// large for that area keeps its top-left corner, and so its title bar, on it.
// Window managers place new windows by their own rules (a cascade, the last
// free spot), which can leave part of a window off the screen; a window that
// should open centred places itself.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace zqt {

// The top-left corner of a frame of `frame` size centred on `area`; kept
// inside `area` on each side where it does not fit.
QPoint CentredTopLeft(const QSize& frame, const QRect& area);

// The top-left corner that moves `frame` the least to lie inside `area`;
// where it does not fit, its top-left corner lies on the area's.
QPoint InsideTopLeft(const QRect& frame, const QRect& area);

// The screen under the mouse pointer; the primary screen when none is.
QScreen* ScreenOfCursor();

// Moves a top-level window so that its frame is centred on the available
// area of the screen under the mouse pointer.
void CentreOnScreenOfCursor(QWidget& window);

// Moves a top-level window back inside the available area of its screen when
// its frame (now that the desktop has framed it) sticks out.
void KeepOnScreen(QWidget& window);

}  // namespace zqt
