// The modifier keys held at this moment, as commands that act differently with
// Ctrl or Alt held ask for them, and the developer variant of Alt that offers
// the developer items of a window only in developer mode.
#pragma once

namespace zqt {

// True while the Ctrl (or Alt) key is held.
bool CtrlDown();
bool AltDown();
// Developer mode with the Alt key held: the developer items are offered.
bool DevAltDown();

}  // namespace zqt
