#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/globals/CrashReport.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

TEST(CrashReportTest, ListingLineHasStampSizeAndName) {
  EXPECT_EQ(CrashListingLine("00000000000001", 123, "/a/b.txt"), "00000000000001 123      /a/b.txt");
  EXPECT_EQ(CrashListingLine("00000000000001", 123456789, "/a/b.txt"), "00000000000001 123456789 /a/b.txt");
}

TEST(CrashReportTest, ListsTheFoldersSortedAndAttachesTheCallbacksFiles) {
  const std::string home = test::TestHome().string();
  fs::create_directories(home + "/one/sub");
  fs::create_directories(home + "/two");
  std::ofstream(home + "/one/sub/a.txt") << "abc";
  std::ofstream(home + "/two/b.txt") << "hello";
  const std::string extra = home + "/two/extra.log";
  std::ofstream(extra) << "log";

  TAppIF app;
  app.CrashReportFiles = [&] { return std::vector<std::string>{extra, home + "/missing.log"}; };
  TCrashReport report;
  TCrashReportPlaces places;
  places.listedFolders = {home + "/two", home + "/one", home + "/none"};
  places.listingFile = home + "/files.txt";
  AddCrashReportFiles(report, app, places);

  EXPECT_EQ(report.infoZipFiles, std::vector<std::string>{extra});
  EXPECT_EQ(report.listingAttachment, places.listingFile);
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(places.listingFile, saved));
  EXPECT_EQ(saved, report.listingText);
  EXPECT_NE(report.listingText.find(" 3        " + home + "/one/sub/a.txt\r\n"), std::string::npos)
      << report.listingText;
  EXPECT_NE(report.listingText.find(" 5        " + home + "/two/b.txt\r\n"), std::string::npos);
  // Sorted: the lines are in order whatever order the folders were given in.
  std::vector<std::string> lines;
  std::string rest = report.listingText;
  for (auto at = rest.find("\r\n"); at != std::string::npos; at = rest.find("\r\n")) {
    lines.push_back(rest.substr(0, at));
    rest.erase(0, at + 2);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST(CrashReportTest, WithNothingSetTheReportCarriesNoAttachments) {
  TCrashReport report;
  TCrashReportPlaces places;
  places.listedFolders = {test::TestHome().string()};
  places.maxListed = 2;
  std::ofstream(test::TestHome() / "1") << "1";
  std::ofstream(test::TestHome() / "2") << "2";
  std::ofstream(test::TestHome() / "3") << "3";
  AddCrashReportFiles(report, TAppIF{}, places);
  EXPECT_TRUE(report.infoZipFiles.empty());
  EXPECT_EQ(report.listingAttachment, "");
  // The listing is computed and dropped; it stops at its limit.
  EXPECT_EQ(std::count(report.listingText.begin(), report.listingText.end(), '\n'), 2);
}

}  // namespace
}  // namespace zqt
