// The rates-data reader: one per rates package (or list of packages). It opens
// a rates-data file (calc/ratesdata/RatesDataFile.h) with the rates-data passphrase,
// keeps its sysh record (version stamp and build), its "HH" record and its
// series ("Dat") and rates ("Rat") tables, and tells whether a series belongs
// to its packages. A file that cannot be read (damaged, or enciphered with
// another passphrase) is reported through hasError()/errorString() and never
// throws: the rates update treats such a copy as absent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ratesdata/RatesDataFile.h"
#include "common/packed/RunCodec.h"

namespace zqt {

class TdmZQU {
 public:
  // `codes`: the package codes, upper-cased and trimmed; `key`: the rates-data
  // passphrase and check value.
  TdmZQU(std::string_view codes, PackKey key);
  TdmZQU(const TdmZQU&) = delete;
  TdmZQU& operator=(const TdmZQU&) = delete;

  const std::string& PackageCodes() const { return codes_; }
  const std::vector<std::string>& CodeList() const { return codeList_; }

  // Empties the body, then reads the file when it exists. True when the file
  // exists (read or not: see hasError()).
  bool Open(const std::string& fileName);

  // The file last opened, and whether it was read whole.
  const std::string& FileName() const { return fileName_; }
  bool Exists() const { return exists_; }
  bool hasError() const { return !error_.empty(); }
  const std::string& errorString() const { return error_; }
  // The copy counts: it exists, was read whole, and both tables hold rows.
  bool HoldsRates() const;

  // Sysh offsets 48 and 312 of the last file opened (0 when none was read).
  double Version() const { return sysh_.version; }
  std::int32_t Build() const { return sysh_.build; }
  const RatesDataSysh& Sysh() const { return sysh_; }
  const std::array<std::uint8_t, kRatesSyshSize>& SyshBytes() const { return syshBytes_; }
  const std::array<std::uint8_t, kRatesHHSize>& HH() const { return body_.hh; }

  MemTable& Dat() { return body_.Dat; }
  MemTable& Rat() { return body_.Rat; }
  const MemTable& Dat() const { return body_.Dat; }
  const MemTable& Rat() const { return body_.Rat; }

  // True when one code of `codes` (upper-cased, split at ',' and ';') equals
  // one of the reader's codes.
  bool PackageMatches(std::string_view codes) const;

 private:
  std::string codes_;
  std::vector<std::string> codeList_;
  PackKey key_;
  std::string fileName_;
  bool exists_ = false;
  std::string error_;
  RatesDataSysh sysh_;
  std::array<std::uint8_t, kRatesSyshSize> syshBytes_{};
  RatesDataBody body_;
};

}  // namespace zqt
