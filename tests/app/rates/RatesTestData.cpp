#include "RatesTestData.h"

#include <gtest/gtest.h>

#include "app/rates/RatesLog.h"
#include "calc/ratesdata/RatesDataFile.h"
#include "calc/ratesdata/RatesDataSource.h"
#include "support/TestEnv.h"

namespace zqt::test {

PackKey TestRatesKey() {
  PackKey key;
  key.passphrase = "rates-test-passphrase";
  key.check = 0x1CEB00DA;
  return key;
}

RatesFolders MakeRatesFolders(std::string_view name) {
  const std::filesystem::path root = TestHome() / std::string(name);
  RatesFolders folders;
  folders.programFolder = (root / "bin").string();
  folders.shippedRatesFolder = (root / "Rates").string();
  folders.libraryFolder = (root / "data/Lib").string();
  folders.dataFolder = (root / "data/K7Q").string();
  folders.logFolder = (root / "data").string();
  folders.tempFolder = (root / "tmp").string();
  for (const std::string* f : {&folders.programFolder, &folders.shippedRatesFolder, &folders.libraryFolder,
                               &folders.dataFolder, &folders.logFolder, &folders.tempFolder}) {
    std::filesystem::create_directories(*f);
  }
  return folders;
}

std::string SmallSource(double version, int build) {
  return "[file]\nname = Small\nversion = " + LogFloatText(version) + "\nbuild = " + std::to_string(build) +
         "\npackages = AU\n"
         "[series]\n"
         "Ukey | Pac | DataType | SameAs | Pub | Adj | Default Rate | Short Hint | Ident | Menu | Country | "
         "Province | Prefix | fname\n"
         "1 | AU | 0 | 0 | 1 | 0 | 5 | Cash | 1 | Cash Rate | Australia | Federal | Fed | Cash\n"
         "2 | AU | 0 | 1 | 1 | 2 | 9 | Court | 2 | Court Rate | Australia | NSW | NSW | Court\n"
         "3 | AU | 0 | 0 | 1 | 0 | 8 | Penalty | 3 | Penalty Rate | Australia | VIC | Vic | Penalty\n"
         "[rates]\n"
         "Master | DFrom | Percent | Comment\n"
         "1 | 2024-01-01 | 4.35 | Up\n"
         "1 | 2025-02-19 | 4.10 | Down\n"
         "3 | 2024-07-01 | 10 | Flat\n";
}

void WriteRatesSource(const std::filesystem::path& file, std::string_view source, const PackKey& key) {
  RatesDataSysh sysh;
  RatesDataBody body;
  ASSERT_EQ(ParseRatesDataSource(source, sysh, body), "");
  std::filesystem::create_directories(file.parent_path());
  ASSERT_EQ(WriteRatesDataFile(file, key, sysh, body), "");
}

void WriteSmallRates(const std::filesystem::path& file, double version, int build, const PackKey& key) {
  WriteRatesSource(file, SmallSource(version, build), key);
}

std::filesystem::path MakeRatesDataTool() {
  // The tools are built beside the program tree's root.
  return std::filesystem::path(ZQT_ROOT_DIR).parent_path() / "make_rates_data";
}

}  // namespace zqt::test
