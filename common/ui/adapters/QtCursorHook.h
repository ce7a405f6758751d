// The screen cursor of the cursor stack, shown with Qt's application override
// cursor: the default cursor removes the override, any other cursor id sets the
// matching Qt shape (the hourglass is Qt's wait cursor). The hook keeps at most
// one override of its own on Qt's stack, so setting a cursor repeatedly never
// piles overrides up.
#pragma once

#include <Qt>

#include "common/text/CursorStack.h"

namespace zqt {

class QtCursorHook : public CursorHook {
 public:
  ~QtCursorHook() override;
  TCursor ScreenCursor() const override { return current_; }
  void SetScreenCursor(TCursor cursor) override;

 private:
  TCursor current_ = crDefault;
  bool overridden_ = false;
};

// The Qt shape shown for a cursor id (arrow for ids without one).
Qt::CursorShape CursorShapeOf(TCursor cursor);

// Installs a QtCursorHook as the cursor stack's screen.
void InstallQtCursorHook();

}  // namespace zqt
