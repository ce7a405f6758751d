// The packed file: either one packed stream filling the whole file (the
// whole-file form, e.g. links.memz with mode 1 and no passphrase) or three
// sections (the three-section form of the system and rates-data files):
// section 0 plain (the file's identifying header record), section 1 packed
// with the file's mode and passphrase (the body, itself a section stream),
// section 2 plain (an extra block). The reader takes the three sections in
// that order without looking at their ids. A packed file is loaded whole into
// memory before any section is read. Writers replace the file atomically.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/packed/RunCodec.h"
#include "common/streams/Stream.h"

namespace zqt {

class MemTable;

// An existing packed file that could not be read (the text names the file).
class PackedFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// When the file exists: with a header or an extra stream given, reads the
// three-section form (header plain, body unpacked, extra plain); with
// neither, unpacks the whole file into the body. Every stream given ends
// positioned at 0; a missing file leaves them as they were, at 0. Damaged
// content gives empty or partial streams; an unreadable file throws
// PackedFileError.
void LoadPackedFile(Stream* header, Stream* body, Stream* extra, const PackKey& key, CompressionMode mode,
                    const std::filesystem::path& file);
// Unpacks the whole file into the target (positioned at 0 afterwards).
void LoadWholePackedFile(Stream& target, const std::filesystem::path& file, CompressionMode mode,
                         const PackKey& key);
void LoadWholePackedFileNoKey(Stream& target, const std::filesystem::path& file, CompressionMode mode);
// When the file exists: unpacks it (mode 1, no passphrase), creates the
// fields the stream declares and the table lacks, loads the rows and returns
// true; false when there is no such file. Passes on the table stream's
// MemTableError ("The data is incorrect") and throws PackedFileError for an
// unreadable file.
bool LoadMemDataFromPacked(MemTable& table, const std::filesystem::path& file);

// The writers: the three-section form (absent streams give empty sections;
// ids 0, 1, 2), the whole-file form, and a table in the whole-file form
// (mode 1, no passphrase). Each returns an error text, empty when all is well.
std::string SavePackedFile(Stream* header, Stream* body, Stream* extra, const PackKey& key,
                           CompressionMode mode, const std::filesystem::path& file);
std::string SaveWholePackedFile(Stream& source, const std::filesystem::path& file, CompressionMode mode,
                                const PackKey& key = {});
std::string SaveMemDataToPacked(const MemTable& table, const std::filesystem::path& file);

}  // namespace zqt
