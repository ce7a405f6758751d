// libFuzzer entry for the packed hex text: arbitrary text goes through the
// hex readers (checksum, pairs, unpack into a buffer and into a stream, the
// plain hex form). Nothing may crash or raise; a failed text leaves the buffer
// zero; the hex form of any bytes reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/packed/PackedHexText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zqt::PackKey key{"fuzz key", 0xF0220000u};

  std::string bytes;
  zqt::HexToBytes(text, bytes);

  char buffer[64];
  for (const zqt::PackKey& k : {zqt::PackKey{}, key}) {
    if (!zqt::UnpackHexToBuffer(text, buffer, sizeof buffer, k)) {
      for (const char c : buffer)
        if (c != 0) std::abort();
    }
  }
  zqt::MemoryStream stream;
  zqt::UnpackHexToStream(text, stream);
  if (stream.Position() != 0) std::abort();
  zqt::HexToText(text);

  std::string back;
  if (!zqt::HexToBytes(zqt::BytesToHex(text), back) || back != text) std::abort();
  if (zqt::HexToText(zqt::TextToHex(text)) != text) std::abort();
  return 0;
}
