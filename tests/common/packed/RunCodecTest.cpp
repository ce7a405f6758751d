#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/packed/PkCipher.h"
#include "common/packed/RunCodec.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// A raw deflate stream made by Python's zlib, independently of this program:
//   c = zlib.compressobj(9, zlib.DEFLATED, -15)
//   c.compress(b'Simple interest, 7.25% p.a., 30/360 days.\r\n' * 3) + c.flush()
const std::vector<unsigned char> kPythonDeflate = {
    0x0B, 0xCE, 0xCC, 0x2D, 0xC8, 0x49, 0x55, 0xC8, 0xCC, 0x2B, 0x49, 0x2D, 0x4A, 0x2D, 0x2E, 0xD1,
    0x51, 0x30, 0xD7, 0x33, 0x32, 0x55, 0x55, 0x28, 0xD0, 0x4B, 0xD4, 0xD3, 0x51, 0x30, 0x36, 0xD0,
    0x37, 0x36, 0x33, 0x50, 0x48, 0x49, 0xAC, 0x2C, 0xD6, 0xE3, 0xE5, 0x0A, 0xA6, 0x89, 0x52, 0x00};
const std::string kPythonPlain = std::string("Simple interest, 7.25% p.a., 30/360 days.\r\n") +
                                 "Simple interest, 7.25% p.a., 30/360 days.\r\n" +
                                 "Simple interest, 7.25% p.a., 30/360 days.\r\n";

const PackKey kKey{"correct horse", 0xC0DE5EEDu};

// Text that compresses, with every byte value in it.
std::string Sample() {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "Rate " + std::to_string(i % 17) + "% from day " + std::to_string(i) + "\r\n";
  for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
  return text;
}

// A stream of a kind that cannot be emptied.
class FixedStream : public Stream {
 public:
  explicit FixedStream(std::string bytes) : inner_(std::move(bytes)) {}
  std::size_t Read(void* target, std::size_t count) override { return inner_.Read(target, count); }
  bool Write(const void* source, std::size_t count) override { return inner_.Write(source, count); }
  using Stream::Write;
  std::int64_t Position() const override { return inner_.Position(); }
  void Seek(std::int64_t position) override { inner_.Seek(position); }
  std::int64_t Size() const override { return inner_.Size(); }
  bool Clear() override { return false; }
  const std::string& Data() const { return inner_.Data(); }

 private:
  MemoryStream inner_;
};

TEST(RunCodecTest, InflatesARawDeflateStreamOfAnotherEncoder) {
  std::string plain;
  EXPECT_TRUE(
      UnpackBytes(std::string(kPythonDeflate.begin(), kPythonDeflate.end()), plain, CompressionMode::Normal));
  EXPECT_EQ(plain, kPythonPlain);
}

TEST(RunCodecTest, ModeLetters) {
  EXPECT_EQ(CompressionLetter(CompressionMode::Maximum), 'x');
  EXPECT_EQ(CompressionLetter(CompressionMode::Normal), 'n');
  EXPECT_EQ(CompressionLetter(CompressionMode::Fast), 'f');
  EXPECT_EQ(CompressionLetter(CompressionMode::SuperFast), 's');
  EXPECT_EQ(CompressionLetter(CompressionMode::Stored), 'o');
}

struct RoundTripRow {
  const char* name;
  CompressionMode mode;
  bool withPassphrase;
};
void PrintTo(const RoundTripRow& row, std::ostream* os) {
  test::PrintFields(os, row.name, row.mode, row.withPassphrase);
}

class CodecRoundTrip : public ::testing::TestWithParam<RoundTripRow> {};

TEST_P(CodecRoundTrip, PacksSmallerAndUnpacksToTheSameBytes) {
  const RoundTripRow& row = GetParam();
  const PackKey key = row.withPassphrase ? kKey : PackKey{};
  const std::string plain = Sample();
  MemoryStream source(plain);
  MemoryStream packed;
  ASSERT_TRUE(PackStream(source, packed, row.mode, key));
  EXPECT_LT(packed.Size(), static_cast<std::int64_t>(plain.size()) / 4);
  packed.Seek(0);
  MemoryStream unpacked;
  ASSERT_TRUE(UnpackStream(packed, unpacked, row.mode, key));
  EXPECT_EQ(unpacked.Data(), plain);
  // The mode only steers the encoder: any mode reads it.
  std::string again;
  EXPECT_TRUE(UnpackBytes(packed.Data(), again, CompressionMode::SuperFast, key));
  EXPECT_EQ(again, plain);
}

TEST_P(CodecRoundTrip, EmptyInputRoundTrips) {
  const RoundTripRow& row = GetParam();
  const PackKey key = row.withPassphrase ? kKey : PackKey{};
  std::string packed;
  ASSERT_TRUE(PackBytes("", packed, row.mode, key));
  EXPECT_FALSE(packed.empty());
  std::string plain = "stale";
  EXPECT_TRUE(UnpackBytes(packed, plain, row.mode, key));
  EXPECT_EQ(plain, "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CodecRoundTrip,
    ::testing::Values(RoundTripRow{"maximum", CompressionMode::Maximum, false},
                      RoundTripRow{"normal", CompressionMode::Normal, false},
                      RoundTripRow{"fast", CompressionMode::Fast, false},
                      RoundTripRow{"super fast", CompressionMode::SuperFast, false},
                      RoundTripRow{"o letter", CompressionMode::Stored, false},
                      RoundTripRow{"maximum with passphrase", CompressionMode::Maximum, true},
                      RoundTripRow{"normal with passphrase", CompressionMode::Normal, true},
                      RoundTripRow{"fast with passphrase", CompressionMode::Fast, true},
                      RoundTripRow{"super fast with passphrase", CompressionMode::SuperFast, true},
                      RoundTripRow{"o letter with passphrase", CompressionMode::Stored, true}),
    test::TestNames{});

TEST(RunCodecTest, PassphraseEnciphersBehindTheTwelveByteHeaderWithTheCheckBytes) {
  const std::string plain = Sample();
  std::string deflated;
  std::string enciphered;
  ASSERT_TRUE(PackBytes(plain, deflated, CompressionMode::Normal));
  ASSERT_TRUE(PackBytes(plain, enciphered, CompressionMode::Normal, kKey));
  ASSERT_EQ(enciphered.size(), deflated.size() + PkCipher::kHeaderSize);
  PkCipher(kKey.passphrase).Decipher(enciphered.data(), enciphered.size());
  EXPECT_EQ(static_cast<unsigned char>(enciphered[10]), 0xDEu);
  EXPECT_EQ(static_cast<unsigned char>(enciphered[11]), 0xC0u);
  EXPECT_EQ(enciphered.substr(PkCipher::kHeaderSize), deflated);
}

TEST(RunCodecTest, TheTenHeaderBytesAreRandom) {
  std::string first;
  std::string second;
  ASSERT_TRUE(PackBytes("same", first, CompressionMode::Normal, kKey));
  ASSERT_TRUE(PackBytes("same", second, CompressionMode::Normal, kKey));
  EXPECT_NE(first, second);
}

// The codec's packed form with a fixed encryption header instead of random
// bytes, so that what a wrong passphrase meets is the same on every run.
std::string FixedHeaderPack(const std::string& plain) {
  std::string deflated;
  PackBytes(plain, deflated, CompressionMode::Normal);
  std::string packed =
      std::string("0123456789") + static_cast<char>(0xDE) + static_cast<char>(0xC0) + deflated;
  PkCipher(kKey.passphrase).Encipher(packed.data(), packed.size());
  return packed;
}

struct WrongKeyRow {
  const char* name;
  PackKey key;
};
void PrintTo(const WrongKeyRow& row, std::ostream* os) {
  test::PrintFields(os, row.name, row.key.passphrase);
}

class CodecWrongKey : public ::testing::TestWithParam<WrongKeyRow> {};

TEST_P(CodecWrongKey, IsDetectedAndUnpacksNothing) {
  MemoryStream source(FixedHeaderPack(Sample()));
  std::string plain;
  ASSERT_TRUE(UnpackBytes(source.Data(), plain, CompressionMode::Normal, kKey));
  ASSERT_EQ(plain, Sample());
  MemoryStream target("kept");
  target.Seek(4);
  EXPECT_FALSE(UnpackStream(source, target, CompressionMode::Normal, GetParam().key));
  EXPECT_EQ(target.Data(), "kept");
}

// A wrong passphrase gets past the check byte once in 256 headers; with the
// fixed header these passphrases do not.
INSTANTIATE_TEST_SUITE_P(
    Keys, CodecWrongKey,
    ::testing::Values(WrongKeyRow{"other case", PackKey{"Correct horse", 0xC0DE5EEDu}},
                      WrongKeyRow{"one letter short", PackKey{"correct hors", 0xC0DE5EEDu}},
                      WrongKeyRow{"other check value", PackKey{"correct horse", 0x00DE5EEDu}}),
    test::TestNames{});

TEST(RunCodecTest, ReadsFromTheSourcePositionAndWritesAtTheTargetPosition) {
  std::string packed;
  ASSERT_TRUE(PackBytes("payload", packed, CompressionMode::Fast));
  MemoryStream source("junk" + packed);
  source.Seek(4);
  MemoryStream target("head");
  target.Seek(4);
  EXPECT_TRUE(RunCodec(source, target, CompressionMode::Fast, false, PackKey{}));
  EXPECT_EQ(target.Data(), "headpayload");
}

TEST(RunCodecTest, TruncatedStreamFailsAndKeepsWhatCameBefore) {
  const std::string plain = Sample();
  std::string packed;
  ASSERT_TRUE(PackBytes(plain, packed, CompressionMode::Normal));
  std::string partial;
  EXPECT_FALSE(UnpackBytes(packed.substr(0, packed.size() / 2), partial, CompressionMode::Normal));
  EXPECT_LT(partial.size(), plain.size());
  EXPECT_EQ(partial, plain.substr(0, partial.size()));
}

TEST(RunCodecTest, DamagedAndForeignBytesFailWithoutACrash) {
  std::string packed;
  ASSERT_TRUE(PackBytes(Sample(), packed, CompressionMode::Normal, kKey));
  for (std::size_t i = 0; i < packed.size(); i += 7) {
    std::string damaged = packed;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::string plain;
    UnpackBytes(damaged, plain, CompressionMode::Normal, kKey);  // any result, no crash
  }
  std::string plain;
  EXPECT_FALSE(UnpackBytes(std::string("\xFF\xFF\xFF\xFF not deflate", 16), plain, CompressionMode::Normal));
  EXPECT_FALSE(UnpackBytes("short", plain, CompressionMode::Normal, kKey));
  EXPECT_EQ(plain, "");
  EXPECT_FALSE(UnpackBytes("", plain, CompressionMode::Normal));
}

TEST(RunCodecTest, UnpackStopsAtTheLimit) {
  const std::string zeros(std::size_t{8} << 20, '\0');
  std::string packed;
  ASSERT_TRUE(PackBytes(zeros, packed, CompressionMode::Maximum));
  ASSERT_LT(packed.size(), std::size_t{64} << 10);
  std::string plain;
  EXPECT_FALSE(UnpackBytes(packed, plain, CompressionMode::Normal, PackKey{}, std::size_t{1} << 20));
  EXPECT_EQ(plain.size(), std::size_t{1} << 20);
  EXPECT_TRUE(UnpackBytes(packed, plain, CompressionMode::Normal, PackKey{}, zeros.size()));
  EXPECT_EQ(plain.size(), zeros.size());
}

TEST(RunCodecTest, PackInPlaceRoundTripsAndModeFourLeavesTheStreamAlone) {
  const std::string plain = Sample();
  MemoryStream stream(plain);
  stream.Seek(100);
  ASSERT_TRUE(PackInPlace(stream, CompressionMode::Normal, true));
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_LT(stream.Size(), static_cast<std::int64_t>(plain.size()));
  ASSERT_TRUE(PackInPlace(stream, CompressionMode::Normal, false));
  EXPECT_EQ(stream.Data(), plain);
  EXPECT_TRUE(PackInPlace(stream, CompressionMode::Stored, true));
  EXPECT_EQ(stream.Data(), plain);
}

TEST(RunCodecTest, ClearStreamEmptiesOnlyMemoryAndFileStreams) {
  MemoryStream memory("abc");
  EXPECT_TRUE(ClearStream(memory));
  EXPECT_EQ(memory.Size(), 0);
  FixedStream other("abc");
  EXPECT_FALSE(ClearStream(other));
  EXPECT_EQ(other.Data(), "abc");
  EXPECT_FALSE(PackInPlace(other, CompressionMode::Normal, true));
  EXPECT_EQ(other.Data(), "abc");
}

}  // namespace
}  // namespace zqt
