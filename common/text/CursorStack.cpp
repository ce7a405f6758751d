#include "common/text/CursorStack.h"

#include <array>
#include <utility>

namespace zqt {
namespace {

struct Stack {
  std::array<TCursor, kCursorStackSize> items{};
  int top = 0;
};

Stack& TheStack() {
  static Stack stack;
  return stack;
}

std::shared_ptr<CursorHook>& Hook() {
  static std::shared_ptr<CursorHook> hook;
  return hook;
}

TCursor ScreenCursor() {
  try {
    if (auto& hook = Hook()) return hook->ScreenCursor();
  } catch (...) {
  }
  return crDefault;
}

void SetScreenCursor(TCursor cursor) {
  try {
    if (auto& hook = Hook()) hook->SetScreenCursor(cursor);
  } catch (...) {
  }
}

}  // namespace

std::shared_ptr<CursorHook> SetCursorHook(std::shared_ptr<CursorHook> hook) {
  return std::exchange(Hook(), std::move(hook));
}

void PushCursor(TCursor cursor) {
  Stack& s = TheStack();
  if (s.top < kCursorStackSize) s.items[static_cast<std::size_t>(s.top++)] = ScreenCursor();
  SetScreenCursor(cursor);
}

void PushHourglass() { PushCursor(crHourGlass); }

void PopCursor() {
  Stack& s = TheStack();
  if (s.top == 0) {
    SetScreenCursor(crDefault);
    return;
  }
  SetScreenCursor(s.items[static_cast<std::size_t>(--s.top)]);
}

void ResetCursorStack() { TheStack().top = 0; }

}  // namespace zqt
