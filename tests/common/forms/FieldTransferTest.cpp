/*
 * Checks the helpers that move values between form controls and variables. These are the name
 * prefixes that mark object and set fields, and TFieldRef, which points at one variable and
 * records its kind and a width code. Each TFieldRef reader and writer converts only for kinds it
 * has a rule for; otherwise it reports false and leaves the variable alone. Bias, whole-day and
 * line-break helpers are covered as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/forms/FieldTransfer.h"

namespace zqt {
namespace {

TEST(FieldTransferTest, ObjectPrefixIsCaseSensitiveAtTheStart) {
  struct Case {
    const char* name;
    bool object;
  };
  // Only _i or obj, in exactly that case and at the very start, counts; the bare prefix is enough,
  // while an empty name or ob is not.
  const Case cases[] = {
      {"_iDPY", true},  {"objStyle", true}, {"obj", true},     {"_i", true}, {"OBJStyle", false},
      {"_IDPY", false}, {"cbObj", false},   {"x_iDPY", false}, {"", false},  {"ob", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasObjectPrefix(c.name), c.object) << c.name;
}

TEST(FieldTransferTest, SetPrefixGivesTheSetSizeForItsKindOfControl) {
  struct Case {
    const char* name;
    TSetControl control;
    int bytes;
  };
  // The lower-case prefix must match the control kind (cb, rb or mi) and be followed by one digit
  // for the set's bytes. Check boxes take 1, 2 or 4, and menu items 1 or 2. A 3, an 8, a letter or
  // no digit gives 0.
  const Case cases[] = {
      {"cb1Flags", TSetControl::CheckBox, 1},   {"cb2Flags", TSetControl::CheckBox, 2},
      {"cb4Flags", TSetControl::CheckBox, 4},   {"cb3Flags", TSetControl::CheckBox, 0},
      {"cb8Flags", TSetControl::CheckBox, 0},   {"CB2Flags", TSetControl::CheckBox, 0},
      {"cbFirstDay", TSetControl::CheckBox, 0}, {"rb2Flags", TSetControl::CheckBox, 0},
      {"rb1Mode", TSetControl::RadioButton, 1}, {"rb4Mode", TSetControl::RadioButton, 4},
      {"cb1Mode", TSetControl::RadioButton, 0}, {"mi1View", TSetControl::MenuItem, 1},
      {"mi2View", TSetControl::MenuItem, 2},    {"mi4View", TSetControl::MenuItem, 0},
      {"cb", TSetControl::CheckBox, 0},         {"", TSetControl::MenuItem, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SetPrefixBytes(c.name, c.control), c.bytes) << c.name;
}

// Storage for every kind of field, so one table can name its references.
struct Fields {
  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  bool flag = false;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double f = 0;
  std::int64_t money = 0;
  std::string text;
  std::array<char, 300> buffer{};
  std::uint16_t set16 = 0;
  std::array<std::uint8_t, 32> bytes{};
  std::array<std::int32_t, 4> states{};
  TPasFont font;
};

TEST(FieldTransferTest, WidthCodeFollowsTheVariable) {
  Fields v;
  struct Case {
    const char* what;
    std::function<TFieldRef(Fields&)> make;
    TFieldRef::Kind kind;
    int width;
  };
  // The width is the byte size for integers, Booleans and floats, and -8 for currency. Short text
  // gets its capacity plus one, with the capacity held at 255. Text of any length gets 4, and
  // buffers, byte sets and check states get their byte count. A set bit gets its bit number, but a
  // null or empty buffer, or a bit outside 0 to 15 of a 16-bit set, gives None and 0.
  const Case cases[] = {
      {"byte", [](Fields& f) { return TFieldRef(f.u8); }, TFieldRef::Kind::UInt8, 1},
      {"signed byte", [](Fields& f) { return TFieldRef(f.i8); }, TFieldRef::Kind::Int8, 1},
      {"Boolean", [](Fields& f) { return TFieldRef(f.flag); }, TFieldRef::Kind::Bool, 1},
      {"16-bit", [](Fields& f) { return TFieldRef(f.i16); }, TFieldRef::Kind::Int16, 2},
      {"32-bit", [](Fields& f) { return TFieldRef(f.i32); }, TFieldRef::Kind::Int32, 4},
      {"float", [](Fields& f) { return TFieldRef(f.f); }, TFieldRef::Kind::Float, 8},
      {"currency", [](Fields& f) { return TFieldRef::Currency(f.money); }, TFieldRef::Kind::Currency, -8},
      {"text of 64", [](Fields& f) { return TFieldRef::ShortText(f.text, 64); }, TFieldRef::Kind::ShortText,
       65},
      {"text of 255", [](Fields& f) { return TFieldRef::ShortText(f.text, 255); }, TFieldRef::Kind::ShortText,
       256},
      {"text of 300 is 255", [](Fields& f) { return TFieldRef::ShortText(f.text, 300); },
       TFieldRef::Kind::ShortText, 256},
      {"text of any length", [](Fields& f) { return TFieldRef::Text(f.text); }, TFieldRef::Kind::Text, 4},
      {"buffer", [](Fields& f) { return TFieldRef::CharBuffer(f.buffer.data(), f.buffer.size()); },
       TFieldRef::Kind::CharBuffer, 300},
      {"null buffer", [](Fields&) { return TFieldRef::CharBuffer(nullptr, 300); }, TFieldRef::Kind::None, 0},
      {"empty buffer", [](Fields& f) { return TFieldRef::CharBuffer(f.buffer.data(), 0); },
       TFieldRef::Kind::None, 0},
      {"bit 9 of 16", [](Fields& f) { return TFieldRef::SetBit(f.set16, 9); }, TFieldRef::Kind::SetBit, 9},
      {"bit 16 of 16", [](Fields& f) { return TFieldRef::SetBit(f.set16, 16); }, TFieldRef::Kind::None, 0},
      {"bit -1", [](Fields& f) { return TFieldRef::SetBit(f.set16, -1); }, TFieldRef::Kind::None, 0},
      {"set of 32 bytes", [](Fields& f) { return TFieldRef::ByteSet(f.bytes.data(), 32); },
       TFieldRef::Kind::ByteSet, 32},
      {"check states", [](Fields& f) { return TFieldRef::CheckStates(f.states.data(), 16); },
       TFieldRef::Kind::CheckStates, 16},
      {"nothing", [](Fields&) { return TFieldRef(); }, TFieldRef::Kind::None, 0},
  };
  for (const auto& c : cases) {
    const TFieldRef ref = c.make(v);
    EXPECT_EQ(ref.kind(), c.kind) << c.what;
    EXPECT_EQ(ref.Width(), c.width) << c.what;
  }
}

TEST(FieldTransferTest, IntegerByWidthReadsTheVariablesBytes) {
  struct Case {
    const char* what;
    std::function<TFieldRef(Fields&)> make;
    std::int32_t unsignedByte;  // ReadInt
    std::int32_t signedByte;    // ReadSignedInt
  };
  // ReadInt takes a byte as unsigned and ReadSignedInt as signed, so byte 200 reads as 200 and as
  // 200 - 256 = -56. Wider integers and Booleans read the same both ways.
  const Case cases[] = {
      {"byte 200",
       [](Fields& f) {
         f.u8 = 200;
         return TFieldRef(f.u8);
       },
       200, -56},
      {"signed byte -1",
       [](Fields& f) {
         f.i8 = -1;
         return TFieldRef(f.i8);
       },
       255, -1},
      {"Boolean true",
       [](Fields& f) {
         f.flag = true;
         return TFieldRef(f.flag);
       },
       1, 1},
      {"16-bit -300",
       [](Fields& f) {
         f.i16 = -300;
         return TFieldRef(f.i16);
       },
       -300, -300},
      {"32-bit 70000",
       [](Fields& f) {
         f.i32 = 70000;
         return TFieldRef(f.i32);
       },
       70000, 70000},
  };
  for (const auto& c : cases) {
    Fields v;
    const TFieldRef ref = c.make(v);
    // Starting from 12345 shows that each successful read replaces the value.
    std::int32_t value = 12345;
    ASSERT_TRUE(ref.ReadInt(value)) << c.what;
    EXPECT_EQ(value, c.unsignedByte) << c.what;
    ASSERT_TRUE(ref.ReadSignedInt(value)) << c.what;
    EXPECT_EQ(value, c.signedByte) << c.what;
  }
}

TEST(FieldTransferTest, IntegerWriteKeepsTheBytesThatFit) {
  struct Case {
    const char* what;
    std::int32_t written;
    std::function<TFieldRef(Fields&)> make;
    std::function<std::int64_t(const Fields&)> stored;
    std::int64_t expected;
  };
  // WriteInt keeps only the low bytes that fit: 0x1FF into a byte leaves 0xFF, and -1 leaves 255.
  // 200 into a signed byte reads back -56, and 70000 into 16 bits keeps 70000 - 65536 = 4464. A
  // Boolean takes the low byte too, so 2 gives true and 256 false.
  const Case cases[] = {
      {"byte 3", 3, [](Fields& f) { return TFieldRef(f.u8); }, [](const Fields& f) { return f.u8; }, 3},
      {"byte 0x1FF", 0x1FF, [](Fields& f) { return TFieldRef(f.u8); }, [](const Fields& f) { return f.u8; },
       0xFF},
      {"byte -1", -1, [](Fields& f) { return TFieldRef(f.u8); }, [](const Fields& f) { return f.u8; }, 255},
      {"signed byte 200", 200, [](Fields& f) { return TFieldRef(f.i8); },
       [](const Fields& f) { return f.i8; }, -56},
      {"Boolean 2", 2, [](Fields& f) { return TFieldRef(f.flag); }, [](const Fields& f) { return f.flag; },
       1},
      {"Boolean 256", 256, [](Fields& f) { return TFieldRef(f.flag); },
       [](const Fields& f) { return f.flag; }, 0},
      {"16-bit 70000", 70000, [](Fields& f) { return TFieldRef(f.i16); },
       [](const Fields& f) { return f.i16; }, 4464},
      {"16-bit -2", -2, [](Fields& f) { return TFieldRef(f.i16); }, [](const Fields& f) { return f.i16; },
       -2},
      {"32-bit -70000", -70000, [](Fields& f) { return TFieldRef(f.i32); },
       [](const Fields& f) { return f.i32; }, -70000},
  };
  for (const auto& c : cases) {
    Fields v;
    TFieldRef ref = c.make(v);
    ASSERT_TRUE(ref.WriteInt(c.written)) << c.what;
    EXPECT_EQ(c.stored(v), c.expected) << c.what;
  }
}

// Every reading and writing a kind has no rule for reports false and leaves
// the variable as it was.
TEST(FieldTransferTest, KindsWithoutARuleAreNotConverted) {
  Fields v;
  v.f = 2.5;
  v.text = "kept";
  v.money = 77;
  struct Case {
    const char* what;
    TFieldRef ref;
  };
  // None of these kinds has an integer, first-byte or set-bit rule.
  const Case numbersOnly[] = {
      {"float", TFieldRef(v.f)},
      {"currency", TFieldRef::Currency(v.money)},
      {"text", TFieldRef::ShortText(v.text, 10)},
      {"font", TFieldRef(v.font)},
      {"nothing", TFieldRef()},
  };
  for (auto c : numbersOnly) {
    std::int32_t i = 0;
    std::uint8_t b = 0;
    EXPECT_FALSE(c.ref.ReadInt(i)) << c.what;
    EXPECT_FALSE(c.ref.WriteInt(9)) << c.what;
    EXPECT_FALSE(c.ref.ReadFirstByte(b)) << c.what;
    EXPECT_FALSE(c.ref.WriteFirstByte(1)) << c.what;
    EXPECT_FALSE(c.ref.WriteSetBit(0, true)) << c.what;
  }
  std::int32_t i32 = 5;
  TFieldRef integer(i32);
  double d = 0;
  std::string s;
  bool on = false;
  // An integer reference in turn refuses float, currency, text and single-bit access, and hands
  // out no font or check-state array.
  EXPECT_FALSE(integer.ReadFloat(d));
  EXPECT_FALSE(integer.WriteFloat(1.5));
  EXPECT_FALSE(integer.ReadCurrency(d));
  EXPECT_FALSE(integer.WriteCurrency(1.5));
  EXPECT_FALSE(integer.ReadText(s));
  EXPECT_FALSE(integer.WriteText("x"));
  EXPECT_FALSE(integer.ReadBit(on));
  EXPECT_FALSE(integer.WriteBit(true));
  EXPECT_EQ(i32, 5);
  EXPECT_EQ(v.f, 2.5);
  EXPECT_EQ(v.text, "kept");
  EXPECT_EQ(v.money, 77);
  EXPECT_EQ(integer.Font(), nullptr);
  EXPECT_EQ(integer.CheckStatesArray(), nullptr);
}

TEST(FieldTransferTest, FirstByteIsTheLowByteAndTheRestIsKept) {
  // The first byte is the lowest one: 0x12345600 reads 0, and writing 1 gives 0x12345601 with the
  // three higher bytes kept.
  std::int32_t value = 0x12345600;
  TFieldRef ref(value);
  std::uint8_t first = 9;
  ASSERT_TRUE(ref.ReadFirstByte(first));
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(ref.WriteFirstByte(1));
  EXPECT_EQ(value, 0x12345601);

  // A set-bit reference reaches the low byte of its whole set, not its own bit, so 0x0300 reads 0
  // and becomes 0x0301.
  std::uint16_t set = 0x0300;
  TFieldRef bit = TFieldRef::SetBit(set, 9);
  ASSERT_TRUE(bit.ReadFirstByte(first));
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(bit.WriteFirstByte(1));
  EXPECT_EQ(set, 0x0301);

  bool flag = false;
  TFieldRef boolean(flag);
  ASSERT_TRUE(boolean.WriteFirstByte(1));
  EXPECT_TRUE(flag);
}

TEST(FieldTransferTest, SetBitReadsAndWritesOneBitOfItsSet) {
  struct Case {
    const char* what;
    std::uint32_t before;
    int bytes;
    int bit;
    bool expectedOn;
    bool write;
    std::uint32_t after;
  };
  // The set of the width under test is built from the low bytes of before. ReadBit tests the one
  // bit, and WriteBit sets or clears it while the others stay, as 0xFFFFFFFF with bit 20 cleared
  // gives 0xFFEFFFFF.
  const Case cases[] = {
      {"16-bit set holding 512, bit 9, cleared", 512, 2, 9, true, false, 0},
      {"16-bit set holding 512, bit 8, set", 512, 2, 8, false, true, 768},
      {"8-bit set bit 7", 0x80, 1, 7, true, true, 0x80},
      {"8-bit set bit 0 of 0xFE", 0xFE, 1, 0, false, true, 0xFF},
      {"32-bit set bit 31", 0x80000000u, 4, 31, true, false, 0},
      {"32-bit set bit 20 of all", 0xFFFFFFFFu, 4, 20, true, false, 0xFFEFFFFFu},
  };
  for (const auto& c : cases) {
    std::uint8_t s8 = static_cast<std::uint8_t>(c.before);
    std::uint16_t s16 = static_cast<std::uint16_t>(c.before);
    std::uint32_t s32 = c.before;
    TFieldRef ref = c.bytes == 1   ? TFieldRef::SetBit(s8, c.bit)
                    : c.bytes == 2 ? TFieldRef::SetBit(s16, c.bit)
                                   : TFieldRef::SetBit(s32, c.bit);
    EXPECT_EQ(ref.SetBytes(), c.bytes) << c.what;
    // Starting from the opposite value shows that the read really replaced it.
    bool on = !c.expectedOn;
    ASSERT_TRUE(ref.ReadBit(on)) << c.what;
    EXPECT_EQ(on, c.expectedOn) << c.what;
    ASSERT_TRUE(ref.WriteBit(c.write)) << c.what;
    const std::uint32_t after = c.bytes == 1 ? s8 : c.bytes == 2 ? s16 : s32;
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST(FieldTransferTest, VariablesReadAsSetsOfTheirBits) {
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::array<std::uint8_t, 32> bytes{};
  struct Case {
    const char* what;
    TFieldRef ref;
    int bits;
  };
  Case cases[] = {
      {"byte", TFieldRef(u8), 8},
      {"16-bit", TFieldRef(i16), 16},
      {"32-bit", TFieldRef(i32), 32},
      {"8 bytes", TFieldRef::ByteSet(bytes.data(), 8), 64},
      {"32 bytes", TFieldRef::ByteSet(bytes.data(), 32), 256},
  };
  for (auto& c : cases) {
    // SetBitCount is eight bits per byte, so an 8-byte set has 64 bits and a 32-byte one has 256.
    EXPECT_EQ(c.ref.SetBitCount(), c.bits) << c.what;
    const int last = c.bits - 1;
    // Setting the last bit and bit 3 leaves each integer with its top bit and 0x08 set, which is
    // checked after the loop.
    ASSERT_TRUE(c.ref.WriteSetBit(last, true)) << c.what;
    ASSERT_TRUE(c.ref.WriteSetBit(3, true)) << c.what;
    bool on = false;
    ASSERT_TRUE(c.ref.ReadSetBit(last, on)) << c.what;
    EXPECT_TRUE(on) << c.what;
    ASSERT_TRUE(c.ref.ReadSetBit(2, on)) << c.what;
    EXPECT_FALSE(on) << c.what;
    // Past the set nothing is read or written.
    EXPECT_FALSE(c.ref.WriteSetBit(c.bits, true)) << c.what;
    EXPECT_FALSE(c.ref.ReadSetBit(-1, on)) << c.what;
  }
  // The signed 16- and 32-bit variables are cast to unsigned so the top bit compares as a plain
  // value.
  EXPECT_EQ(u8, 0x88);
  EXPECT_EQ(static_cast<std::uint16_t>(i16), 0x8008);
  EXPECT_EQ(static_cast<std::uint32_t>(i32), 0x80000008u);
  // Bit i lies in byte i / 8 at position i % 8; the 8-byte set shared the
  // first bytes of the 32-byte one.
  EXPECT_EQ(bytes[0], 0x08);
  EXPECT_EQ(bytes[7], 0x80);
  EXPECT_EQ(bytes[31], 0x80);
  for (int i = 8; i < 31; ++i) EXPECT_EQ(bytes[static_cast<std::size_t>(i)], 0) << i;
}

TEST(FieldTransferTest, CurrencyHoldsTheValueTimesTenThousand) {
  struct Case {
    double written;
    std::int64_t stored;
  };
  // WriteCurrency scales by 10000 and rounds: 1234.5678 stores 12345678, 1.00005 gives 10001,
  // -1.00005 gives -10001 and 0.00004 gives 0. ReadCurrency divides the stored integer by 10000
  // again.
  const Case cases[] = {
      {1234.5678, 12345678}, {1.00005, 10001},  // half away from zero on the decimal value
      {-1.00005, -10001},    {0.00004, 0},     {-0.00005, -1}, {100.0, 1000000},
  };
  for (const auto& c : cases) {
    std::int64_t money = -99;
    TFieldRef ref = TFieldRef::Currency(money);
    ASSERT_TRUE(ref.WriteCurrency(c.written)) << c.written;
    EXPECT_EQ(money, c.stored) << c.written;
    double back = 0;
    ASSERT_TRUE(ref.ReadCurrency(back));
    EXPECT_DOUBLE_EQ(back, static_cast<double>(c.stored) / 10000.0);
  }
  std::int64_t money = 5;
  TFieldRef ref = TFieldRef::Currency(money);
  EXPECT_FALSE(ref.WriteCurrency(1e16));  // beyond a 64-bit integer once scaled
  EXPECT_FALSE(ref.WriteCurrency(std::numeric_limits<double>::quiet_NaN()));
  // Both refused writes leave the earlier 5 in place.
  EXPECT_EQ(money, 5);
}

TEST(FieldTransferTest, ShortTextCutsToItsCapacityInCharacters) {
  struct Case {
    const char* what;
    std::size_t capacity;
    std::string written;
    std::string stored;
  };
  const std::string eighty(80, 'x');
  // ShortText counts its capacity in characters, so three two-byte letters fit a capacity of 3
  // whole. Capacity 0 stores an empty text, and each write replaces the earlier old.
  const Case cases[] = {
      {"80 into 64", 64, eighty, std::string(64, 'x')},
      {"fits", 64, "Interest", "Interest"},
      {"empty", 10, "", ""},
      {"accented letters count once", 3, "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB", "\xC3\xA9\xC3\xA8\xC3\xAA"},
      {"capacity 0", 0, "abc", ""},
  };
  for (const auto& c : cases) {
    std::string text = "old";
    TFieldRef ref = TFieldRef::ShortText(text, c.capacity);
    EXPECT_EQ(ref.TextCapacity(), c.capacity) << c.what;
    ASSERT_TRUE(ref.WriteText(c.written)) << c.what;
    EXPECT_EQ(text, c.stored) << c.what;
  }
  // A longer text already in the variable reads only as far as the capacity.
  std::string text = "abcdef";
  std::string read;
  ASSERT_TRUE(TFieldRef::ShortText(text, 4).ReadText(read));
  EXPECT_EQ(read, "abcd");
}

TEST(FieldTransferTest, TextOfAnyLengthIsWhole) {
  std::string text;
  TFieldRef ref = TFieldRef::Text(text);
  const std::string long_(5000, 'q');
  ASSERT_TRUE(ref.WriteText(long_));
  EXPECT_EQ(text, long_);
  // A capacity of 0 here means no limit, unlike ShortText with capacity 0.
  EXPECT_EQ(ref.TextCapacity(), 0u);
  std::string read;
  ASSERT_TRUE(ref.ReadText(read));
  EXPECT_EQ(read, long_);
}

TEST(FieldTransferTest, CharBufferNeverWritesPastItsSize) {
  struct Case {
    const char* what;
    std::string written;
    std::string stored;
  };
  const Case cases[] = {
      {"fits", "abc", "abc"},
      {"cut at size - 1", "abcdefghijkl", "abcdefg"},
      {"never half a character", "abcdef\xC3\xA9", "abcdef"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    std::array<char, 12> memory;
    memory.fill('#');
    // The buffer starts two bytes into a guarded array and is 8 bytes long, leaving 7 for text and
    // one for the closing zero. A longer text stops at 7 bytes, or at 6 when the seventh would
    // split a multi-byte character.
    TFieldRef ref = TFieldRef::CharBuffer(memory.data() + 2, 8);
    EXPECT_EQ(ref.TextCapacity(), 7u) << c.what;
    ASSERT_TRUE(ref.WriteText(c.written)) << c.what;
    // Building a std::string from the pointer stops at the zero the write puts after the text;
    // without that zero it would run into the guard bytes.
    EXPECT_EQ(std::string(memory.data() + 2), c.stored) << c.what;
    // The guard bytes on either side are untouched.
    EXPECT_EQ(memory[0], '#') << c.what;
    EXPECT_EQ(memory[1], '#') << c.what;
    EXPECT_EQ(memory[10], '#') << c.what;
    EXPECT_EQ(memory[11], '#') << c.what;
    std::string read;
    ASSERT_TRUE(ref.ReadText(read)) << c.what;
    EXPECT_EQ(read, c.stored) << c.what;
  }
}

TEST(FieldTransferTest, CharBufferWithoutItsZeroReadsNoFurtherThanItHolds) {
  struct Case {
    const char* what;
    std::string bytes;  // exactly the buffer, no zero
    std::string read;
  };
  // The 8 bytes hold no zero and the ninth byte is a guard, yet reading stops inside the buffer.
  // It stops at 7 bytes, or earlier when a character would be split.
  const Case cases[] = {
      {"plain", "abcdefgh", "abcdefg"},
      {"character across the end", "abcdef\xC3\xA9", "abcdef"},
  };
  for (const auto& c : cases) {
    std::array<char, 9> memory;
    memory.fill('#');
    std::memcpy(memory.data(), c.bytes.data(), 8);
    std::string read;
    ASSERT_TRUE(TFieldRef::CharBuffer(memory.data(), 8).ReadText(read)) << c.what;
    EXPECT_EQ(read, c.read) << c.what;
  }
}

TEST(FieldTransferTest, BiasIsSubtractedOnPutAndAddedOnGet) {
  struct Case {
    std::int32_t value;
    std::int32_t bias;
    std::int32_t put;
  };
  // BiasForPut subtracts the bias and BiasForGet adds it back. So 0 with bias 1 puts -1, -5 with
  // bias -2 puts -3, and each round trip gives back the value.
  const Case cases[] = {{3, 0, 3}, {3, 1, 2}, {0, 1, -1}, {-5, -2, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(BiasForPut(c.value, c.bias), c.put);
    EXPECT_EQ(BiasForGet(BiasForPut(c.value, c.bias), c.bias), c.value);
  }
}

TEST(FieldTransferTest, WholeDayCutsTowardZero) {
  struct Case {
    double date;
    std::int32_t day;
  };
  // The fraction is dropped toward zero, so -1.25 gives day -1 rather than -2.
  const Case cases[] = {{45000.75, 45000}, {0.5, 0}, {-1.25, -1}, {45000.0, 45000}};
  for (const auto& c : cases) EXPECT_EQ(WholeDayOf(c.date), c.day) << c.date;
}

TEST(FieldTransferTest, LinesSplitAtEveryKindOfBreakAndJoinWithCrLf) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    const char* joined;
  };
  // A CR LF, a lone LF or a lone CR each ends a line, and a final break adds no empty line. An
  // empty text has no lines, while a text that is only a break has one empty line. Joining puts CR
  // LF after every line.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"a\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"a\rb\n\nc", {"a", "b", "", "c"}, "a\r\nb\r\n\r\nc\r\n"},
      {"", {}, ""},
      {"\r\n", {""}, "\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
    EXPECT_EQ(JoinTextLines(c.lines), c.joined) << c.text;
  }
}

TEST(FieldTransferTest, LineBreaksConvertBothWays) {
  struct Case {
    const char* text;
    const char* lf;
    const char* crlf;
  };
  // LineBreaksToLf turns CR LF and a lone CR into LF. LineBreaksToCrLf turns LF and a lone CR into
  // CR LF and keeps existing pairs. Unlike JoinTextLines, neither adds a break at the end.
  const Case cases[] = {
      {"a\r\nb", "a\nb", "a\r\nb"},
      {"a\nb\n", "a\nb\n", "a\r\nb\r\n"},
      {"a\rb", "a\nb", "a\r\nb"},
      {"plain", "plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineBreaksToLf(c.text), c.lf) << c.text;
    EXPECT_EQ(LineBreaksToCrLf(c.text), c.crlf) << c.text;
  }
}

}  // namespace
}  // namespace zqt
