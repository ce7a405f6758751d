// The program's rates folders and the rates-data key.
#include "app/rates/RatesFolders.h"

#include "common/files/Paths.h"
#include "common/system/KeyFile.h"
#include "platform/Folders.h"

namespace zqt {

RatesFolders ProgramRatesFolders() {
  RatesFolders folders;
  folders.programFolder = GetExeFolder();
  folders.shippedRatesFolder = AppFolderFile("Rates");
  folders.libraryFolder = GetRatesLibFolder();
  folders.dataFolder = GetRatesDataFolder();
  folders.logFolder = GetProductDataFolder();
  folders.tempFolder = PrivateTempFolder();
  return folders;
}

PackKey RatesDataKey(const KeyFile& keys, std::string* missing) {
  PackKey key;
  key.passphrase = keys.Value(keys::kRatesPassphrase);
  key.check = keys.CipherCheck().value_or(0);
  if (missing) {
    missing->clear();
    if (key.passphrase.empty())
      *missing = keys.NotConfiguredMessage("The rates data", keys::kRatesPassphrase);
  }
  return key;
}

}  // namespace zqt
