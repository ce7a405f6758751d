#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RatesTestData.h"
#include "app/rates/TK7QWriter.h"
#include "app/rates/TZopalXApp.h"
#include "common/dates/Dates.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// The written file, read whole; fails the test when it is no valid rate file.
TIntFileImage ReadRates(const fs::path& file) {
  EXPECT_EQ(CheckRateFile(file.string()), "");
  TIntFileImagePtr image = LoadRateFile(file.string(), "");
  if (!image) return {};
  return *image;
}

std::vector<double> Days(const TIntFileImage& image) {
  std::vector<double> days;
  for (const InterestTier& tier : image.tiers) days.push_back(tier.DFrom);
  return days;
}

std::vector<double> Rates(const TIntFileImage& image) {
  std::vector<double> rates;
  for (const InterestTier& tier : image.tiers) rates.push_back(tier.Rate);
  return rates;
}

class TK7QWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = test::MakeRatesFolders();
    dataFile_ = fs::path(folders_.programFolder) / "K7QAUUS.dat";
    std::string sample;
    ASSERT_TRUE(ReadFileBytes(ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt", sample));
    test::WriteRatesSource(dataFile_, sample, test::TestRatesKey());
  }

  K7QWriterSetup Setup(const std::string& code, const fs::path& dataFile, std::uint8_t mode = 5) const {
    K7QWriterSetup setup;
    setup.packageCode = code;
    setup.dataFile = dataFile.string();
    setup.outputFolder = folders_.libraryFolder;
    setup.exportMode = mode;
    setup.programFolder = folders_.programFolder;
    setup.tempFolder = folders_.tempFolder;
    setup.key = test::TestRatesKey();
    return setup;
  }

  fs::path Lib(const std::string& relative) const { return fs::path(folders_.libraryFolder) / relative; }

  RatesFolders folders_;
  fs::path dataFile_;
};

TEST_F(TK7QWriterTest, ExportsThePackagesSeriesIntoTheJurisdictionTree) {
  TK7QWriter writer(Setup("AU", dataFile_));
  EXPECT_EQ(writer.Export(), 5);
  EXPECT_EQ(writer.Selected(), 5);
  EXPECT_TRUE(writer.Problems().empty());
  EXPECT_TRUE(fs::exists(Lib("Federal/FedCashRate.ci2")));
  EXPECT_TRUE(fs::exists(Lib("NSW/NSWCourtRate.ci2")));
  EXPECT_TRUE(fs::exists(Lib("VIC/VicPenalty.ci2")));
  EXPECT_TRUE(fs::exists(Lib("Shared/SharedRate.ci2"))) << "a series of both packages";
  EXPECT_FALSE(fs::exists(Lib("Federal/USPostJudgment.ci2"))) << "a series of another package";
  EXPECT_FALSE(fs::exists(Lib("Notes/Notes.ci2"))) << "not a rate series";
  EXPECT_FALSE(fs::exists(Lib("QLD/QldDraft.ci2")));
  EXPECT_TRUE(fs::exists(fs::path(folders_.tempFolder) / "QLD/QldDraft.ci2"))
      << "an unpublished series goes below the temporary folder, and counts";
  EXPECT_TRUE(fs::is_directory(Lib("Custom")));

  TK7QWriter us(Setup("US", dataFile_));
  EXPECT_EQ(us.Export(), 2);
  EXPECT_TRUE(fs::exists(Lib("Federal/USPostJudgment.ci2")));
}

TEST_F(TK7QWriterTest, SeriesOfItsOwnRatesGetsTheRowsHeader) {
  TK7QWriter writer(Setup("AU", dataFile_));
  writer.Export();
  const TIntFileImage cash = ReadRates(Lib("Federal/FedCashRate.ci2"));
  // Stored out of order in the rates table, written in ascending order.
  EXPECT_EQ(Days(cash), (std::vector<double>{SafeEncodeDate(2022, 5, 4), SafeEncodeDate(2023, 11, 8),
                                             SafeEncodeDate(2025, 2, 19), SafeEncodeDate(2025, 5, 21)}));
  EXPECT_EQ(Rates(cash), (std::vector<double>{0.35, 4.35, 4.10, 3.85}));
  EXPECT_EQ(cash.tiers[0].Comments, "Sample first rise");
  EXPECT_EQ(cash.header.defaultRate, 5);
  EXPECT_EQ(cash.header.ShortHint, "Sample cash rate");
  EXPECT_EQ(cash.header.Menu, "AU Cash Rate (sample)");
  EXPECT_EQ(cash.header.jurisdiction, -1);
  EXPECT_EQ(cash.header.exportMark, 1);
  EXPECT_EQ(cash.header.exportStamp, (std::array<std::uint8_t, 8>{2, 1, 3, 0, 7, 7, 7, 7}));

  const TIntFileImage penalty = ReadRates(Lib("VIC/VicPenalty.ci2"));
  // 5.5, 10 and 7 plus 0.25, bounded to 6 .. 9.
  EXPECT_EQ(Rates(penalty), (std::vector<double>{6, 9, 7.25}));
  EXPECT_TRUE(penalty.header.LockRvw);
  EXPECT_EQ(penalty.header.rateRule, 1);
}

TEST_F(TK7QWriterTest, SeriesTakingAnothersRatesGetsItsTiersAndHeader) {
  TK7QWriter writer(Setup("AU", dataFile_));
  writer.Export();
  const TIntFileImage court = ReadRates(Lib("NSW/NSWCourtRate.ci2"));
  EXPECT_EQ(Days(court).size(), 4u);
  const std::vector<double> rates = Rates(court);
  const std::vector<double> expected{2.35, 6.35, 6.1, 5.85};
  ASSERT_EQ(rates.size(), expected.size());
  for (std::size_t i = 0; i < rates.size(); ++i) EXPECT_DOUBLE_EQ(rates[i], expected[i]) << i;
  // The other series' header, with its own jurisdiction and menu name.
  EXPECT_EQ(court.header.defaultRate, 5);
  EXPECT_EQ(court.header.ShortHint, "Sample cash rate");
  EXPECT_EQ(court.header.jurisdiction, -2);
  EXPECT_EQ(court.header.Menu, "NSW Court Rate (sample)");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Lib("NSW/NSWCourtRate.ci2"), bytes));
  EXPECT_EQ(bytes[81], '\0') << "the file-name field of the copied header is empty";
}

TEST_F(TK7QWriterTest, ReferenceToAMissingSeriesUsesTheSeriesOwnRates) {
  const fs::path file = fs::path(folders_.programFolder) / "K7QAU.dat";
  test::WriteRatesSource(file,
                         "[series]\nUkey | Pac | SameAs | Pub | Default Rate | Ident | Province | fname\n"
                         "1 | AU | 99 | 1 | 3.5 | 12 | A | One\n"
                         "2 | AU | 0 | 1 | 4.5 | -12 | A | Two\n"
                         "[rates]\nMaster | DFrom | Percent\n1 | 2025-01-01 | 1.5\n",
                         test::TestRatesKey());
  TK7QWriter writer(Setup("AU", file));
  EXPECT_EQ(writer.Export(), 2);
  const TIntFileImage one = ReadRates(Lib("A/One.ci2"));
  EXPECT_EQ(Rates(one), (std::vector<double>{1.5}));
  EXPECT_EQ(one.header.defaultRate, 3.5);
  EXPECT_EQ(one.header.jurisdiction, -12);
  EXPECT_EQ(ReadRates(Lib("A/Two.ci2")).header.jurisdiction, -12);
}

TEST_F(TK7QWriterTest, SeriesLeavingTheLibraryIsSkippedAndReportedOthersWritten) {
  const fs::path file = fs::path(folders_.programFolder) / "K7QAU.dat";
  test::WriteRatesSource(file,
                         "[series]\nUkey | Pac | Pub | Menu | Country | Province | Prefix | fname\n"
                         "1 | AU | 1 | Climber | X | ../../outside | | Evil\n"
                         "2 | AU | 1 | Good | X | Fine | | Good\n"
                         "3 | AU | 1 | Dotted | X | Fine | .. | /passwd\n"
                         "4 | AU | 0 | Hidden | X | .. | | Hidden\n"
                         "[rates]\nMaster | DFrom | Percent\n2 | 2025-01-01 | 1\n",
                         test::TestRatesKey());
  TK7QWriter writer(Setup("AU", file));
  EXPECT_EQ(writer.Export(), 1);
  EXPECT_EQ(writer.Selected(), 4);
  EXPECT_TRUE(fs::exists(Lib("Fine/Good.ci2")));
  ASSERT_EQ(writer.Problems().size(), 3u);
  EXPECT_NE(writer.Problems()[0].find("Series 1 \"Climber\" was skipped"), std::string::npos)
      << writer.Problems()[0];
  EXPECT_NE(writer.Problems()[1].find("Series 3 \"Dotted\""), std::string::npos) << writer.Problems()[1];
  EXPECT_NE(writer.Problems()[2].find("Series 4 \"Hidden\""), std::string::npos) << writer.Problems()[2];
  // Nothing was written anywhere but the one file and the Custom folder.
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(test::TestHome()))
    if (entry.is_regular_file() && entry.path().extension() == ".ci2")
      written.push_back(entry.path().string());
  EXPECT_EQ(written, std::vector<std::string>{Lib("Fine/Good.ci2").string()});
}

TEST_F(TK7QWriterTest, FileThatCannotBeWrittenIsNotCountedAndTheOthersAre) {
  const ScopedAtomicFault fault([](AtomicStep step, const fs::path& target) {
    return step == AtomicStep::Replace && target.filename() == "VicPenalty.ci2";
  });
  TK7QWriter writer(Setup("AU", dataFile_));
  EXPECT_EQ(writer.Export(), 4);
  EXPECT_EQ(writer.Selected(), 5);
  ASSERT_EQ(writer.Problems().size(), 1u);
  EXPECT_NE(writer.Problems()[0].find("could not be written"), std::string::npos);
  EXPECT_TRUE(fs::exists(Lib("Federal/FedCashRate.ci2")));
  EXPECT_FALSE(fs::exists(Lib("VIC/VicPenalty.ci2")));
}

TEST_F(TK7QWriterTest, OtherModesAndMissingDataWriteNothing) {
  TK7QWriter mode7(Setup("AU", dataFile_, 7));
  EXPECT_EQ(mode7.Export(), 0);
  EXPECT_EQ(mode7.Extension(), "");
  EXPECT_FALSE(fs::exists(Lib("Federal")));

  TK7QWriter missing(Setup("AU", fs::path(folders_.programFolder) / "K7QNONE.dat"));
  EXPECT_EQ(missing.Export(), 0);
  EXPECT_TRUE(missing.Problems().empty());
}

TEST_F(TK7QWriterTest, HandedReaderIsUsedAndForgetsAFileReadBefore) {
  TdmZQU reader("AU", test::TestRatesKey());
  K7QWriterSetup setup = Setup("AU", dataFile_);
  setup.reader = &reader;
  {
    TK7QWriter writer(setup);
    EXPECT_EQ(writer.Export(), 5);
    writer.ReleaseReader();
  }
  EXPECT_EQ(reader.Dat().RecordCount(), 7) << "the writer does not free a reader handed in";

  setup.dataFile = (fs::path(folders_.programFolder) / "K7QGONE.dat").string();
  TK7QWriter writer(setup);
  EXPECT_EQ(writer.Export(), 0);
  EXPECT_EQ(writer.Selected(), 0);
}

TEST_F(TK7QWriterTest, DefaultDataFileIsTheOneTheReaderLooksFor) {
  // The writer is given a lower-case package code and no data file: it must
  // find the file under the name every reader uses.
  const fs::path file = fs::path(folders_.programFolder) / RatesDataFileName("AU");
  test::WriteSmallRates(file, 45000.5, 3, test::TestRatesKey());
  K7QWriterSetup setup = Setup("au", "");
  TK7QWriter writer(setup);
  EXPECT_EQ(writer.DataFile(), file.string());
  EXPECT_EQ(writer.Export(), 3);

  TZopalXApp update("au", folders_, test::TestRatesKey(), nullptr);
  EXPECT_EQ(update.LocalCopy(), file.string());
}

struct BoundCase {
  const char* name;
  double rate;
  double min;
  double max;
  double bounded;
};

void PrintTo(const BoundCase& c, std::ostream* os) { test::PrintFields(os, c.rate, c.min, c.max, c.bounded); }

class BoundedTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundedTest, MinThenMax) {
  EXPECT_DOUBLE_EQ(TK7QWriter::Bounded(GetParam().rate, GetParam().min, GetParam().max), GetParam().bounded);
}

// 4.5 with Adj 0.25 is 4.75 before the bounds.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundedTest,
                         ::testing::Values(BoundCase{"below min", 4.75, 5, 0, 5},
                                           BoundCase{"above max", 4.75, 0, 4, 4},
                                           BoundCase{"max wins over a higher min", 4.75, 6, 5, 5},
                                           BoundCase{"no bounds", 4.75, 0, 0, 4.75},
                                           BoundCase{"within bounds", 4.75, 4, 5, 4.75},
                                           BoundCase{"negative floor", -1, -0.5, 0, -0.5}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
