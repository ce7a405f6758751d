// The shipped rate files as their tool makes them from a rates-data source:
// read back with the program's own rate-file loader, at the paths the rates
// update's export uses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/rates/SeriesOutputPath.h"
#include "calc/RateFile.h"
#include "calc/ratesdata/RatesDataSource.h"
#include "common/table/FieldGetters.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

fs::path Tool() { return fs::path(ZQT_ROOT_DIR).parent_path() / "make_shipped_rates"; }

const char* const kSample = ZQT_SOURCE_DIR "/resources/rates/sample-rates.txt";

struct ToolRun {
  int exitCode = -1;
  std::string errors;  // what the tool wrote to stderr
};

ToolRun RunTool(const std::string& arguments) {
  const fs::path errFile = test::TestHome() / "tool-errors.txt";
  const std::string command =
      "\"" + Tool().string() + "\" " + arguments + " >/dev/null 2>\"" + errFile.string() + "\"";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ReadFileBytes(errFile, run.errors);
  return run;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The day number (days since 1899-12-30) of a date.
double Day(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  return static_cast<double>(
      (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1899} / December / day{30}}).count());
}

// Every regular file below the folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return files;
}

TIntFileImage Load(const fs::path& file) {
  EXPECT_EQ(CheckRateFile(file.string()), "") << file;
  TIntFileImagePtr image = LoadRateFile(file.string(), "");
  EXPECT_NE(image, nullptr) << file;
  return image ? *image : TIntFileImage{};
}

class MakeShippedRatesToolTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(Tool())) << "build make_shipped_rates first"; }
  fs::path Out() const { return test::TestHome() / "root" / "Rates"; }
};

// The sample read the way the tool reads it; each published rate series is
// expected at the export's path with the rates of its own (or its source
// series') rows, adjusted and bounded, on their days.
TEST_F(MakeShippedRatesToolTest, EverySeriesOfTheSampleIsACheckedFileWithItsRatesOnTheirDays) {
  ASSERT_EQ(RunTool(Quoted(kSample) + " " + Quoted(Out())).exitCode, 0);
  // A second run over the files it made overwrites them and leaves no backups.
  ASSERT_EQ(RunTool(Quoted(kSample) + " " + Quoted(Out())).exitCode, 0);

  std::string text;
  ASSERT_TRUE(ReadFileBytes(kSample, text));
  RatesDataSysh sysh;
  RatesDataBody body;
  ASSERT_EQ(ParseRatesDataSource(text, sysh, body), "");
  const std::vector<std::string> packages = SplitPackageCodes(sysh.packages);
  MemTable& dat = body.Dat;
  MemTable& rat = body.Rat;

  // Rows of each series, by Ukey: day -> percent.
  std::map<std::int32_t, std::map<double, double>> ratesOf;
  for (rat.First(); !rat.Eof(); rat.Next())
    ratesOf[GetFieldInt(&rat, "Master")][GetFieldDate(&rat, "DFrom")] = GetFieldFloat(&rat, "Percent");

  std::set<std::string> expectedFiles;
  for (dat.First(); !dat.Eof(); dat.Next()) {
    const std::int32_t ukey = GetFieldInt(&dat, "Ukey");
    bool inPackage = false;
    for (const std::string& code : SplitPackageCodes(GetFieldStr(&dat, "Pac")))
      for (const std::string& package : packages) inPackage = inPackage || code == package;
    if (!inPackage || GetFieldInt(&dat, "DataType") != 0 || !dat.FieldByName("Pub").AsBoolean()) continue;

    const SeriesPathParts parts{GetFieldStr(&dat, "Country"), GetFieldStr(&dat, "Province"),
                                GetFieldStr(&dat, "Prefix"), GetFieldStr(&dat, "fname")};
    const std::optional<std::string> path = SeriesOutputPath(Out().string(), false, parts, "ci2");
    ASSERT_TRUE(path.has_value()) << "series " << ukey;
    expectedFiles.insert(fs::relative(*path, Out()).generic_string());
    SCOPED_TRACE(*path);

    const TIntFileImage image = Load(*path);
    EXPECT_EQ(image.header.Menu, GetFieldStr(&dat, "Menu"));
    const std::int32_t ident = GetFieldInt(&dat, "Ident");
    EXPECT_EQ(image.header.jurisdiction, ident < 0 ? ident : -ident);

    const std::int32_t sameAs = GetFieldInt(&dat, "SameAs");
    const std::map<double, double>& rows = ratesOf[sameAs > 0 ? sameAs : ukey];
    const double adj = GetFieldFloat(&dat, "Adj");
    const double min = GetFieldFloat(&dat, "Min");
    const double max = GetFieldFloat(&dat, "Max");
    ASSERT_EQ(image.tiers.size(), rows.size());
    auto row = rows.begin();
    for (const InterestTier& tier : image.tiers) {
      double rate = row->second + adj;
      if (min != 0 && rate < min) rate = min;
      if (max != 0 && rate > max) rate = max;
      EXPECT_EQ(tier.DFrom, row->first);
      EXPECT_NEAR(tier.Rate, rate, 1e-9) << "on day " << row->first;
      ++row;
    }
  }
  ASSERT_FALSE(expectedFiles.empty()) << "the sample has published rate series";
  // Nothing else: no draft, no data-only series, no backup, no scratch file.
  EXPECT_EQ(FilesBelow(Out()), expectedFiles);
  EXPECT_FALSE(fs::exists(Out() / "Custom"));
}

// A source of the test's own, whose files are known to the tier.
constexpr const char* kSource =
    "# a source of the tool's test\n"
    "[file]\n"
    "name = Tool test\n"
    "packages = xy\n"
    "[series]\n"
    "Ukey | Pac | DataType | SameAs | Pub | Adj | Min | Max | Default Rate | Short Hint | Ident | Menu | "
    "Province | Prefix | fname\n"
    "1 | XY | 0 | 0 | 1 | 0.25 | 5 | 0 | 6 | Base hint | 12 | Base rate | State | B | Base\n"
    "2 | XY | 0 | 1 | 1 | 1 | 0 | 6 | 9 | Own hint | -7 | Follower | State | F | Follow\n"
    "3 | XY | 0 | 0 | 0 | 0 | 0 | 0 | 1 | Draft | 3 | Draft | State | D | Draft\n"
    "4 | ZZ | 0 | 0 | 1 | 0 | 0 | 0 | 1 | Other package | 4 | Other | State | O | Other\n"
    "[rates]\n"
    "Master | DFrom | Percent | Comment\n"
    "1 | 2025-03-01 | 4.5 | later\n"
    "1 | 2024-01-01 | 5.5 | earlier\n"
    "3 | 2024-01-01 | 2 | draft\n"
    "4 | 2024-01-01 | 3 | other\n";
constexpr int kSourceLines = 16;

fs::path WriteSource(const std::string& text) {
  const fs::path file = test::TestHome() / "source.txt";
  EXPECT_TRUE(WriteFileAtomic(file, text));
  return file;
}

TEST_F(MakeShippedRatesToolTest, OwnAndBorrowedRatesAreAdjustedAndBoundedOnTheirDays) {
  ASSERT_EQ(RunTool(Quoted(WriteSource(kSource)) + " " + Quoted(Out())).exitCode, 0);
  EXPECT_EQ(FilesBelow(Out()), (std::set<std::string>{"State/BBase.ci2", "State/FFollow.ci2"}));

  const TIntFileImage base = Load(Out() / "State" / "BBase.ci2");
  ASSERT_EQ(base.tiers.size(), 2u);
  EXPECT_EQ(base.tiers[0].DFrom, Day(2024, 1, 1));
  EXPECT_NEAR(base.tiers[0].Rate, 5.75, 1e-9);
  EXPECT_EQ(base.tiers[0].Comments, "earlier");
  EXPECT_EQ(base.tiers[1].DFrom, Day(2025, 3, 1));
  EXPECT_NEAR(base.tiers[1].Rate, 5.0, 1e-9) << "4.75 is raised to the floor";
  EXPECT_EQ(base.header.Menu, "Base rate");
  EXPECT_EQ(base.header.ShortHint, "Base hint");
  EXPECT_EQ(base.header.defaultRate, 6);
  EXPECT_EQ(base.header.jurisdiction, -12);

  const TIntFileImage follower = Load(Out() / "State" / "FFollow.ci2");
  ASSERT_EQ(follower.tiers.size(), 2u);
  EXPECT_EQ(follower.tiers[0].DFrom, Day(2024, 1, 1));
  EXPECT_NEAR(follower.tiers[0].Rate, 6.0, 1e-9) << "6.75 is cut to the ceiling";
  EXPECT_EQ(follower.tiers[1].DFrom, Day(2025, 3, 1));
  EXPECT_NEAR(follower.tiers[1].Rate, 6.0, 1e-9);
  EXPECT_EQ(follower.header.Menu, "Follower");
  EXPECT_EQ(follower.header.ShortHint, "Base hint") << "the header comes from the series it follows";
  EXPECT_EQ(follower.header.jurisdiction, -7);
}

struct BadLine {
  std::string name;
  std::string line;  // appended as the source's next line
  std::string says;  // a part of the message besides the line number
};

class MakeShippedRatesBadSourceTest : public MakeShippedRatesToolTest,
                                      public testing::WithParamInterface<BadLine> {};

TEST_P(MakeShippedRatesBadSourceTest, FailsNamingTheLineAndWritesNothing) {
  const fs::path source = WriteSource(std::string(kSource) + GetParam().line + "\n");
  const ToolRun run = RunTool(Quoted(source) + " " + Quoted(Out()));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("line " + std::to_string(kSourceLines + 1) + ":"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(source.string()), std::string::npos) << run.errors;
  EXPECT_TRUE(FilesBelow(Out()).empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, MakeShippedRatesBadSourceTest,
                         testing::Values(BadLine{"RateNotANumber", "1 | 2026-01-01 | high | x", "Percent"},
                                         BadLine{"DayNotADate", "1 | 2026-13-45 | 4 | x", "DFrom"},
                                         BadLine{"TooFewValues", "1 | 2026-01-01", "2 values for 4 fields"},
                                         BadLine{"UnknownSection", "[extras]", "unknown section"}),
                         [](const testing::TestParamInfo<BadLine>& row) { return row.param.name; });

TEST_F(MakeShippedRatesToolTest, MissingSourceOrWrongArgumentsFail) {
  const ToolRun missing = RunTool(Quoted(test::TestHome() / "absent.txt") + " " + Quoted(Out()));
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.errors.find("absent.txt"), std::string::npos) << missing.errors;
  EXPECT_NE(RunTool(Quoted(kSample)).exitCode, 0);
  EXPECT_TRUE(FilesBelow(Out()).empty());
}

}  // namespace
}  // namespace zqt
