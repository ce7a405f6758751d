// The header that the system data store prepares before each read of the
// system file: the "sysh" block in the layout of the file's own header, with
// the system name, the time, format version 3, the build of the H record the
// store holds and the update keys of its products. The store keeps it as
// section 0 of its header stream; a read then replaces it with the file's
// own header.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/sysfile/SystemFile.h"
#include "common/streams/Stream.h"

namespace zqt {

// The 4096 header bytes: the system name cut to 40 characters, `now` as the
// time written, version 3, the 32-bit build at offset 1052 of the H record,
// and the update keys from offset 1024, cut to 3071 characters and
// zero-terminated.
std::array<std::uint8_t, kSysFileHeaderSize> PrepareHeaderBytes(
    std::string_view systemName, const std::array<std::uint8_t, kSysHRecordSize>& hRecord,
    std::string_view updateKeys, double now);

// Empties the header stream and writes those bytes to it as plain section 0.
// False when the stream refuses the write.
bool PrepareHeader(Stream& headerStream, std::string_view systemName,
                   const std::array<std::uint8_t, kSysHRecordSize>& hRecord, std::string_view updateKeys,
                   double now);

}  // namespace zqt
