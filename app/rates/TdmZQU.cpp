// The rates-data reader.
#include "app/rates/TdmZQU.h"

#include <algorithm>

#include "common/text/Strings.h"

namespace zqt {

TdmZQU::TdmZQU(std::string_view codes, PackKey key)
    : codes_(Trim(AnsiUpperCase(codes))), codeList_(SplitPackageCodes(codes_)), key_(std::move(key)) {}

bool TdmZQU::Open(const std::string& fileName) {
  fileName_ = fileName;
  sysh_ = RatesDataSysh{};
  syshBytes_.fill(0);
  const RatesDataReadResult read = ReadRatesDataFile(fileName, key_, body_);
  exists_ = read.exists;
  error_ = read.error;
  if (exists_) {
    // A record that did not read whole stands for no version at all, so a
    // damaged copy never looks newer than a good one.
    syshBytes_ = read.sysh;
    if (error_.empty()) sysh_ = DecodeRatesSysh(syshBytes_.data(), syshBytes_.size());
  }
  return exists_;
}

bool TdmZQU::HoldsRates() const {
  return exists_ && error_.empty() && body_.Dat.Active() && body_.Rat.Active() &&
         body_.Dat.RecordCount() > 0 && body_.Rat.RecordCount() > 0;
}

bool TdmZQU::PackageMatches(std::string_view codes) const {
  for (const std::string& code : SplitPackageCodes(codes)) {
    if (std::find(codeList_.begin(), codeList_.end(), code) != codeList_.end()) return true;
  }
  return false;
}

}  // namespace zqt
