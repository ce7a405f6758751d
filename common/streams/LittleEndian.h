// Fixed binary records (rate files, the rates-data and system file headers)
// are little-endian whatever the machine, with short strings stored as a
// length byte and up to `width` Windows-1252 bytes. These read and write such
// fields at a byte pointer; the callers check that the record is long enough.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zqt {

template <typename T>
T GetLE(const std::uint8_t* p) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
  return static_cast<T>(v);
}

template <typename T>
void PutLE(std::uint8_t* p, T value) {
  using U = std::make_unsigned_t<T>;
  const U v = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline double GetDoubleLE(const std::uint8_t* p) { return std::bit_cast<double>(GetLE<std::uint64_t>(p)); }
inline void PutDoubleLE(std::uint8_t* p, double v) {
  PutLE<std::uint64_t>(p, std::bit_cast<std::uint64_t>(v));
}

// The text of a short string of `width` characters, as UTF-8. The length byte
// is trusted only up to the width, so a damaged length never reads a neighbour.
std::string GetShortString(const std::uint8_t* p, int width);
// Writes the length byte and the text's Windows-1252 bytes, cut to `width`;
// the bytes after the text are left as they are.
void PutShortString(std::uint8_t* p, int width, std::string_view utf8);

}  // namespace zqt
