// Bit sets of the value-binding engine: check lists, check boxes and menu items
// bound to a set variable include, exclude and test its elements here. A set of
// width w bytes holds elements 0 to 8w - 1, element e being bit e mod 8 of byte
// e div 8. Sets of 1, 2, 4 and 8 bytes are held as unsigned integers of that
// width (bit e of the value), sets of 32 bytes as a byte array. Callers pass
// elements within the set's width.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace zqt {

using Set256 = std::array<uint8_t, 32>;

template <class T>
concept IntegerSet = std::same_as<T, uint8_t> || std::same_as<T, uint16_t> || std::same_as<T, uint32_t> ||
    std::same_as<T, uint64_t>;

template <IntegerSet T>
void SetInclude(T& set, int element) {
  set = static_cast<T>(set | (T{1} << element));
}
template <IntegerSet T>
void SetExclude(T& set, int element) {
  set = static_cast<T>(set & ~(T{1} << element));
}
// Tests exist for 1, 2 and 4 bytes and for 32 bytes; the engine never tests an
// 8-byte set.
template <IntegerSet T>
requires(!std::same_as<T, uint64_t>) bool SetTest(T set, int element) {
  return ((set >> element) & T{1}) != 0;
}

void SetInclude(Set256& set, int element);
void SetExclude(Set256& set, int element);
bool SetTest(const Set256& set, int element);

}  // namespace zqt
