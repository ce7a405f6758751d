/*
 * Exercises the path helpers: separator tidying and folder parts, web-address detection, the user
 * and shared folders the program uses, a dated settings file, a private temporary folder, folder
 * creation, the lookup of the program for a file, and path macro lists. Folder tests work under
 * test::TestHome(), where the data and config homes are expected at .local/share and .config, so
 * any folders made land there. Table rows are named from their inputs, and PathName spells out
 * separators and blanks so that paths differing only in slashes still get distinct names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/files/PathMacros.h"
#include "common/files/PathTexts.h"
#include "common/files/Paths.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// A path as a case name, its separators and blanks spelled, since they are what
// tells the rows apart ("/a/b/" -> "slash_a_slash_b_slash").
std::string PathName(std::string_view path) {
  std::string spelled;
  // Each separator or blank becomes a word set off by blanks, so rows that differ only in slash
  // kind or spacing still get different names.
  for (char c : path) {
    if (c == '/')
      spelled += " slash ";
    else if (c == '\\')
      spelled += " backslash ";
    else if (c == ' ')
      spelled += " sp ";
    else
      spelled += c;
  }
  return test::CaseName(std::string_view(spelled));
}

struct TextCase {
  std::string in;
  std::string out;
};

void PrintTo(const TextCase& c, std::ostream* os) { test::PrintFields(os, c.in, c.out); }

class TidyPathSlashTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TidyPathSlashTest, Tidies) { EXPECT_EQ(TidyPathSlash(GetParam().in), GetParam().out); }
// Blanks are trimmed, runs of separators collapse to one and a trailing slash is added. An empty
// or blank text becomes the root, and a relative path stays relative.
INSTANTIATE_TEST_SUITE_P(Cases, TidyPathSlashTest,
                         ::testing::Values(TextCase{"", "/"}, TextCase{"   ", "/"}, TextCase{"/a/b", "/a/b/"},
                                           TextCase{"/a/b/", "/a/b/"}, TextCase{"  //a///b//  ", "/a/b/"},
                                           TextCase{"rel//x", "rel/x/"}),
                         [](const auto& row) { return PathName(row.param.in); });

class TidyPathNoSlashTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TidyPathNoSlashTest, Tidies) { EXPECT_EQ(TidyPathNoSlash(GetParam().in), GetParam().out); }
// Same tidying but without a trailing slash. The root still keeps its single slash, and an empty
// text stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, TidyPathNoSlashTest,
                         ::testing::Values(TextCase{"  /A//A///B/ ", "/A/A/B"}, TextCase{"", ""},
                                           TextCase{"/a/b//", "/a/b"}, TextCase{"/", "/"},
                                           TextCase{"///", "/"}, TextCase{"a", "a"}),
                         [](const auto& row) { return PathName(row.param.in); });

class NormalizeSlashesTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(NormalizeSlashesTest, Normalises) { EXPECT_EQ(NormalizeSlashes(GetParam().in), GetParam().out); }
// Backslashes become slashes before doubles are reduced, so three backslashes end as two slashes
// just as three slashes do. With four, each pair becomes one, which also leaves two.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeSlashesTest,
                         ::testing::Values(TextCase{"\\data\\lib\\Rates.ci2", "/data/lib/Rates.ci2"},
                                           TextCase{"/a//b", "/a/b"},
                                           // One pass: a run of three separators leaves two.
                                           TextCase{"/a///b", "/a//b"}, TextCase{"/a\\\\\\b", "/a//b"},
                                           TextCase{"/a////b", "/a//b"}, TextCase{"", ""}),
                         [](const auto& row) { return PathName(row.param.in); });

// Each part is 300 characters, so the path is over 600 long; both calls must still reduce every
// doubled separator.
TEST(NormalizeSlashes, ReducesDoublesInPathsLongerThanAShortText) {
  std::string longPart(300, 'x');
  std::string path = "/" + longPart + "//" + longPart + "//end";
  EXPECT_EQ(NormalizeSlashes(path), "/" + longPart + "/" + longPart + "/end");
  EXPECT_EQ(TidyPathNoSlash(path), "/" + longPart + "/" + longPart + "/end");
}

class ExtractFolderTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractFolderTest, Extracts) { EXPECT_EQ(ExtractFolder(GetParam().in), GetParam().out); }
// The folder comes back without a trailing slash except for the root, and a bare name gives an
// empty text. Quotes and outer blanks are stripped and doubled separators tidied first. A trailing
// slash marks the last part as a folder name, so "/A/B/" gives its parent "/A".
INSTANTIATE_TEST_SUITE_P(Cases, ExtractFolderTest,
                         ::testing::Values(TextCase{"file.txt", ""}, TextCase{"/x", "/"},
                                           TextCase{"/A/B/", "/A"}, TextCase{"/A/B/c.txt", "/A/B"},
                                           TextCase{"\"/My Files/c.txt\"", "/My Files"},
                                           TextCase{"  /a//b//c.ci2 ", "/a/b"}, TextCase{"rel/c.txt", "rel"}),
                         [](const auto& row) { return PathName(row.param.in); });

// A 400-character folder must come back whole, with nothing cut off.
TEST(ExtractFolder, KeepsLongPathsWhole) {
  std::string folder = "/" + std::string(400, 'd');
  EXPECT_EQ(ExtractFolder(folder + "/file.ci2"), folder);
}

class ExtractPathPartTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractPathPartTest, Extracts) { EXPECT_EQ(ExtractPathPart(GetParam().in), GetParam().out); }
// Unlike ExtractFolder, the part keeps its trailing slash, and a web address keeps its double
// slash after the scheme.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractPathPartTest,
                         ::testing::Values(TextCase{"name.txt", ""}, TextCase{"/a/b.txt", "/a/"},
                                           TextCase{"\"/a b/c\"", "/a b/"},
                                           TextCase{"http://host/docs/m.pdf", "http://host/docs/"}),
                         [](const auto& row) { return PathName(row.param.in); });

struct UrlCase {
  std::string text;
  bool url;
};

void PrintTo(const UrlCase& c, std::ostream* os) { test::PrintFields(os, c.text, c.url); }
class IsUrlTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(IsUrlTest, Recognises) { EXPECT_EQ(IsUrl(GetParam().text), GetParam().url); }
// A scheme with a colon anywhere in the text counts, in any case and even without slashes. A
// folder merely named http, with no colon, does not count.
INSTANTIATE_TEST_SUITE_P(Cases, IsUrlTest,
                         ::testing::Values(UrlCase{"http://x.y/", true}, UrlCase{"HTTPS://x.y/", true},
                                           UrlCase{"see ftp://x", true}, UrlCase{"https:x", true},
                                           UrlCase{"/home/u/http/file", false},
                                           UrlCase{"/data/lib/a.ci2", false}, UrlCase{"", false}),
                         [](const auto& row) { return test::CaseName(row.param.text); });

namespace fs = std::filesystem;

// The config, data and state homes are expected at the usual XDG default places beneath the test
// home.
std::string Home() { return test::TestHome().string(); }
std::string DataHome() { return Home() + "/.local/share"; }
std::string ConfigHome() { return Home() + "/.config"; }

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsDir(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// ---- Maker folders -------------------------------------------------------

struct MakerCase {
  const char* what;
  // Both are functions so the home is read when the test runs, not when the table is built.
  std::function<std::string()> getter;
  std::function<std::string()> expected;
  // Whether calling the getter is expected to have made the folder on disk.
  bool made;
};

void PrintTo(const MakerCase& c, std::ostream* os) { test::PrintFields(os, c.what, c.made); }

class MakerFolderTest : public ::testing::TestWithParam<MakerCase> {};

TEST_P(MakerFolderTest, LiesWhereExpectedAndIsMadeAsListed) {
  const MakerCase& c = GetParam();
  std::string expected = c.expected();
  EXPECT_EQ(c.getter(), expected) << c.what;
  // Folder getters return paths without a trailing slash.
  EXPECT_NE(expected.back(), '/');
  EXPECT_EQ(IsDir(expected), c.made) << c.what;
}

// The ProgramFiles and Common getters both map to the data home and the user getters to the config
// home. Of these rows, only ProductData and RatesData are expected not to be made by their
// getters.
INSTANTIATE_TEST_SUITE_P(
    Table, MakerFolderTest,
    ::testing::Values(
        MakerCase{"UserVuk", GetUserVukFolder, [] { return ConfigHome() + "/Brenmor/VUK"; }, true},
        MakerCase{"UserVukCommon", GetUserVukCommonFolder,
                  [] { return ConfigHome() + "/Brenmor/VUK/Common"; }, true},
        MakerCase{"CommonVuk", GetCommonVukFolder, [] { return DataHome() + "/Brenmor/VUK"; }, true},
        MakerCase{"CommonVukCommon", GetCommonVukCommonFolder,
                  [] { return DataHome() + "/Brenmor/VUK/Common"; }, true},
        MakerCase{"ProgramFilesVuk", GetProgramFilesVukFolder, [] { return DataHome() + "/Brenmor/VUK"; },
                  true},
        MakerCase{"ProgramFilesVukCommon", GetProgramFilesVukCommonFolder,
                  [] { return DataHome() + "/Brenmor/VUK/Common"; }, true},
        MakerCase{"ProductData", GetProductDataFolder, [] { return DataHome() + "/Brenmor/VUK/ZQT"; }, false},
        MakerCase{"RatesLib", GetRatesLibFolder, [] { return DataHome() + "/Brenmor/VUK/ZQT/Lib"; }, true},
        MakerCase{"RatesData", GetRatesDataFolder, [] { return DataHome() + "/Brenmor/VUK/K7Q"; }, false}),
    [](const auto& row) { return test::CaseName(row.param.what); });

// Removing the folder between two calls shows the getter makes it again each time, not only on
// first use.
TEST(RatesLibFolder, IsMadeAgainAtEveryCall) {
  std::string lib = GetRatesLibFolder();
  ASSERT_TRUE(IsDir(lib));
  fs::remove_all(lib);
  ASSERT_FALSE(IsDir(lib));
  EXPECT_EQ(GetRatesLibFolder(), lib);
  EXPECT_TRUE(IsDir(lib));
}

TEST(MakerFolders, SettingsFileLiesInTheCommonFolderOfTheDataHome) {
  EXPECT_EQ(GetCommonVukCommonFolder() + "/k8t.ini", DataHome() + "/Brenmor/VUK/Common/k8t.ini");
}

// ---- Special folders -----------------------------------------------------

struct SpecialCase {
  // A code passed to GetSpecialFolder; 12345 is used as a code that has no mapping.
  int csidl;
  std::function<std::string()> expected;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { test::PrintFields(os, c.csidl); }

class SpecialFolderTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFolderTest, MapsToTheSystemFolder) {
  EXPECT_EQ(GetSpecialFolder(GetParam().csidl), GetParam().expected()) << GetParam().csidl;
}

// Codes with no folder on this platform, and unknown codes, give an empty text. ProgramFiles
// shares the data home with CommonAppData, and local app data maps to .local/state.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFolderTest,
    ::testing::Values(SpecialCase{kCsidlAppData, ConfigHome}, SpecialCase{kCsidlCommonAppData, DataHome},
                      SpecialCase{kCsidlLocalAppData, [] { return Home() + "/.local/state"; }},
                      SpecialCase{kCsidlDesktop, [] { return DesktopFolder(); }},
                      SpecialCase{kCsidlPersonal, [] { return DocumentsFolder(); }},
                      SpecialCase{kCsidlProgramFiles, DataHome},
                      SpecialCase{kCsidlDrives, [] { return std::string(); }},
                      SpecialCase{kCsidlRecent, [] { return std::string(); }},
                      SpecialCase{kCsidlWindows, [] { return std::string(); }},
                      SpecialCase{kCsidlSystem, [] { return std::string(); }},
                      SpecialCase{12345, [] { return std::string(); }}),
    [](const auto& row) { return test::CaseName("csidl", row.param.csidl); });

// Each named getter must return the same text as GetSpecialFolder does for its code. The drive,
// recent, windows and system getters give empty texts.
TEST(SpecialFolders, GettersAgreeWithTheirCodes) {
  EXPECT_EQ(GetAppDataFolder(), GetSpecialFolder(kCsidlAppData));
  EXPECT_EQ(GetLocalAppDataFolder(), GetSpecialFolder(kCsidlLocalAppData));
  EXPECT_EQ(GetCommonAppDataFolder(), GetSpecialFolder(kCsidlCommonAppData));
  EXPECT_EQ(GetDesktopFolder(), GetSpecialFolder(kCsidlDesktop));
  EXPECT_EQ(GetMyDocumentsFolder(), GetSpecialFolder(kCsidlPersonal));
  EXPECT_EQ(GetProgramFilesFolder(), GetSpecialFolder(kCsidlProgramFiles));
  EXPECT_EQ(GetDrivesFolder(), "");
  EXPECT_EQ(GetRecentFolder(), "");
  EXPECT_EQ(GetWindowsFolder(), "");
  EXPECT_EQ(GetSystemFolder(), "");
}

// ---- Maker INI -------------------------------------------------------------

struct StampCase {
  int y, mo, d, h, mi, s;
  std::string text;
};

void PrintTo(const StampCase& c, std::ostream* os) {
  test::PrintFields(os, c.y, c.mo, c.d, c.h, c.mi, c.s, c.text);
}

class MakerIniStampTest : public ::testing::TestWithParam<StampCase> {};
TEST_P(MakerIniStampTest, Formats) {
  const StampCase& c = GetParam();
  EXPECT_EQ(MakerIniStamp(c.y, c.mo, c.d, c.h, c.mi, c.s), c.text);
}
// The weekday is worked out from the date; the rows span a leap day (29 Feb 2024, a Thursday) and
// both sides of 2000. Day and hour have no leading zero, minutes and seconds always have two
// digits, and the month is a three-letter name.
INSTANTIATE_TEST_SUITE_P(Table, MakerIniStampTest,
                         ::testing::Values(StampCase{2011, 3, 7, 9, 5, 33, "Mon 7 Mar 2011 9:05:33"},
                                           StampCase{2024, 2, 29, 0, 0, 0, "Thu 29 Feb 2024 0:00:00"},
                                           StampCase{2000, 1, 1, 12, 30, 5, "Sat 1 Jan 2000 12:30:05"},
                                           StampCase{1999, 12, 31, 23, 59, 59, "Fri 31 Dec 1999 23:59:59"}),
                         [](const auto& row) { return test::CaseName(row.param.text); });

// The file lies in the data home's maker folder and gets a System/Created entry in the stamp
// format. The second call returns the same path without rewriting the entry, as the value "kept"
// shows.
TEST(EnsureMakerIni, CreatesTheFileOnceWithItsCreationStamp) {
  std::string path = EnsureMakerIni();
  EXPECT_EQ(path, DataHome() + "/Brenmor/VUK/brenmor.ini");
  ASSERT_TRUE(fs::exists(path));
  IniFile ini(path);
  std::string created = ini.ReadString("System", "Created", "");
  // The pattern mirrors the stamp format checked by MakerIniStampTest, since the real creation
  // time cannot be known in advance.
  EXPECT_TRUE(
      std::regex_match(created, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} "
                                           "[0-9]{1,2}:[0-9]{2}:[0-9]{2}")))
      << created;
  // An existing file is left as it is.
  ASSERT_TRUE(ini.WriteString("System", "Created", "kept"));
  EXPECT_EQ(EnsureMakerIni(), path);
  EXPECT_EQ(IniFile(path).ReadString("System", "Created", ""), "kept");
}

// ---- Temporary folder and files ------------------------------------------

TEST(TempFiles, FolderIsPrivateAndFilesAreNewAndEmpty) {
  // The temporary folder lies under the test home's tmp folder, ends in a slash, and must have
  // mode 0700 so only its owner can enter it.
  std::string temp = GetWinTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  EXPECT_EQ(temp.rfind(Home() + "/tmp/", 0), 0u) << temp;
  struct stat st {};
  ASSERT_EQ(stat(temp.c_str(), &st), 0);
  // Masking with 0777 drops the file-type bits and compares only the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Three calls must give three distinct, existing, empty files inside the folder; the set catches
  // any repeated name.
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::string f = CreateTempFile();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.rfind(temp, 0), 0u) << f;
    EXPECT_TRUE(fs::is_regular_file(f));
    EXPECT_EQ(fs::file_size(f), 0u);
    names.insert(f);
  }
  EXPECT_EQ(names.size(), 3u);
}

// ---- Program folder ------------------------------------------------------

TEST(ProgramFolder, ExeFolderAndAppFolderFile) {
  // /proc/self/exe links to the running test binary on Linux. The exe folder is that binary's
  // parent, and AppFolderFile joins a name to the folder one level above, keeping any subfolder in
  // the name.
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::string folder = exe.substr(0, exe.rfind('/'));
  EXPECT_EQ(GetExeFolder(), folder);
  std::string root = folder.substr(0, folder.rfind('/'));
  EXPECT_EQ(AppFolderFile("Rates"), root + "/Rates");
  EXPECT_EQ(AppFolderFile("bin/wrd.dat"), root + "/bin/wrd.dat");
}

// ---- Folder creation -----------------------------------------------------

TEST(ForceFolder, MakesAllMissingParentsButLeavesUrlsAlone) {
  // Three missing levels are made in one call, and a second call on the existing folder changes
  // nothing.
  std::string deep = Home() + "/x/y/z";
  ForceFolder(deep);
  EXPECT_TRUE(IsDir(deep));
  ForceFolder(deep);  // existing: nothing happens, nothing fails
  EXPECT_TRUE(IsDir(deep));

  // A path holding a scheme such as "http:" counts as an address, so no part of it is made.
  std::string url = Home() + "/http:/host/dir";
  ForceFolder(url);
  EXPECT_FALSE(fs::exists(Home() + "/http:"));
}

TEST(ForceFolder, IgnoresAFolderThatCannotBeMade) {
  std::string file = Home() + "/plain";
  std::ofstream(file) << "x";
  ForceFolder(file + "/sub");  // a file stands in the way: no exception, no folder
  EXPECT_FALSE(IsDir(file + "/sub"));
}

TEST(ForceFileFolder, MakesTheFolderOfAFile) {
  // Only the folder part is made and the file itself is not created. An empty name or a bare name
  // has no folder, so nothing appears in the working directory.
  ForceFileFolder(Home() + "/a/b/file.ci2");
  EXPECT_TRUE(IsDir(Home() + "/a/b"));
  EXPECT_FALSE(fs::exists(Home() + "/a/b/file.ci2"));
  ForceFileFolder("");  // nothing to do
  ForceFileFolder("bare-name.ci2");
  EXPECT_FALSE(fs::exists("bare-name.ci2"));
}

// ---- The program for a file ----------------------------------------------

class FindExecutableForTest : public ::testing::Test {
 protected:
  // PATH is saved so TearDown can put it back after the tests replace it to choose which lookup
  // tool is found.
  void SetUp() override {
    // An unset PATH is saved as empty, so TearDown later sets an empty PATH rather than unsetting
    // it.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    bin_ = Home() + "/bin";
    fs::create_directories(bin_);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // A stand-in for the desktop's lookup tool: .txt files are text/plain,
  // which opens with editor.desktop; anything else has no association.
  void InstallLookupTool() {
    std::string tool = bin_ + "/xdg-mime";
    // The script reads its second argument as the query kind and its third as the file or type, as
    // in "xdg-mime query filetype FILE" and "xdg-mime query default TYPE".
    std::ofstream(tool) << "#!/bin/sh\n"
                           "if [ \"$2\" = filetype ]; then\n"
                           "  case \"$3\" in *.txt) echo text/plain ;; *) echo application/x-odd ;; esac\n"
                           "elif [ \"$2\" = default ]; then\n"
                           "  [ \"$3\" = text/plain ] && echo editor.desktop\n"
                           "fi\n"
                           "exit 0\n";
    // owner_all includes execute permission, which the shell needs to run the script from PATH.
    fs::permissions(tool, fs::perms::owner_all);
    // bin_ comes first so this script shadows any xdg-mime installed on the system.
    setenv("PATH", (bin_ + ":/usr/bin:/bin").c_str(), 1);
  }

  std::string oldPath_;
  std::string bin_;
};

TEST_F(FindExecutableForTest, AnswersForExistingFilesOnly) {
  InstallLookupTool();
  std::string docs = Home() + "/docs";
  fs::create_directories(docs);
  std::ofstream(docs + "/note.txt") << "x";
  std::ofstream(docs + "/data.odd") << "x";

  struct Case {
    std::string file;
    std::string folder;
    std::string program;
  };
  // A relative name is looked up in the given folder. A file with an unknown type, a missing file
  // and an empty name all give no program. Starting from "stale", the error text must be cleared
  // in every case.
  const std::vector<Case> cases = {
      {docs + "/note.txt", "", "editor.desktop"},
      {"note.txt", docs, "editor.desktop"},
      {docs + "/data.odd", "", ""},
      {docs + "/missing.txt", "", ""},
      {"", docs, ""},
  };
  for (const Case& c : cases) {
    std::string error = "stale";
    EXPECT_EQ(FindExecutableFor(c.file, c.folder, &error), c.program) << c.file;
    EXPECT_EQ(error, "") << c.file;
  }
}

TEST_F(FindExecutableForTest, NoLookupToolMeansNoProgram) {
  // With PATH holding only the empty bin folder, the tool cannot be found; the result is empty and
  // still no error is reported.
  setenv("PATH", bin_.c_str(), 1);  // an empty folder: no tool at all
  std::string file = Home() + "/note.txt";
  std::ofstream(file) << "x";
  std::string error = "stale";
  EXPECT_EQ(FindExecutableFor(file, "", &error), "");
  EXPECT_EQ(error, "");
}

// ---- Macro lists -----------------------------------------------------------

TEST(SplitMacroList, ItemsNamesAndValues) {
  // Items split on semicolons outside quotes and are trimmed. A blank item yields an empty name
  // and value, while an item without '=' is dropped. A quoted item keeps its semicolon, commas
  // never split, and "=/nameless" keeps its value with an empty name.
  auto items = SplitMacroList(" <A>=/a ; ;noequals;\"<B>=/b;c\";<C>= /c, d ;=/nameless");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].name, "<A>");
  EXPECT_EQ(items[0].value, "/a");
  EXPECT_EQ(items[1].name, "");
  EXPECT_EQ(items[1].value, "");
  EXPECT_EQ(items[2].name, "<B>");
  EXPECT_EQ(items[2].value, "/b;c");
  EXPECT_EQ(items[3].name, "<C>");
  EXPECT_EQ(items[3].value, "/c, d");
  EXPECT_EQ(items[4].name, "");
  EXPECT_EQ(items[4].value, "/nameless");
}

struct ExpandCase {
  std::string list;
  std::string path;
  std::string expanded;
};

void PrintTo(const ExpandCase& c, std::ostream* os) { test::PrintFields(os, c.list, c.path, c.expanded); }

class ExpandPathMacrosTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPathMacrosTest, Expands) {
  EXPECT_EQ(ExpandPathMacros(GetParam().list, GetParam().path), GetParam().expanded)
      << GetParam().list << " | " << GetParam().path;
}

// Rows are named by index as well as path, since several rows share the same path.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandPathMacrosTest,
    ::testing::Values(
        // The doubled separator after the inserted folder is reduced.
        ExpandCase{"<LIB>=/data/lib", "<LIB>/Rates.ci2", "/data/lib/Rates.ci2"},
        ExpandCase{"<LIB>=/data/lib/", "<LIB>/Rates.ci2", "/data/lib/Rates.ci2"},
        // A path stored by the Windows program.
        ExpandCase{"<LIB>=/data/lib", "<LIB>\\Australia\\AU.ci2", "/data/lib/Australia/AU.ci2"},
        // Names compare without regard to case; the case of the path is kept.
        ExpandCase{"<lib>=/Data/Lib", "<LIB>/Rates.ci2", "/Data/Lib/Rates.ci2"},
        ExpandCase{"<LIB>=/Data/Lib", "<Lib>/Rates.ci2", "/Data/Lib/Rates.ci2"},
        // <USR> does not occur in <USRRAT>: names carry both brackets.
        ExpandCase{"<USR>=/u;<USRRAT>=/u/Custom Rates", "<USRRAT>/x", "/u/Custom Rates/x"},
        // The first listed name that occurs wins, and only once.
        ExpandCase{"<A>=/a;<B>=/b", "<B>/<A>/x", "<B>/a/x"}, ExpandCase{"<A>=/a", "<A>/<A>/x", "/a/<A>/x"},
        // An unknown macro is kept: the path never moves to the root.
        ExpandCase{"<LIB>=/data/lib", "<XYZ>/a.ci2", "<XYZ>/a.ci2"},
        ExpandCase{"", "<XYZ>\\a.ci2", "<XYZ>/a.ci2"},
        // A macro listed without a folder keeps the path as it stands.
        ExpandCase{"<WINDOWS>=;<LIB>=/l", "<WINDOWS>/a", "<WINDOWS>/a"},
        // An item without '=' never matches.
        ExpandCase{"<LIB>;<LIB>=/l", "<LIB>/a", "/l/a"},
        // Folders with commas and quoted folders with semicolons survive.
        ExpandCase{"<USR>=/home/u/Smith, John;<LIB>=/l", "<USR>/a", "/home/u/Smith, John/a"},
        ExpandCase{"<USR>=/home/u/Smith, John;<LIB>=/l", "<LIB>/a", "/l/a"},
        ExpandCase{"<X>=\"/odd;name\";<Y>=/y", "<X>/f", "/odd;name/f"},
        // Without a macro the path is only normalised.
        ExpandCase{"<LIB>=/l", "\\Data\\\\File.CI2", "/Data/File.CI2"}, ExpandCase{"<LIB>=/l", "", ""},
        // An address gets the folder but keeps its slashes.
        ExpandCase{"<WEB>=http://host/docs", "<WEB>/a.pdf", "http://host/docs//a.pdf"},
        ExpandCase{"<LIB>=/l", "https://host//a", "https://host//a"}),
    [](const auto& row) { return "row" + std::to_string(row.index) + "_" + PathName(row.param.path); });

// SetMacroList sets the program-wide list that the one-argument ExpandPathMacros uses; the test
// leaves it empty afterwards.
TEST(ExpandPathMacros, UsesTheProgramList) {
  SetMacroList("<LIB>=/data/lib;<HLP>=/opt/zqt/help");
  EXPECT_EQ(MacroList(), "<LIB>=/data/lib;<HLP>=/opt/zqt/help");
  EXPECT_EQ(ExpandPathMacros("<HLP>/index.html"), "/opt/zqt/help/index.html");
  SetMacroList("");
  EXPECT_EQ(ExpandPathMacros("<HLP>/index.html"), "<HLP>/index.html");
}

TEST(MacroListItem, QuotesOnlyWhatWouldSplit) {
  // Only a semicolon forces quotes. Commas stay bare because they do not split items.
  EXPECT_EQ(MacroListItem("<A>", "/a, b"), "<A>=/a, b");
  EXPECT_EQ(MacroListItem("<A>", "/a;b"), "<A>=\"/a;b\"");
  auto items = SplitMacroList(MacroListItem("<A>", "/a;b") + ";" + MacroListItem("<B>", "/b"));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].value, "/a;b");
  EXPECT_EQ(items[1].value, "/b");
}

// Only absolute values are made, with doubled separators tidied and the case of names kept.
// Relative, empty and unnamed items are skipped, and a file blocking one folder does not stop the
// rest.
TEST(CreateMacroFolders, MakesMissingAbsoluteFoldersAsListed) {
  std::string h = Home();
  fs::create_directories(h + "/exists");
  std::ofstream(h + "/exists/keep") << "x";
  std::string list = "<A>=" + h + "/App/Custom Rates;<B>=" + h + "/exists;<C>=relative-folder;" +
                     "noequals;<D>=;<E>=" + h + "/plain/sub;<F>=" + h + "//Deep//Er/";
  std::ofstream(h + "/plain") << "x";  // a file in the way of <E>
  CreateMacroFolders(list, true);
  EXPECT_TRUE(IsDir(h + "/App/Custom Rates"));
  EXPECT_FALSE(IsDir(h + "/APP"));
  EXPECT_TRUE(fs::exists(h + "/exists/keep"));
  EXPECT_FALSE(fs::exists("relative-folder"));
  EXPECT_FALSE(fs::exists("noequals"));
  EXPECT_TRUE(IsDir(h + "/Deep/Er"));  // after the failing <E>, the walk went on
  // An empty list must do nothing and must not fail.
  CreateMacroFolders("", true);
}

TEST(AddWinFolderTags, AppendsTheTagsInOrder) {
  // Eight tags follow the given items in a fixed order. Tags with no folder on this platform are
  // listed with empty values, and the result has no trailing semicolon.
  std::string list = AddWinFolderTags("<LIB>=/l");
  auto items = SplitMacroList(list);
  ASSERT_EQ(items.size(), 9u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"<LIB>", "/l"},
      {"<WINCOMAPP>", GetAppDataFolder()},
      {"<WINUSRAPP>", GetLocalAppDataFolder()},
      {"<WINDOWS>", ""},
      {"<WINSYS>", ""},
      {"<WINTEMP>", GetWinTempFolder()},
      {"<WINDESK>", GetDesktopFolder()},
      {"<WINRECDOC>", ""},
      {"<WINMYDOC>", GetMyDocumentsFolder()},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(items[i].name, expected[i].first);
    EXPECT_EQ(items[i].value, expected[i].second) << expected[i].first;
  }
  EXPECT_NE(list.back(), ';');
  // The temporary folder ends in a slash, and the doubled separator after expansion is reduced,
  // giving GetWinTempFolder() + "x.html".
  EXPECT_EQ(ExpandPathMacros(list, "<WINTEMP>/x.html"), GetWinTempFolder() + "x.html");
}

TEST(AddWinFolderTags, KeepsATagAlreadyListed) {
  struct Case {
    std::string list;
    std::size_t items;
  };
  // A tag already listed, in any case, is not added again, so "<wintemp>=/mine;" grows to 8 items
  // rather than 9 and keeps its own value. An empty list gets the 8 tags and a one-item list gets
  // 9, and a given trailing semicolon must not become ";;".
  for (const Case& c : std::vector<Case>{{"<wintemp>=/mine;", 8u}, {"", 8u}, {"<A>=/a;", 9u}}) {
    std::string list = AddWinFolderTags(c.list);
    auto items = SplitMacroList(list);
    EXPECT_EQ(items.size(), c.items) << c.list;
    EXPECT_EQ(list.find(";;"), std::string::npos) << list;
    EXPECT_NE(list.back(), ';');
    if (c.list.rfind("<wintemp>", 0) == 0) {
      EXPECT_EQ(items[0].name, "<wintemp>");
      EXPECT_EQ(items[0].value, "/mine");
      EXPECT_EQ(ExpandPathMacros(list, "<WINTEMP>/x"), "/mine/x");
    }
  }
}

}  // namespace
}  // namespace zqt
