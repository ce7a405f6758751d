/*
 * Drives the recursive folder walk and its wrappers over a small fixed tree. SearchFileTree is
 * checked for visiting order, depth limits, counters that persist across calls, an exception
 * escaping a callback, and the label and events hooks. FindFilesToList, FindFilesToStrings and
 * FindFilesInFolders are checked for extension filtering, repeated folders and a link looping back
 * to the root. The last group turns modification times into age stamps formatted as date-time
 * text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/files/FileSearch.h"
#include "common/text/Csv.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

// root/
//   a.ci2  b.txt  .hidden
//   Sub1/ c.ci2  Deep/ d.ci2
//   sub2/ e.CI2
class FileTree : public ::testing::Test {
 protected:
  std::string root = (zqt::test::TestHome() / "rates").string();
  void SetUp() override {
    for (const char* f : {"a.ci2", "b.txt", ".hidden", "Sub1/c.ci2", "Sub1/Deep/d.ci2", "sub2/e.CI2"}) {
      const fs::path p = fs::path(root) / f;
      fs::create_directories(p.parent_path());
      // Each file holds its own relative path as its content.
      std::ofstream(p) << f;
    }
  }
  std::string P(const std::string& rel) const { return root + "/" + rel; }
};

struct WalkCase {
  const char* name;
  int flags;
  int maxDepth;
  std::vector<std::string> files;        // relative, in visiting order
  int folders;                           // folders entered
  std::vector<std::string> folderCalls;  // relative
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.flags, c.maxDepth, c.files, c.folders, c.folderCalls);
}

class SearchFileTreeCases : public FileTree, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SearchFileTreeCases, ReportsFilesAndFoldersAsTheFlagsSay) {
  const auto& c = GetParam();
  std::vector<std::string> files, folderCalls;
  SearchCounters counters;
  // Strips root and the following separator, so root + "/Sub1/c.ci2" gives "Sub1/c.ci2".
  auto rel = [&](const std::string& full) { return full.substr(root.size() + 1); };
  SearchFileTree(
      root + "/", counters,
      [&](const std::string&, const std::string& full, int, int, int) { files.push_back(rel(full)); },
      [&](const std::string&, const std::string& full, int, int, int) { folderCalls.push_back(rel(full)); },
      nullptr, nullptr, c.flags, c.maxDepth);
  // Within each folder, files are reported in byte order before its subfolders' files, so
  // ".hidden" precedes "a.ci2" and upper-case "Sub1" precedes "sub2".
  EXPECT_EQ(files, c.files);
  EXPECT_EQ(counters.folders, c.folders);
  EXPECT_EQ(counters.files, static_cast<int>(c.files.size()));
  // Depth is back at zero once the walk returns.
  EXPECT_EQ(counters.depth, 0);
  EXPECT_EQ(folderCalls, c.folderCalls);
}

// A full walk enters four folders: root, Sub1, Sub1/Deep and sub2. With maxDepth 1 only root is
// read, yet Sub1 and sub2 still get folder calls; with 2, Deep is reported but not entered. The
// top-files-only and folders-only cases still enter all four folders while reporting fewer files.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFileTreeCases,
    ::testing::Values(
        WalkCase{"recurse_files",
                 3,
                 100,
                 {".hidden", "a.ci2", "b.txt", "Sub1/c.ci2", "Sub1/Deep/d.ci2", "sub2/e.CI2"},
                 4,
                 {"Sub1", "Sub1/Deep", "sub2"}},
        WalkCase{"recurse_top_files_only",
                 5,
                 100,
                 {".hidden", "a.ci2", "b.txt"},
                 4,
                 {"Sub1", "Sub1/Deep", "sub2"}},
        WalkCase{"depth_one_reads_only_the_start", 3, 1, {".hidden", "a.ci2", "b.txt"}, 1, {"Sub1", "sub2"}},
        WalkCase{"depth_two",
                 3,
                 2,
                 {".hidden", "a.ci2", "b.txt", "Sub1/c.ci2", "sub2/e.CI2"},
                 3,
                 {"Sub1", "Sub1/Deep", "sub2"}},
        WalkCase{"folders_only", 1, 100, {}, 4, {"Sub1", "Sub1/Deep", "sub2"}}),
    test::TestNames());

TEST_F(FileTree, CountersCarryOnAcrossCallsAndDepthAtTheLimitReadsNothing) {
  SearchCounters counters;
  SearchFileTree(root, counters, nullptr, nullptr, nullptr, nullptr, 3, 100);
  SearchFileTree(P("Sub1"), counters, nullptr, nullptr, nullptr, nullptr, 3, 100);
  // The second walk, of Sub1, adds its 2 files and 2 folders (Sub1 and Deep) to the totals already
  // there.
  EXPECT_EQ(counters.files, 6 + 2);
  EXPECT_EQ(counters.folders, 4 + 2);

  // Brace order puts depth first, as the depth check of 5 shows. Starting at the limit means the
  // walk reads nothing and leaves depth unchanged.
  SearchCounters atLimit{5, 0, 0};
  SearchFileTree(root, atLimit, nullptr, nullptr, nullptr, nullptr, 3, 5);
  EXPECT_EQ(atLimit.folders, 0);
  EXPECT_EQ(atLimit.files, 0);
  EXPECT_EQ(atLimit.depth, 5);
}

TEST_F(FileTree, ACallBackErrorReachesTheCallerWithTheDepthRestored) {
  SearchCounters counters;
  auto boom = [](const std::string&, const std::string& full, int, int, int) {
    if (full.find("Deep/d.ci2") != std::string::npos) throw std::runtime_error("stop");
  };
  // The throw raised for d.ci2 escapes SearchFileTree, yet depth is still restored to 0.
  EXPECT_THROW(SearchFileTree(root, counters, boom, nullptr, nullptr, nullptr, 3, 100), std::runtime_error);
  EXPECT_EQ(counters.depth, 0);
}

TEST_F(FileTree, LabelsShowTheCountsAndLetEventsRun) {
  std::vector<std::string> shown;
  int events = 0;
  // The previous hook is kept and put back after the walk so later tests do not see this counter.
  auto previous = SetSearchEventsHook([&] { ++events; });
  SearchCounters counters;
  SearchFileTree(
      P("Sub1"), counters, nullptr, nullptr, [&](const std::string& t) { shown.push_back(t); },
      [&](const std::string& t) { shown.push_back(t); }, 3, 100);
  SetSearchEventsHook(previous);
  // Walking Sub1 shows a folder label and then a file label as each count grows; in this walk
  // events ran 4 times, once per label.
  EXPECT_EQ(shown, (std::vector<std::string>{"Directories: 1", "Files: 1", "Directories: 2", "Files: 2"}));
  EXPECT_EQ(events, 4);
}

TEST_F(FileTree, AFolderLinkBackUpTheTreeIsNotWalkedAgain) {
  // Sub1/loop points back at root, yet each file still appears once, in the same order as without
  // the link.
  fs::create_directory_symlink(root, P("Sub1/loop"));
  std::vector<std::string> found;
  FindFilesToList(root, "ci2", true, found);
  EXPECT_EQ(found,
            (std::vector<std::string>{P("a.ci2"), P("Sub1/c.ci2"), P("Sub1/Deep/d.ci2"), P("sub2/e.CI2")}));
}

struct MaskCase {
  const char* name;
  const char* mask;
  bool recurse;
  std::vector<std::string> files;  // relative
};

void PrintTo(const MaskCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.mask, c.recurse, c.files);
}

class FindFilesToListCases : public FileTree, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(FindFilesToListCases, SelectsByExtensionWithoutRegardToCase) {
  // The list starts with "kept" because FindFilesToList appends, while FindFilesToStrings below
  // drops "dropped" and replaces the contents.
  std::vector<std::string> found{"kept"};
  FindFilesToList(root, GetParam().mask, GetParam().recurse, found);
  std::vector<std::string> expected{"kept"};
  for (const auto& f : GetParam().files) expected.push_back(P(f));
  EXPECT_EQ(found, expected);

  std::vector<std::string> replaced{"dropped"};
  FindFilesToStrings(root, GetParam().mask, GetParam().recurse, replaced);
  expected.erase(expected.begin());
  EXPECT_EQ(replaced, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindFilesToListCases,
    ::testing::Values(
        MaskCase{
            "all", "*", true, {".hidden", "a.ci2", "b.txt", "Sub1/c.ci2", "Sub1/Deep/d.ci2", "sub2/e.CI2"}},
        MaskCase{"three_marks", "???", false, {".hidden", "a.ci2", "b.txt"}},
        MaskCase{"extension", "CI2", true, {"a.ci2", "Sub1/c.ci2", "Sub1/Deep/d.ci2", "sub2/e.CI2"}},
        MaskCase{"extension_top", "ci2", false, {"a.ci2"}},
        MaskCase{"dot_file_is_its_extension", "hidden", true, {".hidden"}},
        MaskCase{"none", "doc", true, {}}),
    test::TestNames());

TEST_F(FileTree, FindFilesInFoldersFiltersByExtensionAndListsEachFileOnce) {
  std::vector<FoundFile> found;
  // The folder list mixes a quoted entry with ';' and ', ' separators and names Sub1 twice.
  const std::string list = "\"" + P("Sub1") + "\";" + root + ", " + P("Sub1");
  const int count = FindFilesInFolders(list, "ci2;txt", found, 100);
  // Sub1 (2 files) + root (6) + Sub1 again (2): every file the walk counted.
  EXPECT_EQ(count, 10);
  std::vector<std::string> paths, folders;
  for (const auto& f : found) {
    paths.push_back(f.path);
    folders.push_back(f.folder);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{P("Sub1/c.ci2"), P("Sub1/Deep/d.ci2"), P("a.ci2"), P("b.txt"),
                                             P("sub2/e.CI2")}));
  // Each path is listed once, tagged with the first folder whose walk found it, so Sub1's files
  // carry Sub1 even though root reached them too; .hidden is counted but filtered out.
  EXPECT_EQ(folders, (std::vector<std::string>{P("Sub1"), P("Sub1"), root, root, root}));
}

TEST_F(FileTree, FindFilesInFoldersTextFormJoinsPathAndFolder) {
  std::string text;
  const int count = FindFilesInFolders(P("sub2") + ";" + P("Sub1/Deep"), "", text, 100);
  EXPECT_EQ(count, 2);
  // Each text entry is the path, "{}", then the folder, in CSV form; with an empty extension list
  // both files are kept.
  EXPECT_EQ(SplitCsv(text), (std::vector<std::string>{P("sub2/e.CI2") + "{}" + P("sub2"),
                                                      P("Sub1/Deep/d.ci2") + "{}" + P("Sub1/Deep")}));
}

TEST_F(FileTree, AnUpperCaseFolderKeepsItsCaseInThePath) {
  fs::create_directories(P("TAX RATES"));
  std::ofstream(P("TAX RATES/Qld.ci2")) << "x";
  std::vector<FoundFile> found;
  // The upper-case folder name with a space must appear unchanged in the found path.
  FindFilesInFolders(root, "CI2", found, 100);
  EXPECT_NE(std::find_if(found.begin(), found.end(),
                         [&](const FoundFile& f) { return f.path == P("TAX RATES/Qld.ci2"); }),
            found.end());
}

struct StampCase {
  const char* name;
  double modified;
  double base;
  const char* stamp;
};

void PrintTo(const StampCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.modified, c.base, c.stamp);
}

class AgeStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(AgeStamps, FormatsTheAgeAsADateTime) {
  EXPECT_EQ(AgeStampOf(GetParam().modified, GetParam().base), GetParam().stamp);
}

// The stamp is the date-time of base minus modified, counting days from 30 December 1899. So (0,
// 1.5) gives 31 December at 12:00, (45000.25, 0) goes back to 1776, and 3661 seconds give
// 01:01:01. 0.9999999999 rounds at the millisecond to a whole day, giving 31 December 00:00:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgeStamps,
    ::testing::Values(StampCase{"zero", 0, 0, "18991230000000"},
                      StampCase{"day_and_a_half_old", 0, 1.5, "18991231120000"},
                      StampCase{"base_zero_goes_back_in_time", 45000.25, 0, "17761015060000"},
                      StampCase{"rounded_to_the_millisecond", 0, 0.9999999999, "18991231000000"},
                      StampCase{"seconds", 1.0, 1.0 + (3661.0 / 86400.0), "18991230010101"}),
    test::TestNames());

TEST_F(FileTree, WithBaseZeroTheNewestFileSortsFirst) {
  const std::string older = P("a.ci2"), newer = P("b.txt");
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
  times[0].tv_sec = times[1].tv_sec = 1600000000;
  ASSERT_EQ(::utimensat(AT_FDCWD, newer.c_str(), times, 0), 0);
  // With base 0 the stamp is the negated modification date, so a newer file gets an earlier date
  // and a smaller string; a missing file is stamped as if modified at 0.
  const std::string a = FileAgeStamp(older, 0), b = FileAgeStamp(newer, 0);
  EXPECT_EQ(a.size(), 14u);
  EXPECT_LT(b, a);
  EXPECT_EQ(FileAgeStamp(P("missing"), 2.0), AgeStampOf(0, 2.0));
}

}  // namespace
}  // namespace zqt
