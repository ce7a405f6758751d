// A blob field moved to a file and back through the codec of the packed
// formats: the field holds the packed bytes, the file the plain ones. The
// rates update writes a downloaded rates build to disk this way.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "common/packed/RunCodec.h"

namespace zqt {

class MemField;

enum class BlobDirection {
  ToFile,    // the field's bytes unpacked into the file
  FromFile,  // the file's bytes packed into the field
};

// A file that could not be read or written, or bytes the codec could not
// unpack or pack. The text is the one to show the user.
class BlobFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ToFile: the field's bytes are unpacked with the mode and key and replace
// the file (atomically; a read-only file stays read-only). An empty field
// gives an empty file.
// FromFile: when the file exists, its bytes are packed with the mode and key
// and written to the field, which the caller has in edit or insert state; a
// missing file changes nothing.
// Raises BlobFileError for a failure of the file or the codec (and
// MemTableError when the field cannot be written).
void BlobFile(const std::filesystem::path& file, MemField& field, CompressionMode mode,
              BlobDirection direction, const PackKey& key = {});

}  // namespace zqt
