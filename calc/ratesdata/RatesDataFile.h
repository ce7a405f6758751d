// The rates-data file `K7Q<codes>.dat`: the published interest rates of one or
// more rates packages ("AU", "US"), from which the rates update exports one
// interest-rate file per series. It is a packed file of the three-section kind
// whose third section is absent: section 0 is the plain 4096-byte "sysh" record
// (version stamp, build number, package codes), section 1 the body, deflated
// (mode 1) and enciphered with the rates-data passphrase, itself a section
// stream of the 4096-byte "HH" record, the series table "Dat" and the rates
// table "Rat" (memory-table streams), and optional sections 4 to 15 that a
// reader passes over. The maker's tool and the program's reader both use this
// file pair, so the file name and the layout cannot drift apart between them.
// The format lives here, below the application shell, so that the build-time
// tool in tools/ can write it with the logic libraries alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/packed/RunCodec.h"
#include "common/table/MemTable.h"

namespace zqt {

inline constexpr std::size_t kRatesSyshSize = 4096;
inline constexpr std::size_t kRatesHHSize = 4096;

// Ids of the file's sections and of the body's sections.
inline constexpr std::int32_t kRatesSyshSection = 0;
inline constexpr std::int32_t kRatesBodySection = 1;
inline constexpr std::int32_t kRatesHHSection = 1;
inline constexpr std::int32_t kRatesDatSection = 2;
inline constexpr std::int32_t kRatesRatSection = 3;
inline constexpr std::int32_t kRatesLastExtraSection = 15;

// The package codes of a text: upper-cased, split at ',' and ';', trimmed,
// empty items dropped, in the order given.
std::vector<std::string> SplitPackageCodes(std::string_view codes);

// "K7Q" + the codes sorted and joined without separator + ".dat": "au" gives
// "K7QAU.dat", "us;AU" gives "K7QAUUS.dat". The one name of the file for its
// writer and its readers.
std::string RatesDataFileName(std::string_view codes);

// The "sysh" record, decoded. Texts are UTF-8 here and Windows-1252 in the
// record, cut to their fields (40 and 255 characters).
struct RatesDataSysh {
  std::string dataSetName;         // offset 0, String[40]; the reader ignores it
  std::int32_t dataSetNumber = 0;  // offset 44; the reader ignores it
  double version = 0;              // offset 48: date-time stamp, the higher the newer
  std::string packages;            // offset 56, String[255], upper case
  std::int32_t build = 0;          // offset 312
};

std::array<std::uint8_t, kRatesSyshSize> EncodeRatesSysh(const RatesDataSysh& sysh);
// Reads the record from `size` bytes; a shorter block reads as if zero-filled.
RatesDataSysh DecodeRatesSysh(const std::uint8_t* bytes, std::size_t size);

// The fields the program reads from the two tables, with the kinds and sizes
// the maker's tool writes them with. Readers take a file's own fields from its
// streams; these only give new tables their shape.
std::vector<MemFieldDef> RatesDatFieldDefs();
std::vector<MemFieldDef> RatesRatFieldDefs();

// The body of a rates-data file: the "HH" record, carried along unread, and
// the series and rates tables.
struct RatesDataBody {
  RatesDataBody();
  // Empties both tables (and their fields), zeroes the "HH" record.
  void Clear();
  // Gives both tables the fields of RatesDatFieldDefs / RatesRatFieldDefs, open and empty.
  void ShapeTables();

  std::array<std::uint8_t, kRatesHHSize> hh{};
  MemTable Dat{"Dat"};
  MemTable Rat{"Rat"};
};

// What reading a file gave.
struct RatesDataReadResult {
  bool exists = false;  // the file was there
  std::string error;    // empty when the file was read whole; else why not (names the file)
  std::array<std::uint8_t, kRatesSyshSize> sysh{};  // the raw record (zero when unread)
};

// Reads the file into `body` (emptied first). A missing file gives exists =
// false and no error; a file that cannot be read, whose sysh record or body is
// missing, whose body does not unpack with `key` (damaged, or another
// passphrase) or whose tables are damaged gives an error text, and `body`
// holds what could be read (nothing for a body that did not unpack). Never throws.
RatesDataReadResult ReadRatesDataFile(const std::filesystem::path& file, const PackKey& key,
                                      RatesDataBody& body);

// Writes the file (sysh plain, the body packed with mode 1 and `key`)
// through a temporary file and a rename. An error text, empty when written.
std::string WriteRatesDataFile(const std::filesystem::path& file, const PackKey& key,
                               const RatesDataSysh& sysh, const RatesDataBody& body);

}  // namespace zqt
