// The traditional PKWARE stream cipher of the ZIP application note: three
// 32-bit keys set up from the passphrase, each byte enciphered with a key
// stream byte and then fed back into the keys (CRC-32 and the multiplier
// 134775813). A packed stream with a passphrase is enciphered with it, behind
// the scheme's 12-byte encryption header whose last byte proves the
// passphrase when it is read back. The cipher is weak by today's measure; it
// is kept because the program's stored values have always used it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zqt {

class PkCipher {
 public:
  static constexpr std::size_t kHeaderSize = 12;

  explicit PkCipher(std::string_view passphrase);

  std::uint8_t EncipherByte(std::uint8_t plain);
  std::uint8_t DecipherByte(std::uint8_t cipher);
  // In place, byte after byte; the keys run on from call to call.
  void Encipher(char* data, std::size_t count);
  void Decipher(char* data, std::size_t count);

 private:
  std::uint8_t KeyStreamByte() const;
  void UpdateKeys(std::uint8_t plain);

  std::uint32_t key0_ = 0x12345678u;
  std::uint32_t key1_ = 0x23456789u;
  std::uint32_t key2_ = 0x34567890u;
};

}  // namespace zqt
