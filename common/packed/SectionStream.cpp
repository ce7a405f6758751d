#include "common/packed/SectionStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace zqt {

namespace {

constexpr char kMagic[] = "1234567";
constexpr std::uint8_t kMagicLength = 7;

void PutInt32(char* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

std::int32_t GetInt32(const char* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{static_cast<std::uint8_t>(at[i])} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// The payload bytes the header announces, as many as the container still holds.
std::string ReadPayload(Stream& container, std::int32_t length) {
  return length > 0 ? container.ReadBytes(static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

bool IsSectionRead(int direction) { return direction == 1 || direction == 5; }
bool IsSectionWrite(int direction) { return direction == 2 || direction == 6; }

bool SectionHeader::MagicMatches() const {
  return magicLength == kMagicLength && std::memcmp(magic, kMagic, kMagicLength) == 0;
}

void PutSectionHeader(SectionHeader& header, std::int32_t id, std::int32_t length, std::int32_t count) {
  header = SectionHeader{};
  header.id = id;
  header.count = count;
  header.length = length;
  header.magicLength = kMagicLength;
  std::memcpy(header.magic, kMagic, kMagicLength);
}

void WriteSectionHeader(Stream& stream, std::int32_t id, std::int32_t length, std::int32_t count) {
  SectionHeader header;
  PutSectionHeader(header, id, length, count);
  char bytes[SectionHeader::kSize] = {};
  PutInt32(bytes + 0, header.id);
  PutInt32(bytes + 4, header.count);
  PutInt32(bytes + 8, header.length);
  bytes[12] = static_cast<char>(header.magicLength);
  std::memcpy(bytes + 13, header.magic, sizeof header.magic);
  std::memcpy(bytes + 20, header.reserved, sizeof header.reserved);
  stream.Write(bytes, sizeof bytes);
}

bool ReadSectionHeader(Stream& stream, SectionHeader& header, bool peek) {
  header = SectionHeader{};
  if (stream.Remaining() < static_cast<std::int64_t>(SectionHeader::kSize)) return false;
  const std::int64_t start = stream.Position();
  char bytes[SectionHeader::kSize] = {};
  if (stream.Read(bytes, sizeof bytes) != sizeof bytes) {
    stream.Seek(start);
    return false;
  }
  header.id = GetInt32(bytes + 0);
  header.count = GetInt32(bytes + 4);
  header.length = GetInt32(bytes + 8);
  header.magicLength = static_cast<std::uint8_t>(bytes[12]);
  std::memcpy(header.magic, bytes + 13, sizeof header.magic);
  std::memcpy(header.reserved, bytes + 20, sizeof header.reserved);
  if (peek) stream.Seek(start);
  return header.MagicMatches();
}

bool ReadNextSection(Stream& container, Stream* target, bool restore, const PackKey& key,
                     CompressionMode mode) {
  const std::int64_t start = container.Position();
  if (auto* memory = dynamic_cast<MemoryStream*>(target)) memory->Clear();
  SectionHeader header;
  const bool matches = ReadSectionHeader(container, header, true);
  if (matches) {
    container.Seek(start + static_cast<std::int64_t>(SectionHeader::kSize));
    if (target) {
      const std::string payload = ReadPayload(container, header.length);
      if (mode == CompressionMode::Stored && key.Empty()) {
        target->Write(payload);
      } else if (!payload.empty()) {
        MemoryStream packed(payload);
        MemoryStream unpacked;
        UnpackStream(packed, unpacked, mode, key);
        target->Write(unpacked.Data());
      }
      target->Seek(0);
    }
  }
  if (restore) container.Seek(start);
  return matches;
}

bool RWPackedSection(Stream& container, Stream* payload, int direction, const PackKey& key,
                     CompressionMode mode, std::int32_t id) {
  if (IsSectionRead(direction) || direction == 4)
    return ReadNextSection(container, payload, false, key, mode);
  std::string bytes;
  if (payload) {
    payload->Seek(0);
    bytes = payload->ReadRest();
  }
  if (payload && !(mode == CompressionMode::Stored && key.Empty())) {
    std::string packed;
    PackBytes(bytes, packed, mode, key);
    bytes = std::move(packed);
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  WriteSectionHeader(container, id, static_cast<std::int32_t>(bytes.size()));
  container.Write(bytes);
  return true;
}

bool RWPlainSection(Stream& container, Stream* payload, int direction, std::int32_t id) {
  return RWPackedSection(container, payload, direction, PackKey{}, CompressionMode::Stored, id);
}

// The read half of the raw and object sections: the next section's payload
// when it is the wanted one (false, and that section passed over, otherwise).
bool ReadWantedSection(Stream& container, std::int32_t id, std::string& payload) {
  payload.clear();
  if (container.Position() >= container.Size()) return false;
  SectionHeader header;
  ReadSectionHeader(container, header, false);
  if (header.id != id) {
    container.Seek(container.Position() + std::max<std::int32_t>(0, header.length));
    return false;
  }
  payload = ReadPayload(container, header.length);
  return true;
}

bool WriteRawSection(Stream& container, std::string_view payload, std::int32_t id) {
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  WriteSectionHeader(container, id, static_cast<std::int32_t>(payload.size()));
  return container.Write(payload);
}

bool RWRawSection(Stream& container, SectionBuffer buffer, std::int32_t id, int direction) {
  if (IsSectionRead(direction)) {
    std::string payload;
    if (!ReadWantedSection(container, id, payload)) return false;
    if (buffer.data) std::memcpy(buffer.data, payload.data(), std::min(buffer.size, payload.size()));
    return true;
  }
  if (IsSectionWrite(direction)) {
    const std::string_view bytes = buffer.data
                                       ? std::string_view(static_cast<const char*>(buffer.data), buffer.size)
                                       : std::string_view();
    return WriteRawSection(container, bytes, id);
  }
  return false;
}

bool RWRawSection(Stream& container, Stream* stream, std::int32_t id, int direction) {
  if (IsSectionRead(direction)) {
    std::string payload;
    if (!ReadWantedSection(container, id, payload)) return false;
    if (stream) stream->Write(payload);
    return true;
  }
  if (IsSectionWrite(direction)) {
    std::string bytes;
    if (stream) {
      stream->Seek(0);
      bytes = stream->ReadRest();
    }
    return WriteRawSection(container, bytes, id);
  }
  return false;
}

}  // namespace zqt
