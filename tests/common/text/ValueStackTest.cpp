#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "common/text/ValueStack.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(ValueStack, RestoresNestedValuesLastInFirstOut) {
  int32_t depth = 1;
  uint8_t flag = 0;
  PushInt(depth);
  depth = 2;
  EXPECT_EQ(PushSetByte(flag, 1), 1);
  EXPECT_EQ(flag, 1);
  PushInt(depth);
  depth = 3;

  ASSERT_TRUE(PopInt(depth));
  EXPECT_EQ(depth, 2);
  ASSERT_TRUE(PopByte(flag));
  EXPECT_EQ(flag, 0);
  ASSERT_TRUE(PopInt(depth));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(ValueStackCount(), 0u);
}

TEST(ValueStack, PopFromAnEmptyStackLeavesTheVariable) {
  int32_t v = 77;
  uint8_t b = 5;
  EXPECT_FALSE(PopInt(v));
  EXPECT_FALSE(PopByte(b));
  EXPECT_EQ(v, 77);
  EXPECT_EQ(b, 5);
}

TEST(ValueStack, APushDroppedOnAFullStackIsMatchedByAPopThatChangesNothing) {
  for (int i = 0; i < static_cast<int>(kValueStackSize); ++i) PushInt(i);
  ASSERT_EQ(ValueStackCount(), kValueStackSize);

  bool busy = false;
  PushSet(busy, true);  // the 257th push is dropped
  EXPECT_TRUE(busy);
  EXPECT_EQ(ValueStackDropped(), 1u);
  EXPECT_FALSE(PopValue(busy));  // its pop must not take the int of push 256
  EXPECT_TRUE(busy);

  int32_t v = -1;
  ASSERT_TRUE(PopInt(v));
  EXPECT_EQ(v, static_cast<int32_t>(kValueStackSize) - 1);
  EXPECT_EQ(ValueStackCount(), kValueStackSize - 1);
}

struct WidthCase {
  const char* name;
  std::size_t pushed;    // bytes pushed
  std::size_t capacity;  // bytes of the target
  bool written;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.pushed, c.capacity, c.written);
}

class ValueStackWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ValueStackWidths, APopNeverWritesMoreThanTheTargetHolds) {
  const auto& c = GetParam();
  const std::array<unsigned char, 4> source{0x11, 0x22, 0x33, 0x44};
  PushBytes(source.data(), c.pushed);
  std::array<unsigned char, 8> target;
  target.fill(0xEE);
  EXPECT_EQ(PopBytes(target.data(), c.capacity), c.written);
  for (std::size_t i = 0; i < target.size(); ++i) {
    const unsigned char expected = (c.written && i < c.capacity) ? source[i] : 0xEE;
    EXPECT_EQ(target[i], expected) << "byte " << i;
  }
  EXPECT_EQ(ValueStackCount(), 0u);  // the entry is taken either way
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueStackWidths,
    ::testing::Values(WidthCase{"int_into_int", 4, 4, true}, WidthCase{"byte_into_byte", 1, 1, true},
                      WidthCase{"word_into_word", 2, 2, true}, WidthCase{"int_into_byte", 4, 1, false},
                      WidthCase{"byte_into_int", 1, 4, false}, WidthCase{"empty_push", 0, 0, false},
                      WidthCase{"too_wide_push", 5, 5, false}),
    test::TestNames());

TEST(ValueStack, TypedPopsRefuseAnotherWidth) {
  PushInt(300);
  uint8_t b = 9;
  EXPECT_FALSE(PopByte(b));
  EXPECT_EQ(b, 9);
}

TEST(ValueStack, ScopedPushSetRestoresWhenTheWorkThrows) {
  bool guard = false;
  try {
    ScopedPushSet<bool> set(guard, true);
    EXPECT_TRUE(guard);
    throw std::runtime_error("work failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(guard);
  EXPECT_EQ(ValueStackCount(), 0u);
}

}  // namespace
}  // namespace zqt
