// libFuzzer entry for the system-file reader: arbitrary bytes read as a whole
// system file (container, header, packed body) with the fuzz key, as a plain
// body of numbered sections under every option set, and as a "sysh" header.
// Nothing may crash, hang, read outside a buffer or raise, and a file whose
// reader reports it loaded must have had all fifty body sections.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/sysfile/SystemFile.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const zqt::PackKey key{"fuzz key", 0xF0220000u};

  // One set of tables for every run: building the tables costs more than reading most inputs.
  static zqt::SystemFileBody body;
  const zqt::SystemFileReadResult result = zqt::ReadSystemFileBytes(bytes, key, body);
  Check(result.loaded == result.error.empty());

  for (const std::uint16_t options : {zqt::kSysGlobalLoadOptions, std::uint16_t{0}}) {
    zqt::MemoryStream stream(bytes);
    body.Clear();
    const std::string error = zqt::ReadSystemBody(stream, body, options);
    Check(stream.Position() >= 0 && stream.Position() <= stream.Size());
    if (error.empty()) Check(stream.Position() >= 50 * 32);
  }

  const zqt::SysFileHeader header = zqt::DecodeSysFileHeader(data, size);
  Check(header.systemName.size() <= 40 * 3 && header.updateInfo.size() <= 3072 * 3);
  return 0;
}
