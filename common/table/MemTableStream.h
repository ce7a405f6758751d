// The memory-table stream: how a table saves itself to bytes and loads itself
// back. It is the payload of the table sections of the system and rates-data
// files, the content of the links, tips and word tables, so its layout is
// fixed to the byte: "Ver", the version 1.8 as a 64-bit float, the count of
// field descriptors (size, kind code, name), then the records until the end
// of the stream, one value per descriptor, all little-endian. Texts are held
// as Windows-1252 bytes in the stream and as UTF-8 in the table.
//
// A reader matches the stream to the table by field name without regard to
// case: stored fields the table lacks are skipped, table fields the stream
// lacks stay unset, and a stream that ends inside a record loses only that
// record. A descriptor name longer than 255 bytes is the one damage that is
// raised (MemTableDataError, "The data is incorrect"); the section reader
// catches it and keeps what was loaded.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/table/MemTable.h"

namespace zqt {

class Stream;

// The version a writer puts after "Ver".
inline constexpr double kMemTableStreamVersion = 1.8;
// Day 1 of the stream's day count is 0001-01-01; this is 1899-12-30 in it.
inline constexpr std::int32_t kStreamDayOfZeroDate = 693594;
// The stream's kind code of a field whose kind has none.
inline constexpr std::uint16_t kNoStreamKindCode = 0xFFFF;

// Raised for a stream the reader cannot make sense of: "The data is incorrect".
class MemTableDataError : public MemTableError {
 public:
  MemTableDataError();
};

// Writes every stored row of the table (hidden ones too, in storage order)
// with its data fields at the stream position. Nothing for a closed table.
void SaveMemTableToStream(const MemTable& table, Stream& target);
// SaveMemTableToStream into memory, then the bytes replace the file
// atomically. Nothing for a closed table; MemTableError when the file cannot
// be written.
void SaveMemTableToFile(const MemTable& table, const std::filesystem::path& file);

// Closes the table, opens it empty and loads the records that follow the
// stream position, numbered 1, 2, ... in stream order; the first row is then
// current. The stream ends at its end (or where a short read stopped).
// MemTableDataError for a descriptor name longer than 255 bytes: the table
// stays empty and open.
void LoadMemTableFromStream(MemTable& table, Stream& source);
// The file read whole, then LoadMemTableFromStream. MemTableError when the
// file cannot be read.
void LoadMemTableFromFile(MemTable& table, const std::filesystem::path& file);

// Closes the table and adds a field for each stored descriptor whose name the
// table lacks and whose kind code is 1-21 (a string is declared one character
// shorter than its stored size, a wide string as long as it). The stream is
// put back at the position it had, so that a load can follow.
// MemTableDataError as for loading; the fields read before it stay added.
void CreateFieldsFromStream(MemTable& table, Stream& source);

// The stream's kind code of a field kind (kNoStreamKindCode for none) and the
// data size a descriptor gives for a field.
std::uint16_t StreamKindCode(FieldKind kind);
std::int32_t StreamDataSize(const MemFieldDef& def);

}  // namespace zqt
