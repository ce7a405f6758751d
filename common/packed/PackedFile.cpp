#include "common/packed/PackedFile.h"

#include <system_error>

#include "common/packed/SectionStream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "platform/AtomicFile.h"

namespace zqt {

namespace {

void Rewind(Stream* stream) {
  if (stream) stream->Seek(0);
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) throw PackedFileError("Cannot open file \"" + file.string() + "\".");
  return bytes;
}

std::string WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  AtomicError error;
  if (WriteFileAtomic(file, bytes, &error)) return {};
  return error.message.empty() ? "Cannot write file \"" + file.string() + "\"." : error.message;
}

}  // namespace

void LoadPackedFile(Stream* header, Stream* body, Stream* extra, const PackKey& key, CompressionMode mode,
                    const std::filesystem::path& file) {
  if (FileExists(file)) {
    MemoryStream container(ReadWholeFile(file));
    if (header || extra) {
      // A section read without a target would leave its payload unread, so
      // an absent stream reads into scratch to keep the next section in step.
      MemoryStream scratch;
      RWPlainSection(container, header ? header : &scratch, kSectionRead, 0);
      RWPackedSection(container, body ? body : &scratch, kSectionRead, key, mode, 1);
      RWPlainSection(container, extra ? extra : &scratch, kSectionRead, 2);
    } else if (body) {
      UnpackStream(container, *body, mode, key);
    }
  }
  Rewind(header);
  Rewind(body);
  Rewind(extra);
}

void LoadWholePackedFile(Stream& target, const std::filesystem::path& file, CompressionMode mode,
                         const PackKey& key) {
  LoadPackedFile(nullptr, &target, nullptr, key, mode, file);
}

void LoadWholePackedFileNoKey(Stream& target, const std::filesystem::path& file, CompressionMode mode) {
  LoadWholePackedFile(target, file, mode, PackKey{});
}

bool LoadMemDataFromPacked(MemTable& table, const std::filesystem::path& file) {
  if (!FileExists(file)) return false;
  MemoryStream packed(ReadWholeFile(file));
  MemoryStream data;
  UnpackStream(packed, data, CompressionMode::Normal);
  data.Seek(0);
  CreateFieldsFromStream(table, data);
  data.Seek(0);
  LoadMemTableFromStream(table, data);
  return true;
}

std::string SavePackedFile(Stream* header, Stream* body, Stream* extra, const PackKey& key,
                           CompressionMode mode, const std::filesystem::path& file) {
  MemoryStream container;
  RWPlainSection(container, header, kSectionWrite, 0);
  RWPackedSection(container, body, kSectionWrite, key, mode, 1);
  RWPlainSection(container, extra, kSectionWrite, 2);
  return WriteWholeFile(file, container.Data());
}

std::string SaveWholePackedFile(Stream& source, const std::filesystem::path& file, CompressionMode mode,
                                const PackKey& key) {
  source.Seek(0);
  MemoryStream packed;
  if (!PackStream(source, packed, mode, key)) return "Cannot pack the data of \"" + file.string() + "\".";
  return WriteWholeFile(file, packed.Data());
}

std::string SaveMemDataToPacked(const MemTable& table, const std::filesystem::path& file) {
  MemoryStream data;
  SaveMemTableToStream(table, data);
  return SaveWholePackedFile(data, file, CompressionMode::Normal);
}

}  // namespace zqt
