#include <gtest/gtest.h>

#include <string>

#include "app/rates/RatesFolders.h"
#include "common/files/Paths.h"
#include "common/system/KeyFile.h"
#include "platform/Folders.h"

namespace zqt {
namespace {

TEST(ProgramRatesFolders, AreTheProgramsOwnPlaces) {
  const RatesFolders folders = ProgramRatesFolders();
  EXPECT_EQ(folders.programFolder, GetExeFolder());
  EXPECT_EQ(folders.shippedRatesFolder, AppFolderFile("Rates"));
  EXPECT_EQ(folders.libraryFolder, GetRatesLibFolder());
  EXPECT_EQ(folders.dataFolder, GetRatesDataFolder());
  EXPECT_EQ(folders.logFolder, GetProductDataFolder());
  EXPECT_EQ(folders.tempFolder, PrivateTempFolder());
}

TEST(RatesDataKey, TakesThePassphraseAndCheckValueOfTheKeyFile) {
  KeyFile keys;
  keys.Set(keys::kRatesPassphrase, "rates secret");
  keys.Set(keys::kCipherCheck, "0x1CEB00DA");
  std::string missing = "stale";
  const PackKey key = RatesDataKey(keys, &missing);
  EXPECT_EQ(key.passphrase, "rates secret");
  EXPECT_EQ(key.check, 0x1CEB00DAu);
  EXPECT_EQ(missing, "");
}

TEST(RatesDataKey, MissingPassphraseIsNamed) {
  KeyFile keys;
  std::string missing;
  const PackKey key = RatesDataKey(keys, &missing);
  EXPECT_TRUE(key.Empty());
  EXPECT_EQ(key.check, 0u);
  EXPECT_NE(missing.find("RatesPassphrase"), std::string::npos) << missing;
}

}  // namespace
}  // namespace zqt
