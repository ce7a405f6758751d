/*
 * Checks that SetInclude, SetExclude and SetTest change or read only the one bit of an element, in
 * sets of 1, 2, 4, 8 and 32 bytes. Each result is compared byte by byte with a layout where
 * element n is bit n % 8 of byte n / 8. Integer sets start once empty and once full, and the
 * 32-byte array is filled with 0 and then 0xFF, so a stray change to a neighbouring bit shows
 * either way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <vector>

#include "common/forms/BitSets.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// Lists a value's bytes lowest first, whatever the machine's byte order, so expected sets can be
// edited by byte index. For example, 0x0200 in a uint16_t gives {0, 2}.
template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

struct SetCase {
  int width;
  int element;
};

void PrintTo(const SetCase& c, std::ostream* os) { test::PrintFields(os, c.width, c.element); }

class BitSetTest : public ::testing::TestWithParam<SetCase> {};

template <class T>
void CheckIntegerSet(int element, bool testable) {
  for (const T start : {T{0}, static_cast<T>(~T{0})}) {
    T set = start;
    SetInclude(set, element);
    std::vector<uint8_t> expected = BytesOf(start);
    // Element 9 sets bit 1 of byte 1 on top of whatever the start value held.
    expected[static_cast<std::size_t>(element / 8)] |= static_cast<uint8_t>(1u << (element % 8));
    EXPECT_EQ(BytesOf(set), expected);
    // This branch is discarded for uint64_t, so SetTest need not accept a 64-bit set there.
    if constexpr (!std::same_as<T, uint64_t>) {
      if (testable) {
        EXPECT_TRUE(SetTest(set, element));
      }
    }
    SetExclude(set, element);
    expected[static_cast<std::size_t>(element / 8)] &= static_cast<uint8_t>(~(1u << (element % 8)));
    EXPECT_EQ(BytesOf(set), expected);
    if constexpr (!std::same_as<T, uint64_t>) {
      if (testable) {
        EXPECT_FALSE(SetTest(set, element));
      }
    }
  }
}

TEST_P(BitSetTest, TouchesOnlyTheElementsBit) {
  const auto& c = GetParam();
  switch (c.width) {
    case 1:
      CheckIntegerSet<uint8_t>(c.element, true);
      break;
    case 2:
      CheckIntegerSet<uint16_t>(c.element, true);
      break;
    case 4:
      CheckIntegerSet<uint32_t>(c.element, true);
      break;
    case 8:
      CheckIntegerSet<uint64_t>(c.element, false);
      break;
    // The 256-element set is a byte array, so it is filled directly and its expected copy is
    // edited at byte element / 8.
    case 32: {
      for (const uint8_t fill : {uint8_t{0}, uint8_t{0xFF}}) {
        Set256 set;
        set.fill(fill);
        Set256 expected = set;
        const auto byte = static_cast<std::size_t>(c.element / 8);
        SetInclude(set, c.element);
        expected[byte] |= static_cast<uint8_t>(1u << (c.element % 8));
        EXPECT_EQ(set, expected);
        EXPECT_TRUE(SetTest(set, c.element));
        SetExclude(set, c.element);
        expected[byte] &= static_cast<uint8_t>(~(1u << (c.element % 8)));
        EXPECT_EQ(set, expected);
        EXPECT_FALSE(SetTest(set, c.element));
      }
      break;
    }
    default:
      FAIL() << "no set of width " << c.width;
  }
}

// Each row is named after its set's width in bytes and the element.
INSTANTIATE_TEST_SUITE_P(Cases, BitSetTest,
                         ::testing::Values(SetCase{1, 0}, SetCase{1, 7}, SetCase{2, 9}, SetCase{2, 15},
                                           SetCase{4, 0}, SetCase{4, 31}, SetCase{8, 40}, SetCase{8, 63},
                                           SetCase{32, 0}, SetCase{32, 40}, SetCase{32, 255}),
                         [](const ::testing::TestParamInfo<SetCase>& row) {
                           return "Bytes" + test::CaseName(row.param.width) + "Element" +
                                  test::CaseName(row.param.element);
                         });

// Element 40 lands in byte 40 / 8 = 5 at bit 40 % 8 = 0, both in the 8-byte integer and in the
// 32-byte array. The array's other 31 bytes stay zero.
TEST(BitSetTest, ElementFortyIsBitZeroOfTheSixthByte) {
  uint64_t set = 0;
  SetInclude(set, 40);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 0}));
  Set256 wide{};
  SetInclude(wide, 40);
  EXPECT_EQ(wide[5], 1);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), 0), 31);
}

}  // namespace
}  // namespace zqt
