#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/packed/PackedHexText.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

const PackKey kKey{"hex passphrase", 0x4E580000u};

// The digits followed by their checksum.
std::string WithSum(const std::string& digits) {
  const std::uint16_t sum = Fletcher16(digits);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = digits;
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(sum >> shift) & 0xF];
  return text;
}

struct ChecksumRow {
  const char* name;
  std::string text;
  std::uint16_t sum;
};
void PrintTo(const ChecksumRow& row, std::ostream* os) { test::PrintFields(os, row.name, row.text, row.sum); }

class Fletcher16Sums : public ::testing::TestWithParam<ChecksumRow> {};

TEST_P(Fletcher16Sums, OverTheCharacters) { EXPECT_EQ(Fletcher16(GetParam().text), GetParam().sum); }

// Figures from the format's own example ("abc") and from a few lines of
// Python: s1 = (s1 + c) % 255; s2 = (s2 + s1) % 255; s2 * 256 + s1.
INSTANTIATE_TEST_SUITE_P(Texts, Fletcher16Sums,
                         ::testing::Values(ChecksumRow{"abc", "abc", 0x4C27}, ChecksumRow{"empty", "", 0},
                                           ChecksumRow{"hex of AB", "4142", 0xFECB},
                                           ChecksumRow{"300 FF pairs wrap both sums", std::string(600, 'F'),
                                                       0x1EB4}),
                         test::TestNames{});

TEST(PackedHexTextTest, BytesToHexIsUpperCaseWithTheChecksumAndRewinds) {
  MemoryStream stream("AB");
  stream.Seek(1);
  EXPECT_EQ(BytesToHex(stream), "4142FECB");
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(BytesToHex(std::string("\x00\xFF\x0a", 3)), WithSum("00FF0A"));
  MemoryStream empty;
  EXPECT_EQ(BytesToHex(empty), "0000");
}

struct HexRow {
  const char* name;
  std::string text;
  bool ok;
  std::string bytes;
};
void PrintTo(const HexRow& row, std::ostream* os) {
  test::PrintFields(os, row.name, row.text, row.ok, row.bytes);
}

class HexToBytesCases : public ::testing::TestWithParam<HexRow> {};

TEST_P(HexToBytesCases, ChecksTheSumAndDecodes) {
  const HexRow& row = GetParam();
  MemoryStream target("stale");
  EXPECT_EQ(HexToBytes(row.text, target), row.ok);
  EXPECT_EQ(target.Data(), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexToBytesCases,
    ::testing::Values(HexRow{"two bytes", "4142FECB", true, "AB"}, HexRow{"empty body", "0000", true, ""},
                      HexRow{"lower-case checksum fails", "4142fecb", false, ""},
                      HexRow{"lower-case digits in the body", WithSum("6a6b"), true, "jk"},
                      HexRow{"odd last character ignored", WithSum("414"), true, "A"},
                      HexRow{"three characters", "000", false, ""}, HexRow{"nothing", "", false, ""},
                      HexRow{"checksum mismatch", "4142FECC", false, ""},
                      HexRow{"pair that is not hexadecimal", WithSum("41G2"), false, ""}),
    test::TestNames{});

TEST(PackedHexTextTest, UnpacksAPackedValueMadeByAnotherEncoder) {
  // Python: zlib.compressobj(6, zlib.DEFLATED, -15) over b'Term=12;Rate=6.5',
  // hex upper-cased, Fletcher-16 of the hex appended.
  std::array<char, 16> buffer{};
  EXPECT_TRUE(UnpackHexToBuffer("0B492DCAB53534B20E4A2C49B535D333050034E7", buffer.data(), buffer.size()));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "Term=12;Rate=6.5");
}

struct Record {
  std::int32_t term;
  double rate;
  char name[12];
};

TEST(PackedHexTextTest, BufferRoundTripsWithAndWithoutPassphrase) {
  Record out{36, 7.25, "Home loan"};
  for (const PackKey& key : {PackKey{}, kKey}) {
    const std::string hex = PackBufferToHex(&out, sizeof out, key);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    Record in{};
    ASSERT_TRUE(UnpackHexToBuffer(hex, &in, sizeof in, key));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  }
}

TEST(PackedHexTextTest, EmptyTextGivesAZeroBufferAndTrue) {
  std::array<char, 8> buffer;
  buffer.fill('x');
  EXPECT_TRUE(UnpackHexToBuffer("", buffer.data(), buffer.size()));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(8, '\0'));
}

TEST(PackedHexTextTest, LongerValueIsCutAndShorterLeavesTheTailZero) {
  const std::string hex = PackBufferToHex("abcdefgh", 8);
  std::array<char, 4> small;
  small.fill('x');
  EXPECT_TRUE(UnpackHexToBuffer(hex, small.data(), small.size()));
  EXPECT_EQ(std::string(small.data(), small.size()), "abcd");
  std::array<char, 12> big;
  big.fill('x');
  EXPECT_TRUE(UnpackHexToBuffer(hex, big.data(), big.size()));
  EXPECT_EQ(std::string(big.data(), big.size()), std::string("abcdefgh\0\0\0\0", 12));
}

TEST(PackedHexTextTest, FailedTextsGiveAZeroBufferAndFalse) {
  const std::string hex = PackBufferToHex("abcdefgh", 8);
  std::string damaged = hex;
  damaged[2] = damaged[2] == '0' ? '1' : '0';
  for (const std::string& text : {damaged, std::string("12"), WithSum("ZZ00"), std::string("4142fecb")}) {
    std::array<char, 8> buffer;
    buffer.fill('x');
    EXPECT_FALSE(UnpackHexToBuffer(text, buffer.data(), buffer.size())) << text;
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(8, '\0')) << text;
  }
}

TEST(PackedHexTextTest, WrongPassphraseUnpacksNothingButIsNotReported) {
  const std::string hex = PackBufferToHex("abcdefgh", 8, kKey);
  std::array<char, 8> buffer;
  buffer.fill('x');
  EXPECT_TRUE(UnpackHexToBuffer(hex, buffer.data(), buffer.size(), PackKey{"other", kKey.check}));
  EXPECT_NE(std::string(buffer.data(), buffer.size()), "abcdefgh");
}

TEST(PackedHexTextTest, BuiltInPassphraseIsSixteenHexDigitsOfTheConstant) {
  EXPECT_EQ(BuiltInPassphrase(0x0123456789ABCDEFull), "0123456789ABCDEF");
  EXPECT_EQ(BuiltInPassphrase(0), "0000000000000000");
  const PackKey builtIn{BuiltInPassphrase(0xFEEDFACE12345678ull), 0xB1170000u};
  const std::string hex = PackBufferToHex("product", 7, builtIn);
  std::array<char, 7> buffer{};
  EXPECT_TRUE(UnpackBuiltInHex(hex, buffer.data(), buffer.size(), builtIn));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "product");
}

TEST(PackedHexTextTest, StreamRoundTripsThroughTheHexText) {
  std::string plain;
  for (int i = 0; i < 100; ++i) plain += "Extra calculator field " + std::to_string(i) + ";";
  MemoryStream stream(plain);
  const std::string hex = PackStreamToHex(stream);
  EXPECT_LT(hex.size(), plain.size() * 2);
  MemoryStream back("stale");
  EXPECT_TRUE(UnpackHexToStream(hex, back));
  EXPECT_EQ(back.Data(), plain);
  EXPECT_EQ(back.Position(), 0);
  EXPECT_FALSE(UnpackHexToStream(hex.substr(1), back));
  EXPECT_EQ(back.Position(), 0);
}

TEST(PackedHexTextTest, TextToHexAndBack) {
  EXPECT_EQ(TextToHex("Hi!"), "486921");
  EXPECT_EQ(TextToHex(std::string("\x00\xFF", 2)), "00FF");
  EXPECT_EQ(TextToHex(""), "");
  EXPECT_EQ(HexToText("486921"), "Hi!");
  EXPECT_EQ(HexToText("00FF"), std::string("\x00\xFF", 2));
  EXPECT_EQ(HexToText("ABC"), "\xAB");  // an odd last character is ignored
  // A pair's digits are read up to the first that is not 0-9 or A-F.
  EXPECT_EQ(HexToText("4G41"),
            "\x04"
            "A");
  EXPECT_EQ(HexToText("4a"), "\x04");
  EXPECT_EQ(HexToText("G1"), std::string(1, '\0'));
}

}  // namespace
}  // namespace zqt
