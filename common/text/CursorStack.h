// The cursor stack: long work shows the hourglass, and nested pieces of work
// restore what their caller showed. PushCursor saves the screen cursor (at most
// 128 deep; a push onto a full stack saves nothing but still sets the cursor) and
// shows the given one; PopCursor shows the saved one again, or the default cursor
// when nothing is saved. Callers pop in a cleanup step (CursorGuard does it).
// The screen itself is reached through a CursorHook that the program installs
// (Qt's override cursor); without a hook the screen cursor counts as the default.
// Used only from the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

namespace zqt {

// The platform's cursor ids.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

inline constexpr int kCursorStackSize = 128;

// The screen's cursor.
class CursorHook {
 public:
  virtual ~CursorHook() = default;
  virtual TCursor ScreenCursor() const = 0;
  virtual void SetScreenCursor(TCursor cursor) = 0;
};

// Installs the hook and returns the one it replaces (may be null).
std::shared_ptr<CursorHook> SetCursorHook(std::shared_ptr<CursorHook> hook);

void PushCursor(TCursor cursor);
void PushHourglass();
void PopCursor();
// Empties the stack without touching the screen (start-up and tests).
void ResetCursorStack();

// Pushes on construction, pops on destruction.
class CursorGuard {
 public:
  explicit CursorGuard(TCursor cursor = crHourGlass) { PushCursor(cursor); }
  ~CursorGuard() { PopCursor(); }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;
};

}  // namespace zqt
