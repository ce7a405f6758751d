#include "common/packed/PackedHexText.h"

#include <algorithm>
#include <cstring>

namespace zqt {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& text, std::uint8_t byte) {
  text += kHexDigits[byte >> 4];
  text += kHexDigits[byte & 0x0Fu];
}

// The value of a hexadecimal digit of either case, or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ChecksumText(std::string_view text) {
  const std::uint16_t sum = Fletcher16(text);
  std::string digits;
  AppendHexByte(digits, static_cast<std::uint8_t>(sum >> 8));
  AppendHexByte(digits, static_cast<std::uint8_t>(sum & 0xFFu));
  return digits;
}

}  // namespace

std::uint16_t Fletcher16(std::string_view text) {
  unsigned sum1 = 0;
  unsigned sum2 = 0;
  for (const char c : text) {
    sum1 = (sum1 + static_cast<std::uint8_t>(c)) % 255u;
    sum2 = (sum2 + sum1) % 255u;
  }
  return static_cast<std::uint16_t>(sum2 * 256u + sum1);
}

std::string BytesToHex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2 + 4);
  for (const char c : bytes) AppendHexByte(text, static_cast<std::uint8_t>(c));
  text += ChecksumText(text);
  return text;
}

std::string BytesToHex(Stream& stream) {
  stream.Seek(0);
  std::string text = BytesToHex(stream.ReadRest());
  stream.Seek(0);
  return text;
}

bool HexToBytes(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() < 4) return false;
  const std::string_view digits = text.substr(0, text.size() - 4);
  if (text.substr(text.size() - 4) != ChecksumText(digits)) return false;
  std::string decoded;
  decoded.reserve(digits.size() / 2);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const int high = HexValue(digits[i]);
    const int low = HexValue(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    decoded += static_cast<char>(high * 16 + low);
  }
  bytes = std::move(decoded);
  return true;
}

bool HexToBytes(std::string_view text, Stream& target) {
  ClearStream(target);
  std::string bytes;
  if (!HexToBytes(text, bytes)) return false;
  return target.Write(bytes);
}

std::string PackBufferToHex(const void* buffer, std::size_t size, const PackKey& key) {
  const std::string_view plain =
      buffer ? std::string_view(static_cast<const char*>(buffer), size) : std::string_view();
  std::string packed;
  PackBytes(plain, packed, CompressionMode::Normal, key);
  return BytesToHex(packed);
}

bool UnpackHexToBuffer(std::string_view text, void* buffer, std::size_t size, const PackKey& key) {
  if (buffer) std::memset(buffer, 0, size);
  if (text.empty()) return true;
  std::string packed;
  if (!HexToBytes(text, packed)) return false;
  std::string plain;
  UnpackBytes(packed, plain, CompressionMode::Normal, key);
  if (buffer) std::memcpy(buffer, plain.data(), std::min(size, plain.size()));
  return true;
}

std::string BuiltInPassphrase(std::uint64_t constant) {
  std::string text;
  for (int shift = 56; shift >= 0; shift -= 8)
    AppendHexByte(text, static_cast<std::uint8_t>(constant >> shift));
  return text;
}

bool UnpackBuiltInHex(std::string_view text, void* buffer, std::size_t size, const PackKey& builtInKey) {
  return UnpackHexToBuffer(text, buffer, size, builtInKey);
}

std::string PackStreamToHex(Stream& stream) {
  PackInPlace(stream, CompressionMode::Normal, true);
  return BytesToHex(stream);
}

bool UnpackHexToStream(std::string_view text, Stream& stream) {
  const bool ok = HexToBytes(text, stream);
  if (ok) PackInPlace(stream, CompressionMode::Normal, false);
  stream.Seek(0);
  return ok;
}

std::string TextToHex(std::string_view text) {
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) AppendHexByte(hex, static_cast<std::uint8_t>(c));
  return hex;
}

std::string HexToText(std::string_view text) {
  std::string result;
  result.reserve(text.size() / 2);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    unsigned value = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char c = text[k];
      const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
      if (!digit) break;
      value = value * 16u + static_cast<unsigned>(HexValue(c));
    }
    result += static_cast<char>(value);
  }
  return result;
}

}  // namespace zqt
