#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RatesTestData.h"
#include "app/rates/TdmZQU.h"
#include "common/dates/Dates.h"
#include "common/table/FieldGetters.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// Runs the maker's tool; its exit code.
int RunTool(const std::string& arguments) {
  const std::string command =
      "\"" + test::MakeRatesDataTool().string() + "\" " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TdmZQU, ReadsTheFileTheToolMadeFromTheSample) {
  ASSERT_TRUE(fs::exists(test::MakeRatesDataTool())) << "build make_rates_data first";
  const fs::path folder = test::TestHome() / "made";
  fs::create_directories(folder);
  // The tool takes the passphrase and check value from a key file.
  const fs::path keys = test::TestHome() / "keys.ini";
  std::ofstream(keys) << "[Keys]\nRatesPassphrase=" << test::TestRatesKey().passphrase
                      << "\nCipherCheck=1CEB00DA\n";
  ASSERT_EQ(RunTool("\"" ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt\" \"" + folder.string() +
                    "\" --keys \"" + keys.string() + "\""),
            0);

  // The tool names the file as the reader looks for it.
  const fs::path file = folder / RatesDataFileName("US;au");
  ASSERT_TRUE(fs::exists(file));
  TdmZQU reader("au", test::TestRatesKey());
  ASSERT_TRUE(reader.Open(file.string()));
  EXPECT_FALSE(reader.hasError()) << reader.errorString();
  EXPECT_TRUE(reader.HoldsRates());
  EXPECT_EQ(reader.Build(), 101);
  EXPECT_DOUBLE_EQ(reader.Version(), SafeEncodeDate(2026, 6, 30) + 0.375);
  EXPECT_EQ(reader.Sysh().packages, "AU,US");
  EXPECT_EQ(reader.Dat().RecordCount(), 7);
  EXPECT_EQ(reader.Rat().RecordCount(), 13);
  reader.Dat().First();
  EXPECT_EQ(GetFieldStr(&reader.Dat(), "Menu"), "AU Cash Rate (sample)");
}

TEST(TdmZQU, ToolRefusesAWrongSourceAndAMissingKey) {
  ASSERT_TRUE(fs::exists(test::MakeRatesDataTool())) << "build make_rates_data first";
  const fs::path source = test::TestHome() / "bad.txt";
  std::ofstream(source) << "[series]\nUkey | Colour\n";
  const fs::path out = test::TestHome() / "out.dat";
  EXPECT_EQ(RunTool("\"" + source.string() + "\" \"" + out.string() + "\" --passphrase p"), 1);
  EXPECT_EQ(RunTool("\"" ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt\" \"" + out.string() +
                    "\" --keys \"" + (test::TestHome() / "none.ini").string() + "\""),
            1);
  EXPECT_FALSE(fs::exists(out));
  // The build's form: without a key nothing is written, and that is no failure.
  EXPECT_EQ(RunTool("\"" ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt\" \"" + out.string() +
                    "\" --keys \"" + (test::TestHome() / "none.ini").string() + "\" --skip-without-keys"),
            0);
  EXPECT_FALSE(fs::exists(out));
}

TEST(TdmZQU, WrongPassphraseOrDamageCountsAsNoCopy) {
  const fs::path file = test::TestHome() / "K7QAU.dat";
  test::WriteSmallRates(file, 45000.5, 3, test::TestRatesKey());

  PackKey other = test::TestRatesKey();
  other.passphrase = "another";
  TdmZQU stranger("AU", other);
  EXPECT_TRUE(stranger.Open(file.string()));
  EXPECT_TRUE(stranger.hasError());
  EXPECT_FALSE(stranger.HoldsRates());
  EXPECT_EQ(stranger.Version(), 0) << "an unread copy has no version";

  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  ASSERT_TRUE(WriteFileAtomic(file, bytes.substr(0, bytes.size() / 2)));
  TdmZQU reader("AU", test::TestRatesKey());
  EXPECT_TRUE(reader.Open(file.string()));
  EXPECT_TRUE(reader.hasError());
  EXPECT_FALSE(reader.HoldsRates());
  EXPECT_EQ(reader.Version(), 0);
}

TEST(TdmZQU, OpeningAnotherFileForgetsTheLastOne) {
  const fs::path file = test::TestHome() / "K7QAU.dat";
  test::WriteSmallRates(file, 45000.5, 3, test::TestRatesKey());
  TdmZQU reader("AU", test::TestRatesKey());
  ASSERT_TRUE(reader.Open(file.string()));
  ASSERT_TRUE(reader.HoldsRates());
  EXPECT_FALSE(reader.Open((test::TestHome() / "missing.dat").string()));
  EXPECT_FALSE(reader.HoldsRates());
  EXPECT_FALSE(reader.hasError());
  EXPECT_EQ(reader.Version(), 0);
  EXPECT_EQ(reader.Build(), 0);
  EXPECT_EQ(reader.Dat().RecordCount(), 0);
}

struct MatchCase {
  const char* name;
  const char* readerCodes;
  const char* seriesCodes;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  test::PrintFields(os, c.readerCodes, c.seriesCodes, c.matches);
}

class PackageMatchesTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PackageMatchesTest, OneCommonCodeIsEnough) {
  const TdmZQU reader(GetParam().readerCodes, test::TestRatesKey());
  EXPECT_EQ(reader.PackageMatches(GetParam().seriesCodes), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Codes, PackageMatchesTest,
                         ::testing::Values(MatchCase{"same code", "AU", "AU", true},
                                           MatchCase{"case ignored", " au ", "Au", true},
                                           MatchCase{"one of a list", "AU", "US;au", true},
                                           MatchCase{"reader of two codes", "AU,US", "US", true},
                                           MatchCase{"other code", "AU", "US", false},
                                           MatchCase{"no part matches", "AU", "AUS", false},
                                           MatchCase{"empty series codes", "AU", "", false}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
