#include "common/text/ValueStack.h"

#include <array>

namespace zqt {
namespace {

struct Entry {
  std::array<unsigned char, kValueStackMaxBytes> bytes{};
  std::size_t count = 0;  // 0: an entry that restores nothing
};

struct Stack {
  std::array<Entry, kValueStackSize> entries;
  std::size_t used = 0;
  // Pushes dropped on a full stack. While any is pending the stack stays full,
  // so they are always the newest pushes and their pops come first.
  std::size_t dropped = 0;
};

Stack& TheStack() {
  static Stack stack;
  return stack;
}

}  // namespace

void PushBytes(const void* source, std::size_t count) {
  Stack& s = TheStack();
  if (s.used >= kValueStackSize) {
    ++s.dropped;
    return;
  }
  Entry& e = s.entries[s.used++];
  e = Entry{};
  if (source != nullptr && count >= 1 && count <= kValueStackMaxBytes) {
    std::memcpy(e.bytes.data(), source, count);
    e.count = count;
  }
}

bool PopBytes(void* target, std::size_t capacity) {
  Stack& s = TheStack();
  if (s.dropped > 0) {
    --s.dropped;
    return false;
  }
  if (s.used == 0) return false;
  const Entry& e = s.entries[--s.used];
  if (target == nullptr || e.count == 0 || e.count != capacity) return false;
  std::memcpy(target, e.bytes.data(), e.count);
  return true;
}

std::size_t ValueStackCount() { return TheStack().used; }
std::size_t ValueStackDropped() { return TheStack().dropped; }

void ResetValueStack() {
  Stack& s = TheStack();
  s.used = 0;
  s.dropped = 0;
}

}  // namespace zqt
