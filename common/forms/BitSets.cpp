/*
 * Byte-array forms of the set operations: element e is bit e mod 8 of byte e div 8, so element 10
 * is bit 2 of byte 1.
 */
#include "common/forms/BitSets.h"

#include <cstddef>

namespace zqt {

void SetInclude(Set256& set, int element) {
  set[static_cast<std::size_t>(element) / 8] |= static_cast<uint8_t>(1u << (element % 8));
}

void SetExclude(Set256& set, int element) {
  set[static_cast<std::size_t>(element) / 8] &= static_cast<uint8_t>(~(1u << (element % 8)));
}

bool SetTest(const Set256& set, int element) {
  return ((set[static_cast<std::size_t>(element) / 8] >> (element % 8)) & 1) != 0;
}

}  // namespace zqt
