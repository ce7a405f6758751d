// libFuzzer entry for the codec: arbitrary bytes unpacked with and without a
// passphrase (under a small unpack limit, so an expanding stream is cut), and
// packed and unpacked again, which must give the bytes back in every mode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/packed/RunCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const zqt::PackKey key{"fuzz key", 0xF0220000u};
  constexpr std::size_t kLimit = std::size_t{16} << 20;

  std::string plain;
  zqt::UnpackBytes(bytes, plain, zqt::CompressionMode::Normal, zqt::PackKey{}, kLimit);
  if (plain.size() > kLimit) std::abort();
  zqt::UnpackBytes(bytes, plain, zqt::CompressionMode::Normal, key, kLimit);
  if (plain.size() > kLimit) std::abort();

  const auto mode = static_cast<zqt::CompressionMode>(size % 5);
  const zqt::PackKey& packKey = size % 2 == 0 ? key : zqt::PackKey{};
  std::string packed;
  if (!zqt::PackBytes(bytes, packed, mode, packKey)) std::abort();
  if (!zqt::UnpackBytes(packed, plain, mode, packKey) || plain != bytes) std::abort();
  return 0;
}
