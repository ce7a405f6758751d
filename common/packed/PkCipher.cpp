#include "common/packed/PkCipher.h"

#include <array>

namespace zqt {

namespace {

// The CRC-32 table of the reflected polynomial 0xEDB88320, as the ZIP
// application note's key updates use it (one byte at a time).
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t Crc32Byte(std::uint32_t crc, std::uint8_t byte) {
  return (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFFu];
}

}  // namespace

PkCipher::PkCipher(std::string_view passphrase) {
  for (const char c : passphrase) UpdateKeys(static_cast<std::uint8_t>(c));
}

std::uint8_t PkCipher::KeyStreamByte() const {
  const std::uint32_t temp = (key2_ | 2u) & 0xFFFFu;
  return static_cast<std::uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xFFu);
}

void PkCipher::UpdateKeys(std::uint8_t plain) {
  key0_ = Crc32Byte(key0_, plain);
  key1_ = (key1_ + (key0_ & 0xFFu)) * 134775813u + 1u;
  key2_ = Crc32Byte(key2_, static_cast<std::uint8_t>(key1_ >> 24));
}

std::uint8_t PkCipher::EncipherByte(std::uint8_t plain) {
  const auto cipher = static_cast<std::uint8_t>(plain ^ KeyStreamByte());
  UpdateKeys(plain);
  return cipher;
}

std::uint8_t PkCipher::DecipherByte(std::uint8_t cipher) {
  const auto plain = static_cast<std::uint8_t>(cipher ^ KeyStreamByte());
  UpdateKeys(plain);
  return plain;
}

void PkCipher::Encipher(char* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    data[i] = static_cast<char>(EncipherByte(static_cast<std::uint8_t>(data[i])));
}

void PkCipher::Decipher(char* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    data[i] = static_cast<char>(DecipherByte(static_cast<std::uint8_t>(data[i])));
}

}  // namespace zqt
