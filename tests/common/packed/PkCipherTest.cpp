#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/packed/PkCipher.h"
#include "common/packed/RunCodec.h"

namespace zqt {
namespace {

// The data of the one entry of an archive made by Info-ZIP, independently of
// this program:
//   printf 'Interest accrues daily on the balance.\r\n' x6 > rates.txt
//   zip -P 'Tr3asury!' -Z deflate r.zip rates.txt
// taken from behind the entry's local header (57 bytes: the 12-byte
// encryption header, then the raw deflate stream). Info-ZIP wrote a data
// descriptor, so its check bytes are the two of the file time 0xB2A3.
const std::vector<unsigned char> kZipEntry = {
    0xFC, 0x1E, 0xAA, 0xB5, 0x84, 0x86, 0xCF, 0xC8, 0xCA, 0x32, 0x21, 0x97, 0x0E, 0x2E, 0xEE,
    0x47, 0x44, 0x06, 0x1E, 0x5B, 0x38, 0xD3, 0xFC, 0xD9, 0xDF, 0x42, 0xBF, 0xD1, 0x60, 0xD4,
    0x35, 0x00, 0xFA, 0xF7, 0xE9, 0xCF, 0x01, 0x92, 0x1A, 0x7F, 0xDC, 0x61, 0x92, 0xC6, 0x66,
    0x12, 0x98, 0x75, 0x2F, 0x35, 0x41, 0x31, 0x51, 0x61, 0xBE, 0x7E, 0x0E};
// The entry's encryption header as Python's zipfile deciphers it.
const std::vector<unsigned char> kZipHeaderPlain = {0xDE, 0xCA, 0x42, 0x97, 0x83, 0xEF,
                                                    0x98, 0xFB, 0xAF, 0xDE, 0xA3, 0xB2};
constexpr char kZipPassphrase[] = "Tr3asury!";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Bytes(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PkCipherTest, DeciphersAnArchiveEntryOfAnotherImplementation) {
  std::string data = Bytes(kZipEntry);
  PkCipher cipher(kZipPassphrase);
  cipher.Decipher(data.data(), data.size());
  EXPECT_EQ(data.substr(0, 12), Bytes(kZipHeaderPlain));
}

TEST(PkCipherTest, EnciphersToTheSameBytesAsAnotherImplementation) {
  std::string data = Bytes(kZipEntry);
  PkCipher(kZipPassphrase).Decipher(data.data(), data.size());
  PkCipher(kZipPassphrase).Encipher(data.data(), data.size());
  EXPECT_EQ(data, Bytes(kZipEntry));
}

TEST(PkCipherTest, TheCodecUnpacksTheArchiveEntryWithItsCheckValue) {
  const PackKey key{kZipPassphrase, 0xB2A30000u};
  std::string plain;
  EXPECT_TRUE(UnpackBytes(Bytes(kZipEntry), plain, CompressionMode::Normal, key));
  EXPECT_EQ(plain, Repeat("Interest accrues daily on the balance.\r\n", 6));
}

TEST(PkCipherTest, ByteAtATimeAndBlockFormsAgree) {
  std::string block = "The quick brown fox";
  PkCipher(std::string_view("pw")).Encipher(block.data(), block.size());
  PkCipher single(std::string_view("pw"));
  std::string bytes;
  for (const char c : std::string("The quick brown fox"))
    bytes += static_cast<char>(single.EncipherByte(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(bytes, block);
  EXPECT_NE(block, "The quick brown fox");
}

}  // namespace
}  // namespace zqt
