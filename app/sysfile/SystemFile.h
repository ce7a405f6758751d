// The system file `<DatzCode>.datz` (this program's is ZQT.datz): the shared
// data of the product family, a packed file of the three-section kind. Section
// 0 is the plain 4096-byte "sysh" header (system name, format version 3, when
// written, build, and the update information of the published products);
// section 1 the body, deflated (mode 1) and enciphered with the system-file
// passphrase; section 2 is plain and empty. The body is a section stream of
// sections 1 to 50, every id present in order: the H record (1), the Path
// record (2) and the system tables (3-31, see SystemTables.h), the rest
// reserved and empty. The maker's tool writes the file with WriteSystemFile and
// the program reads it with ReadSystemFile, so the layout cannot drift apart.
//
// The file comes from outside the program: every length and count is checked
// against what remains, the body's unpacked size is capped, and a file that is
// damaged or enciphered with another passphrase is reported as not loaded,
// never as read. It is read only by an absolute path (the program's folder or
// the download folder), never from the working folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sysfile/SystemTables.h"
#include "common/packed/RunCodec.h"
#include "common/streams/Stream.h"

namespace zqt {

class KeyFile;

inline constexpr std::size_t kSysFileHeaderSize = 4096;
inline constexpr std::size_t kSysHRecordSize = 4096;
inline constexpr std::size_t kSysPathRecordSize = 16384;
inline constexpr std::int32_t kSysFileFormatVersion = 3;
// The body's section ids run from 1 to this, every one present.
inline constexpr std::int32_t kSysBodyLastSection = 50;
inline constexpr std::int32_t kSysHSection = 1;
inline constexpr std::int32_t kSysPathSection = 2;
inline constexpr std::int32_t kSysSpareSection = 5;  // loaded into Bld before section 25
// The update information's text at offset 1024 of the header: at most this
// many characters, then a zero.
inline constexpr std::size_t kSysUpdateInfoMax = 3071;

// Load options (the option set of the section reader and writer).
inline constexpr std::uint16_t kSysLoadFil = 0x04;         // read section 24 (Fil)
inline constexpr std::uint16_t kSysLoadOneProduct = 0x08;  // write one product's copy
inline constexpr std::uint16_t kSysLoadNotices = 0x10;     // read sections 26 and 27 (and 13)
inline constexpr std::uint16_t kSysLoadCpi = 0x20;         // read section 13 (cpi)
// The program's global options: every optional section is read.
inline constexpr std::uint16_t kSysGlobalLoadOptions = 0x37;

// The key of the system file's body: SystemPassphrase and CipherCheck of the
// key file. None when either is missing (or the check is no hexadecimal
// number); `missing` then names the key.
std::optional<PackKey> SystemFileKey(const KeyFile& keys, std::string* missing = nullptr);

// The body's label of a section ("H", "Path", "Prd", "Spare", "32").
std::string SystemSectionLabel(std::int32_t id);

// NormKey and NormAppCode: the text trimmed and upper-cased, applied to app
// codes, shortcut tokens and package codes before any comparison.
std::string NormKey(std::string_view text);
std::string NormAppCode(std::string_view text);

// The "sysh" header, decoded. Texts are UTF-8 here and Windows-1252 in the record.
struct SysFileHeader {
  std::string systemName;                        // offset 0, short string of at most 40 characters
  std::int32_t version = kSysFileFormatVersion;  // offset 44
  double written = 0;                            // offset 48: date-time stamp
  std::int32_t build = 0;                        // offset 56: the H record's build
  std::string updateInfo;                        // offset 1024: cut to 3071 characters, zero-terminated
};

std::array<std::uint8_t, kSysFileHeaderSize> EncodeSysFileHeader(const SysFileHeader& header);
// A shorter block reads as if zero-filled; an update text without its zero
// ends at the block's end.
SysFileHeader DecodeSysFileHeader(const std::uint8_t* bytes, std::size_t size);

// What this program reads of the H record (the rest is carried along).
struct SysHRecord {
  std::string guid;           // offset 1: the GUID of this edition of the system data
  std::int32_t build = 0;     // offset 1052
  std::string webFolder;      // offset 1379: where the system file and update INI are fetched
  std::string updateIniName;  // offset 1637: the update-information INI in that folder
};
// And of the Path record: the folders of the merge tokens <LUF> and <RUF>.
struct SysPathRecord {
  std::string luf;  // offset 512
  std::string ruf;  // offset 768
};

// The fields are written over the record's bytes; the others stay as they are.
void PutSysHRecord(std::array<std::uint8_t, kSysHRecordSize>& record, const SysHRecord& fields);
SysHRecord GetSysHRecord(const std::array<std::uint8_t, kSysHRecordSize>& record);
void PutSysPathRecord(std::array<std::uint8_t, kSysPathRecordSize>& record, const SysPathRecord& fields);
SysPathRecord GetSysPathRecord(const std::array<std::uint8_t, kSysPathRecordSize>& record);

// The body: the two fixed records and the tables.
struct SystemFileBody {
  SystemFileBody() = default;
  SystemFileBody(const SystemFileBody&) = delete;
  SystemFileBody& operator=(const SystemFileBody&) = delete;
  // Empties every table and zeroes both records.
  void Clear();

  std::array<std::uint8_t, kSysHRecordSize> h{};
  std::array<std::uint8_t, kSysPathRecordSize> path{};
  SystemTableSet tables;
};

// The options of a writer. With kSysLoadOneProduct the copy keeps only the
// rows of the target product (appCodes: its app codes, items separated by ','
// or ';'; productKeys: the UKey values of its product rows, taken from the
// Prd rows of those app codes when left empty).
struct SystemWriteOptions {
  std::uint16_t options = 0;
  std::string appCodes;
  std::string productKeys;
};

// Merge-field expansion and click links used in the update information; the
// system tables' behaviour supplies them. Left empty, texts stay as they are
// and links are empty.
struct SysUpdateInfoServices {
  std::function<std::string(std::string_view)> expand;
  std::function<std::string(std::int64_t)> clickLink;
};

// The update information: one block per published Prd row (or, with
// `onlyAppCodes` not empty, per row of those app codes), each block "\r\n"
// followed by its lines joined with "\r\n" and a final "\r\n".
std::string SysUpdateInformation(const MemTable& prd, const SysUpdateInfoServices& services,
                                 std::string_view onlyAppCodes = {});

// Reads body sections 1 to 50 from the stream position into `body` (which the
// caller has emptied): the records, then each table by field name (Dat field
// by field with conversion, Prl taking its stream's fields), the optional
// sections under their option bits, every other section consumed unread. An
// empty section changes nothing. Returns an empty text when all 50 sections
// were read whole; otherwise why not, and the tables read before the damage
// keep their rows.
std::string ReadSystemBody(Stream& stream, SystemFileBody& body,
                           std::uint16_t options = kSysGlobalLoadOptions);
// Writes sections 1 to 50 at the stream position (one product's copy under
// kSysLoadOneProduct).
void WriteSystemBody(Stream& stream, const SystemFileBody& body, const SystemWriteOptions& options = {});

// What reading a system file gave.
struct SystemFileReadResult {
  bool exists = false;  // the file was there
  bool loaded = false;  // the file was read whole
  std::string error;    // empty when loaded; else why not (names the file)
  std::array<std::uint8_t, kSysFileHeaderSize> rawHeader{};  // section 0 as read (zero when unread)
  SysFileHeader header;
};

// The most bytes of a system file, and of its unpacked body, that are read.
inline constexpr std::size_t kSysFileMaxBytes = std::size_t{64} << 20;

// Reads the file into `body` (emptied first). A relative path is not read (a
// system file is never taken from the working folder). A missing file gives
// exists = false; a file that cannot be read, lacks a section, does not unpack
// with `key` (damaged, or another passphrase) or has a damaged body is not
// loaded: a body that did not unpack leaves every table empty, a damaged one
// keeps the tables read before the damage. Never throws.
SystemFileReadResult ReadSystemFile(const std::filesystem::path& file, const PackKey& key,
                                    SystemFileBody& body, std::uint16_t options = kSysGlobalLoadOptions);
// The same over the file's bytes (the fuzz target and tests of damage).
SystemFileReadResult ReadSystemFileBytes(std::string bytes, const PackKey& key, SystemFileBody& body,
                                         std::uint16_t options = kSysGlobalLoadOptions,
                                         std::string_view name = "(memory)");

// True when the file exists; its "sysh" section (at most 4096 bytes) is then
// copied into `buffer` (the rest zero). Relative paths are not read.
bool ReadSysHeader(const std::filesystem::path& file, std::array<std::uint8_t, kSysFileHeaderSize>& buffer);

// The file's bytes: the header (version, build, update information as given),
// the body packed with mode 1 and `key`, an empty third section.
std::string SystemFileBytes(const PackKey& key, const SysFileHeader& header, const SystemFileBody& body,
                            const SystemWriteOptions& options = {});
// SystemFileBytes written through a temporary file and a rename. An error
// text, empty when written.
std::string WriteSystemFile(const std::filesystem::path& file, const PackKey& key,
                            const SysFileHeader& header, const SystemFileBody& body,
                            const SystemWriteOptions& options = {});

// The system file to read among the shipped one (initial) and a downloaded
// one: when both exist, the later modification time wins (the initial on a
// tie); when one exists, that one; else the program folder's file when it
// exists; else empty. Only absolute paths are considered, so an empty folder
// part never makes a bare name look in the working folder.
std::filesystem::path ChooseSystemFile(const std::filesystem::path& initial,
                                       const std::filesystem::path& downloaded,
                                       const std::filesystem::path& programFolderFile);

}  // namespace zqt
