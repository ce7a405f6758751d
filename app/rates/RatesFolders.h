// The folders and key the rates update and the rate series export work with.
// The application's globals own these places; the start-up fills this record
// from them (ProgramRatesFolders) and tests fill it with temporary folders, so
// the rates code never reaches up for a global of its own.
#pragma once

#include <string>

#include "common/packed/RunCodec.h"

namespace zqt {

class KeyFile;

struct RatesFolders {
  std::string programFolder;       // the program's folder: the shipped copy of the rates data
  std::string shippedRatesFolder;  // "Rates" beside the program folder: shipped rate files
  std::string libraryFolder;       // the interest-rate library, where the export writes
  std::string dataFolder;          // where downloaded rates data is kept
  std::string logFolder;           // the rates logs: the program's data folder
  std::string tempFolder;          // the private temporary folder: fetched copies, unpublished series
};

// The program's own places: the program folder, AppFolderFile("Rates"), the
// rates library, the rates-data folder, the program's data folder and the
// private temporary folder.
RatesFolders ProgramRatesFolders();

// The rates-data passphrase and the cipher's check value from a key file.
// `missing` receives the message to show when the passphrase is not configured.
PackKey RatesDataKey(const KeyFile& keys, std::string* missing = nullptr);

}  // namespace zqt
