// The value stack: one program-wide stack of up to 256 small values (copies of 1
// to 4 bytes) with which a caller saves a variable, sets it for a piece of work
// and restores it afterwards (typically a re-entry flag: PushSet(flag, true) ...
// PopValue(flag)). Entries are taken last in, first out. A push onto a full stack
// is dropped, and the pop that matches it leaves its variable unchanged rather
// than taking a value that belongs to an older push; a pop from an empty stack
// leaves its variable unchanged too. The typed forms tie each push and pop to the
// variable's own width, and a pop never writes more bytes than the variable holds.
// Used only from the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zqt {

inline constexpr std::size_t kValueStackSize = 256;
inline constexpr std::size_t kValueStackMaxBytes = 4;

// The general forms. PushBytes keeps a copy of `count` bytes (a count of 0 or
// above 4 pushes an entry that restores nothing). PopBytes takes the top entry
// and copies it into `target` when the entry holds exactly `capacity` bytes;
// it answers whether the target was written.
void PushBytes(const void* source, std::size_t count);
bool PopBytes(void* target, std::size_t capacity);

// Number of entries held (dropped pushes not counted) and of dropped pushes
// still waiting for their pop.
std::size_t ValueStackCount();
std::size_t ValueStackDropped();
// Empties the stack (tests).
void ResetValueStack();

template <class T>
concept StackableValue = std::is_trivially_copyable_v<T> && sizeof(T) >= 1 &&
                         sizeof(T) <= kValueStackMaxBytes;

template <StackableValue T>
void PushValue(const T& value) {
  PushBytes(&value, sizeof(T));
}

// Restores `variable` from the top entry; false (variable unchanged) when the
// stack is empty, the matching push was dropped, or the entry is of another width.
template <StackableValue T>
bool PopValue(T& variable) {
  return PopBytes(&variable, sizeof(T));
}

// Pushes the variable's current value, sets it to `newValue` and returns it.
template <StackableValue T>
T PushSet(T& variable, T newValue) {
  PushValue(variable);
  variable = newValue;
  return variable;
}

// The named forms the callers know.
inline void PushInt(int32_t value) { PushValue(value); }
inline void PushByte(uint8_t value) { PushValue(value); }
inline bool PopInt(int32_t& variable) { return PopValue(variable); }
inline bool PopByte(uint8_t& variable) { return PopValue(variable); }
inline uint8_t PushSetByte(uint8_t& variable, uint8_t newValue) { return PushSet(variable, newValue); }

// Restores a variable on leaving a scope, whatever way the scope is left.
template <StackableValue T>
class ScopedPushSet {
 public:
  ScopedPushSet(T& variable, T newValue) : variable_(variable) { PushSet(variable_, newValue); }
  ~ScopedPushSet() { PopValue(variable_); }
  ScopedPushSet(const ScopedPushSet&) = delete;
  ScopedPushSet& operator=(const ScopedPushSet&) = delete;

 private:
  T& variable_;
};

}  // namespace zqt
