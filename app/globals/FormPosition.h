// The main window's position check: a window restored from settings must
// come up where the user can reach it. A minimised window is restored, and
// a window whose top-left corner lies off the screen, or within 50 pixels of
// its right or bottom edge, is moved back to the edge at 0. The window's
// form-state restore does not use it yet, so the check never runs at start.
#pragma once

namespace zqt {

struct TFormPlacement {
  int left = 0;
  int top = 0;
  bool minimised = false;
};

TFormPlacement FixMainFormPosition(TFormPlacement placement, int screenWidth, int screenHeight);

}  // namespace zqt
