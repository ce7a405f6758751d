#include "common/table/BlobFile.h"

#include <string>
#include <system_error>

#include "common/table/MemTable.h"
#include "platform/AtomicFile.h"

namespace zqt {

namespace {

void ToFile(const std::filesystem::path& file, const MemField& field, CompressionMode mode,
            const PackKey& key) {
  const MemBlob blob = field.AsBlob();
  std::string plain;
  if (!blob.empty() && !UnpackBytes(std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()),
                                    plain, mode, key))
    throw BlobFileError("The data of field '" + field.FieldName() + "' could not be unpacked");
  // The replacement keeps the file's permission bits, so a read-only file is
  // written and stays read-only.
  AtomicError error;
  if (!WriteFileAtomic(file, plain, &error)) throw BlobFileError(error.message);
}

void FromFile(const std::filesystem::path& file, MemField& field, CompressionMode mode, const PackKey& key) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string plain;
  if (!ReadFileBytes(file, plain)) throw BlobFileError("Cannot open file \"" + file.string() + "\"");
  std::string packed;
  if (!PackBytes(plain, packed, mode, key))
    throw BlobFileError("The file \"" + file.string() + "\" could not be packed");
  field.SetAsBlob(MemBlob(packed.begin(), packed.end()));
}

}  // namespace

void BlobFile(const std::filesystem::path& file, MemField& field, CompressionMode mode,
              BlobDirection direction, const PackKey& key) {
  if (direction == BlobDirection::ToFile) {
    ToFile(file, field, mode, key);
  } else {
    FromFile(file, field, mode, key);
  }
}

}  // namespace zqt
