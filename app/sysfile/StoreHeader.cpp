#include "app/sysfile/StoreHeader.h"

#include <string>

#include "common/packed/SectionStream.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {
constexpr std::size_t kSystemNameMax = 40;
}  // namespace

std::array<std::uint8_t, kSysFileHeaderSize> PrepareHeaderBytes(
    std::string_view systemName, const std::array<std::uint8_t, kSysHRecordSize>& hRecord,
    std::string_view updateKeys, double now) {
  SysFileHeader header;
  header.systemName = CutChars(systemName, kSystemNameMax);
  header.version = kSysFileFormatVersion;
  header.written = now;
  header.build = GetSysHRecord(hRecord).build;
  header.updateInfo = CutChars(updateKeys, kSysUpdateInfoMax);
  return EncodeSysFileHeader(header);
}

bool PrepareHeader(Stream& headerStream, std::string_view systemName,
                   const std::array<std::uint8_t, kSysHRecordSize>& hRecord, std::string_view updateKeys,
                   double now) {
  std::array<std::uint8_t, kSysFileHeaderSize> bytes =
      PrepareHeaderBytes(systemName, hRecord, updateKeys, now);
  if (!headerStream.Clear()) return false;
  constexpr int kWrite = 2;
  return RWRawSection(headerStream, SectionBuffer{bytes.data(), bytes.size()}, 0, kWrite);
}

}  // namespace zqt
