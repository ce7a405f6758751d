#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportExamples.h"
#include "calc/RepInt.h"
#include "calc/destinations/TableFile.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Csv.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using test::CrLfLines;
using test::ReportExample;
using test::ReportFixture;
using test::SplitAt;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::string ReadAll(const std::string& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return bytes;
}

// The cells of one comma-separated line as a spreadsheet reads them: split at
// the separator outside double quotes, a doubled quote inside quotes a quote.
std::vector<std::string> CsvCells(const std::string& line, const std::string& sep) {
  std::vector<std::string> cells;
  SplitCsvEx(line, &cells, false, nullptr, sep, "", true);
  return cells;
}

struct CsvCase {
  std::string name;
  ReportExample example;
  std::string listSeparator;
  bool abbreviate;
};
void PrintTo(const CsvCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.listSeparator, c.abbreviate);
}

class SpreadsheetFileTest : public ::testing::TestWithParam<CsvCase> {};

// The file read back by a CSV reader gives every cell of every line as the
// report shows it, whatever the separator and the abbreviation setting.
TEST_P(SpreadsheetFileTest, ReadsBackCellByCell) {
  const CsvCase& c = GetParam();
  IntlSettings().ListSeparator = c.listSeparator;
  ReportFixture fx(c.example, c.abbreviate);
  const std::string file = Home("out/interest.csv");
  std::string error;
  ASSERT_TRUE(WriteTableFile(fx.Engine(), file, error)) << error;
  EXPECT_EQ(error, "");

  const std::vector<std::string> lines = CrLfLines(ReadAll(file));
  const auto expected = fx.ExpectedCells();
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(CsvCells(lines[0], c.listSeparator), fx.Captions());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(lines[i + 1]);
    EXPECT_EQ(CsvCells(lines[i + 1], c.listSeparator), expected[i]);
    EXPECT_EQ(lines[i + 1].find_first_of("\t\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SpreadsheetFileTest,
    ::testing::Values(CsvCase{"one year, comma", ReportExample::OneYear, ",", false},
                      CsvCase{"rate file abbreviated, comma", ReportExample::RateFile, ",", true},
                      CsvCase{"rate file abbreviated, semicolon", ReportExample::RateFile, ";", true},
                      CsvCase{"quarterly abbreviated, comma", ReportExample::Quarterly, ",", true},
                      CsvCase{"quarterly, semicolon", ReportExample::Quarterly, ";", false}),
    test::TestNames());

class TableFileTest : public ::testing::Test {};

TEST_F(TableFileTest, CsvBytesOfTheOneYearExample) {
  ReportFixture fx(ReportExample::OneYear);
  EXPECT_EQ(
      TableFileText(fx.Engine(), true),
      "Date,Description,Op Bal,Days,Interest,Cl Bal\r\n"
      "31/12/2005,\"Interest ($1,000.00 x 10% ÷ 365 x 365 days )\",\"$1,000.00\",365,$99.99,\"$1,099.99\"\r\n"
      ",Total,,365,$99.99,\"$1,099.99\"\r\n");
}

TEST_F(TableFileTest, SemicolonSeparatorQuotesOnlyCellsHoldingIt) {
  IntlSettings().ListSeparator = ";";
  ReportFixture fx(ReportExample::RateFile, false, "Rule; varied", "New");
  const std::vector<std::string> lines = CrLfLines(TableFileText(fx.Engine(), true));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Date;Description;Op Bal;Days;Rate;Interest;Cl Bal");
  EXPECT_EQ(lines[1], "01/01/2005;\"Interest rate started at 5%  (Rule; varied)\";;;5.00%;;");
  // A thousands comma is no separator here, so the amounts stay unquoted.
  EXPECT_EQ(lines[2].find("\"$1,000.00\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(";$1,000.00;"), std::string::npos) << lines[2];
}

// The kind follows the name the user gave, not the destination.
TEST_F(TableFileTest, KindFollowsTheFileName) {
  struct Case {
    std::string name;
    bool csv;
  };
  const std::vector<Case> cases = {{"interest.csv", true},    {"INTEREST.CSV", true},      {"a.Csv", true},
                                   {"interest.txt", false},   {"interest.doc", false},     {"csv", false},
                                   {"report.csv.doc", false}, {"folder.csv/report", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCsvFileName(c.name), c.csv) << c.name;

  ReportFixture fx(ReportExample::OneYear);
  const std::string file = Home("interest.txt");
  std::string error;
  ASSERT_TRUE(WriteTableFile(fx.Engine(), file, error)) << error;
  EXPECT_EQ(ReadAll(file),
            "Calculation Result\r\n"
            "Date\tDescription\tOp Bal\tDays\tInterest\tCl Bal\r\n"
            "31/12/2005\tInterest ($1,000.00 x 10% ÷ 365 x 365 days )\t$1,000.00\t365\t$99.99\t$1,099.99\r\n"
            "\tTotal\t\t365\t$99.99\t$1,099.99\r\n");
}

// A tab file shows repeat marks when the request asks for them and keeps the
// main window's instruction lines; a comma-separated file does neither.
TEST_F(TableFileTest, TabFileAbbreviatesAndKeepsInstructionLines) {
  ReportFixture fx(ReportExample::RateFile, true);
  fx.Engine().AddTextLine(10, "Click [Calculate] to see the result.");
  const std::vector<std::string> doc = CrLfLines(TableFileText(fx.Engine(), false));
  ASSERT_EQ(doc.size(), 8u);
  EXPECT_EQ(doc[0], "Calculation Result");
  EXPECT_EQ(doc[1], "Date\tDescription\tOp Bal\tDays\tRate\tInterest\tCl Bal");
  EXPECT_EQ(SplitAt(doc[3], '\t')[4], "\"");
  EXPECT_EQ(doc[7], "\tClick [Calculate] to see the result.\t\t\t\t\t");

  const std::vector<std::string> csv = CrLfLines(TableFileText(fx.Engine(), true));
  ASSERT_EQ(csv.size(), 6u);
  for (const std::string& line : csv) EXPECT_EQ(line.find("Click"), std::string::npos) << line;
  EXPECT_EQ(CsvCells(csv[2], ",")[4], "5.00%");
}

TEST_F(TableFileTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
  ReportFixture fx(ReportExample::OneYear);
  const std::string file = Home("interest.csv");
  std::ofstream(file, std::ios::binary) << "old sheet";
  const ScopedAtomicFault fault(
      [](AtomicStep step, const std::filesystem::path&) { return step == AtomicStep::Write; });
  std::string error;
  EXPECT_FALSE(WriteTableFile(fx.Engine(), file, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(ReadAll(file), "old sheet");
}

TEST_F(TableFileTest, MissingFoldersAreMade) {
  ReportFixture fx(ReportExample::OneYear);
  const std::string file = Home("a/b/c/interest.doc");
  std::string error;
  ASSERT_TRUE(WriteTableFile(fx.Engine(), file, error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// The clipboard starts with the captions; the total's date is empty, so its
// line starts with a tab.
TEST_F(TableFileTest, ClipboardTextIsTheHeadingAndTheTabRows) {
  ReportFixture fx(ReportExample::OneYear, true);
  EXPECT_EQ(ClipboardReportText(fx.Engine()),
            "Date\tDescription\tOp Bal\tDays\tInterest\tCl Bal\r\n"
            "31/12/2005\tInterest ($1,000.00 x 10% ÷ 365 x 365 days )\t$1,000.00\t365\t$99.99\t$1,099.99\r\n"
            "\tTotal\t\t365\t$99.99\t$1,099.99\r\n");
  // Made twice, the second text shows no repeat mark the first did not.
  EXPECT_EQ(ClipboardReportText(fx.Engine()), ClipboardReportText(fx.Engine()));
}

// A rate comment is the user's own text and may hold a tab. Pasted into a
// spreadsheet or read as a tab file, a tab starts a new cell, so inside a cell
// it becomes a blank: every row keeps as many cells as the heading, each under
// its own caption. A comma-separated file keeps the tab, as it is no separator
// there.
TEST_F(TableFileTest, ATabInARateCommentStaysInItsCell) {
  ReportFixture fx(ReportExample::RateFile, false, "Old\tstyle", "tab\tat\tend\t");
  std::vector<std::vector<std::string>> expected = fx.ExpectedCells();
  for (auto& row : expected)
    for (std::string& cell : row) std::replace(cell.begin(), cell.end(), '\t', ' ');
  ASSERT_EQ(expected.size(), 5u);
  ASSERT_EQ(fx.Captions()[1], "Description");
  EXPECT_EQ(expected[0][1], "Interest rate started at 5%  (Old style)");
  EXPECT_EQ(expected[2][1], "Interest rate change to 6%  (tab at end )");

  struct Destination {
    const char* name;
    std::string text;
    std::size_t headingLine;  // the document file starts with the title
  };
  const Destination destinations[] = {{"clipboard", ClipboardReportText(fx.Engine()), 0},
                                      {"document file", TableFileText(fx.Engine(), false), 1}};
  for (const Destination& d : destinations) {
    SCOPED_TRACE(d.name);
    const std::vector<std::string> lines = CrLfLines(d.text);
    ASSERT_EQ(lines.size(), d.headingLine + 1 + expected.size());
    EXPECT_EQ(SplitAt(lines[d.headingLine], '\t'), fx.Captions());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::string& line = lines[d.headingLine + 1 + i];
      SCOPED_TRACE(line);
      EXPECT_EQ(SplitAt(line, '\t'), expected[i]);
    }
  }

  const std::vector<std::string> csv = CrLfLines(TableFileText(fx.Engine(), true));
  ASSERT_EQ(csv.size(), 6u);
  EXPECT_EQ(CsvCells(csv[1], ",")[1], "Interest rate started at 5%  (Old\tstyle)");
}

// A spreadsheet program reads the file: LibreOffice converts it headless
// when it is installed, and the cells it writes back match the report's.
TEST_F(TableFileTest, ASpreadsheetProgramReadsTheFile) {
  std::string office;
  for (const char* name : {"soffice", "libreoffice"}) {
    if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0) {
      office = name;
      break;
    }
  }
  if (office.empty()) GTEST_SKIP() << "LibreOffice is not installed";

  ReportFixture fx(ReportExample::RateFile, true);
  const std::string file = Home("sheet/interest.csv");
  std::string error;
  ASSERT_TRUE(WriteTableFile(fx.Engine(), file, error)) << error;
  const std::string outDir = Home("converted");
  // Read as UTF-8 text separated by commas, written back the same way with
  // every text cell quoted, so the numbers' formats do not matter.
  const std::string filter = "\"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true\"";
  const std::string command = "timeout 180 " + office + " -env:UserInstallation=file://" +
                              Home("lo-profile") + " --headless --infilter=\"CSV:44,34,76,1\" --convert-to " +
                              filter + " --outdir " + outDir + " " + file + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string converted = ReadAll(outDir + "/interest.csv");
  std::vector<std::string> lines;
  std::istringstream in(converted);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const auto expected = fx.ExpectedCells();
  ASSERT_EQ(lines.size(), expected.size() + 1) << converted;
  EXPECT_EQ(CsvCells(lines[0], ","), fx.Captions());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::vector<std::string> cells = CsvCells(lines[i + 1], ",");
    ASSERT_EQ(cells.size(), expected[i].size()) << lines[i + 1];
    // Dates and descriptions stay texts; amounts may come back in the
    // spreadsheet's own number format.
    EXPECT_EQ(cells[1], expected[i][1]) << lines[i + 1];
  }
}

}  // namespace
}  // namespace zqt
