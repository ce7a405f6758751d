// The section stream: numbered sections back to back, each a 32-byte
// SectionHeader (id, count, payload length, the magic "1234567") followed by
// its payload, plain or packed. There is no index and no count of sections;
// readers take sections in the order they were stored. The packed file's
// three-section form and the bodies of the system and rates-data files are
// section streams.
//
// Direction codes: 1 and 5 read, 2 and 6 write (kSectionRead, kSectionWrite).
// The readers swallow every error: a truncated container, a bad magic or a
// failed unpack delivers an empty or partial target and no message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/packed/RunCodec.h"
#include "common/streams/Stream.h"

namespace zqt {

inline constexpr int kSectionRead = 1;
inline constexpr int kSectionWrite = 2;

bool IsSectionRead(int direction);   // 1 or 5
bool IsSectionWrite(int direction);  // 2 or 6

// The 32-byte header, little-endian on disk.
struct SectionHeader {
  static constexpr std::size_t kSize = 32;

  std::int32_t id = 0;
  std::int32_t count = 0;   // 0 when written; the wizard page store counts hand-outs in its copy
  std::int32_t length = 0;  // payload bytes after the header
  std::uint8_t magicLength = 0;
  char magic[7] = {};
  std::uint8_t reserved[12] = {};

  bool MagicMatches() const;  // 7 followed by "1234567"
};

// Zero-fills `header`, sets the three fields and the magic.
void PutSectionHeader(SectionHeader& header, std::int32_t id, std::int32_t length, std::int32_t count = 0);
// Writes a header with the magic at the stream position.
void WriteSectionHeader(Stream& stream, std::int32_t id, std::int32_t length, std::int32_t count = 0);
// Zero-fills `header`; with fewer than 32 bytes left returns false and reads
// nothing. Otherwise reads 32 bytes (and moves back over them with `peek`)
// and returns whether the magic matches; `header` holds what was read either way.
bool ReadSectionHeader(Stream& stream, SectionHeader& header, bool peek);

// Reads the section at the container position into `target` (a memory target
// is emptied first; the target ends positioned at 0): plain for mode 4
// without passphrase, else unpacked. Without a target only the header is
// passed. With `restore` the container goes back to where it was. Returns
// the magic test.
bool ReadNextSection(Stream& container, Stream* target, bool restore, const PackKey& key,
                     CompressionMode mode);

// Read (1, 4, 5): ReadNextSection without restore, `id` ignored. Write (any
// other value): appends `payload` (whole, from 0) at the container position as
// section `id`, packed unless mode 4 without passphrase; no payload writes an
// empty section.
bool RWPackedSection(Stream& container, Stream* payload, int direction, const PackKey& key,
                     CompressionMode mode, std::int32_t id);
// RWPackedSection with mode 4 and no passphrase.
bool RWPlainSection(Stream& container, Stream* payload, int direction, std::int32_t id);

// A caller's fixed-size block that a section fills or is written from.
struct SectionBuffer {
  void* data = nullptr;
  std::size_t size = 0;
};

// Reading (1, 5, with the container before its end): reads the next header;
// a section with another id is skipped and nothing else happens; the wanted
// one delivers min(size, length) bytes into the buffer (the rest untouched),
// or its whole payload into the stream at its position. Writing (2, 6): one
// plain section of exactly `size` buffer bytes, or of the whole stream.
// Other directions do nothing. Returns true when the wanted section was read
// or a section was written.
bool RWRawSection(Stream& container, SectionBuffer buffer, std::int32_t id, int direction);
bool RWRawSection(Stream& container, Stream* stream, std::int32_t id, int direction);

// The two halves of every plain section by id. Reading: the next section's
// payload when its id is the wanted one (as much as the container holds);
// otherwise false, with that section passed over. Writing: a header and the
// payload; false for a payload too long for a header or a failed write.
bool ReadWantedSection(Stream& container, std::int32_t id, std::string& payload);
bool WriteRawSection(Stream& container, std::string_view payload, std::int32_t id);

}  // namespace zqt
