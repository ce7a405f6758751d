#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/system/GeneralHelpers.h"
#include "common/system/SystemHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Version.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string TestPath(const std::string& name) { return (test::TestHome() / name).string(); }

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::string ReadBytes(const std::string& file) {
  std::string bytes;
  ReadFileBytes(file, bytes);
  return bytes;
}

// --- HTML snippets ----------------------------------------------------------

struct SnippetCase {
  const char* name;
  std::function<std::string(bool)> make;
  std::string withHtml;
  std::string withoutHtml;
};

class HtmlSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(HtmlSnippetTest, FollowsTheFlag) {
  const auto& c = GetParam();
  EXPECT_EQ(c.make(true), c.withHtml);
  EXPECT_EQ(c.make(false), c.withoutHtml);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlSnippetTest,
    ::testing::Values(
        SnippetCase{"TdWithAttributes", [](bool h) { return HtmlTdIf("class=x", "5", h); },
                    "<td class=x>5</td>", "5"},
        SnippetCase{"TdEmptyText", [](bool h) { return HtmlTdIf("class=x", "", h); }, "", ""},
        SnippetCase{"TdNoAttributes", [](bool h) { return HtmlTdIf("", "a b", h); }, "<td>a b</td>",
                    "a b"},
        SnippetCase{"TdRight", [](bool h) { return HtmlTdRightIf("$1.00", h); },
                    "<td align=right>$1.00</td>", "$1.00"},
        SnippetCase{"TdRightEmpty", [](bool h) { return HtmlTdRightIf("", h); }, "", ""},
        SnippetCase{"Tr", [](bool h) { return HtmlTrIf("class=rowodd", "<td>1</td>", h); },
                    "<tr class=rowodd><td>1</td></tr>", "<td>1</td>"},
        SnippetCase{"Th", [](bool h) { return HtmlThIf("", "Payment<br>Number", h); },
                    "<th>Payment<br>Number</th>", "Payment<br>Number"},
        SnippetCase{"Table",
                    [](bool h) { return HtmlTableIf("class=\"mortgage\"", "<tr></tr>", h); },
                    "<table class=\"mortgage\"><tbody><tr></tr></tbody></table>", "<tr></tr>"},
        SnippetCase{"TableNoAttributes", [](bool h) { return HtmlTableIf("", "x", h); },
                    "<table><tbody>x</tbody></table>", "x"},
        SnippetCase{"TableEmptyBody", [](bool h) { return HtmlTableIf("a=b", "", h); }, "", ""},
        SnippetCase{"LineBreak", [](bool h) { return LineBreak(h); }, "<br>", "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlOutputTest, UnflaggedSnippetsFollowTheProgramSwitch) {
  ASSERT_FALSE(HtmlOutput) << "the switch is off at start";
  EXPECT_EQ(HtmlTd("class=x", "5"), "5");
  EXPECT_EQ(HtmlTr("", "r"), "r");
  EXPECT_EQ(HtmlTh("", "h"), "h");
  EXPECT_EQ(HtmlTable("", "t"), "t");
  HtmlOutput = true;
  EXPECT_EQ(HtmlTd("class=x", "5"), "<td class=x>5</td>");
  EXPECT_EQ(HtmlTr("", "r"), "<tr>r</tr>");
  EXPECT_EQ(HtmlTh("", "h"), "<th>h</th>");
  EXPECT_EQ(HtmlTable("", "t"), "<table><tbody>t</tbody></table>");
}

// --- Versions ---------------------------------------------------------------

struct PackCase {
  int64_t major, minor, release, build;
  int32_t packed;
};

class PackVersionTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackVersionTest, PacksAndSplits) {
  const auto& c = GetParam();
  EXPECT_EQ(PackVersion(c.major, c.minor, c.release, c.build), c.packed);
  const VersionParts v = SplitVersion(c.packed);
  EXPECT_EQ(v.major, c.major);
  EXPECT_EQ(v.minor, c.minor);
  EXPECT_EQ(v.release, c.release);
  EXPECT_EQ(v.build, c.build);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackVersionTest,
                         ::testing::Values(PackCase{4, 0, 2, 15, 4000215}, PackCase{0, 0, 0, 0, 0},
                                           PackCase{5, 29, 0, 1, 5290001},
                                           PackCase{99, 99, 99, 99, 99999999},
                                           PackCase{2147, 48, 36, 47, 2147483647}));

struct FormatCase {
  int code;
  int64_t major, minor, release, build;
  std::string text;
};

class FormatVersionTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatVersionTest, WritesTheCodesForm) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatVersion(c.code, c.major, c.minor, c.release, c.build), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatVersionTest,
    ::testing::Values(FormatCase{0, 4, 0, 2, 15, "4.0.2.15"}, FormatCase{1, 4, 0, 2, 15, "4.0.15"},
                      FormatCase{2, 4, 0, 2, 15, "4.0"}, FormatCase{3, 4, 0, 2, 15, "4.0.2"},
                      FormatCase{4, 4, 0, 2, 15, "4000215"},
                      FormatCase{5, 4, 0, 2, 15, "4,0,2,15"}, FormatCase{6, 4, 0, 2, 15, "4020"},
                      FormatCase{6, 12, 3, 4, 5, "1234"}, FormatCase{6, 1, 0, 0, 7, "1000"},
                      FormatCase{7, 4, 0, 2, 15, "4.0.2 Build 15"},
                      FormatCase{7, 4, 0, 2, 0, "4.0.2"}, FormatCase{8, 4, 0, 2, 15, "15"},
                      FormatCase{9, 4, 0, 2, 15, "4"}, FormatCase{10, 4, 0, 2, 15, "0"},
                      FormatCase{11, 4, 0, 2, 15, "2"}, FormatCase{12, 4, 0, 2, 15, ""},
                      FormatCase{-1, 4, 0, 2, 15, ""}));

struct TextCase {
  std::string in;
  std::string out;
};

class PackVersionTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PackVersionTextTest, PacksTheDottedText) {
  EXPECT_EQ(PackVersionText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackVersionTextTest,
                         ::testing::Values(TextCase{"4.0.2", "4000200"},
                                           TextCase{"4.0.2.15", "4000215"},
                                           TextCase{"1.2.3.4.5", "1020304"},
                                           TextCase{"4.x.2", "4000200"}, TextCase{"", "0"},
                                           TextCase{" 5 . 29 ", "5290000"}));

struct InfoCase {
  std::string text;
  int code;
  std::string out;
};

class FormatVersionInfoTextTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(FormatVersionInfoTextTest, ReadsFourParts) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatVersionInfoText(c.text, c.code), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatVersionInfoTextTest,
                         ::testing::Values(InfoCase{"4.0.2.15 (beta)", 0, "4.0.2.15"},
                                           InfoCase{"4. 0 .2", 0, "4.0.2.0"},
                                           InfoCase{"5.29", 2, "5.29"},
                                           InfoCase{"4..2.15", 0, "4.0.2.15"},
                                           InfoCase{"", 0, "0.0.0.0"},
                                           InfoCase{"(built by hand)", 7, "0.0.0"},
                                           InfoCase{"4.1.3.7.9", 7, "4.1.3 Build 7"}));

TEST(VersionOfFileTest, OnlyTheProgramCarriesAVersion) {
  EXPECT_EQ(VersionOfFile(TestPath("missing.bin"), 0), "");
  const std::string other = TestPath("other.bin");
  WriteBytes(other, "x");
  EXPECT_EQ(VersionOfFile(other, 0), "0.0.0.0");
  ASSERT_FALSE(ProgramFile().empty());
  EXPECT_EQ(VersionOfFile(ProgramFile(), 3), ZQT_VERSION_TEXT);
  EXPECT_EQ(ExeVersionStr(0), std::string(ZQT_VERSION_TEXT) + ".0");
  EXPECT_EQ(ExeVersionStr(7), ZQT_VERSION_TEXT);
}

// --- Numbers ----------------------------------------------------------------

struct LoanCase {
  int32_t n, perYear;
  double principal, rate;
  double payment;  // to the cent
};

class LoanPaymentTest : public ::testing::TestWithParam<LoanCase> {};

TEST_P(LoanPaymentTest, GivesTheInstalment) {
  const auto& c = GetParam();
  const double got = LoanPayment(c.n, c.perYear, c.principal, c.rate);
  EXPECT_NEAR(std::round(got * 100) / 100, c.payment, 1e-9) << got;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoanPaymentTest,
                         ::testing::Values(LoanCase{24, 12, 10000, 12, 470.73},
                                           LoanCase{360, 12, 300000, 6, 1798.65},
                                           LoanCase{4, 1, 1000, 10, 315.47},
                                           LoanCase{10, 12, 1000, 0, 100.0},
                                           LoanCase{0, 12, 1000, 5, 0.0},
                                           LoanCase{12, 0, 1000, 5, 0.0}));

TEST(BumpCounterTest, AddsToTheRunningTotal) {
  EXPECT_EQ(BumpCounter(1), 1);
  EXPECT_EQ(BumpCounter(5), 6);
  EXPECT_EQ(BumpCounter(-2), 4);
  ResetGeneralHelpers();
  EXPECT_EQ(BumpCounter(3), 3);
}

TEST(NewGuidStrTest, IsABracedLowerCaseRandomGuid) {
  static const std::regex form(
      "\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string g = NewGuidStr();
    EXPECT_EQ(g.size(), 38u);
    EXPECT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 50u) << "every GUID is new";
}

class Md5HexUpperTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(Md5HexUpperTest, DigestsTheWindows1252Bytes) {
  EXPECT_EQ(Md5HexUpper(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Md5HexUpperTest,
    ::testing::Values(TextCase{"", "D41D8CD98F00B204E9800998ECF8427E"},
                      TextCase{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                      TextCase{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                      TextCase{"42secret", "D1AFEB36BA90AEA40DA8C47DA3591A11"},
                      // One byte each in Windows-1252: 0xE9 and 0x80.
                      TextCase{"\xC3\xA9", "3406877694691DDD1DFB0ACA54681407"},
                      TextCase{"\xE2\x82\xAC", "8D39DD7EEF115EA6975446EF4082951F"}));

// --- Bit sets ---------------------------------------------------------------

template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

struct SetCase {
  int width;
  int element;
};

class BitSetTest : public ::testing::TestWithParam<SetCase> {};

template <class T>
void CheckIntegerSet(int element, bool testable) {
  for (const T start : {T{0}, static_cast<T>(~T{0})}) {
    T set = start;
    SetInclude(set, element);
    std::vector<uint8_t> expected = BytesOf(start);
    expected[static_cast<std::size_t>(element / 8)] |= static_cast<uint8_t>(1u << (element % 8));
    EXPECT_EQ(BytesOf(set), expected);
    if constexpr (!std::same_as<T, uint64_t>) {
      if (testable) {
        EXPECT_TRUE(SetTest(set, element));
      }
    }
    SetExclude(set, element);
    expected[static_cast<std::size_t>(element / 8)] &= static_cast<uint8_t>(~(1u << (element % 8)));
    EXPECT_EQ(BytesOf(set), expected);
    if constexpr (!std::same_as<T, uint64_t>) {
      if (testable) {
        EXPECT_FALSE(SetTest(set, element));
      }
    }
  }
}

TEST_P(BitSetTest, TouchesOnlyTheElementsBit) {
  const auto& c = GetParam();
  switch (c.width) {
    case 1: CheckIntegerSet<uint8_t>(c.element, true); break;
    case 2: CheckIntegerSet<uint16_t>(c.element, true); break;
    case 4: CheckIntegerSet<uint32_t>(c.element, true); break;
    case 8: CheckIntegerSet<uint64_t>(c.element, false); break;
    case 32: {
      for (const uint8_t fill : {uint8_t{0}, uint8_t{0xFF}}) {
        Set256 set;
        set.fill(fill);
        Set256 expected = set;
        SetInclude(set, c.element);
        expected[static_cast<std::size_t>(c.element / 8)] |= static_cast<uint8_t>(1u << (c.element % 8));
        EXPECT_EQ(set, expected);
        EXPECT_TRUE(SetTest(set, c.element));
        SetExclude(set, c.element);
        expected[static_cast<std::size_t>(c.element / 8)] &= static_cast<uint8_t>(~(1u << (c.element % 8)));
        EXPECT_EQ(set, expected);
        EXPECT_FALSE(SetTest(set, c.element));
      }
      break;
    }
    default: FAIL() << "no set of width " << c.width;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BitSetTest,
                         ::testing::Values(SetCase{1, 0}, SetCase{1, 7}, SetCase{2, 9},
                                           SetCase{2, 15}, SetCase{4, 0}, SetCase{4, 31},
                                           SetCase{8, 40}, SetCase{8, 63}, SetCase{32, 0},
                                           SetCase{32, 40}, SetCase{32, 255}));

TEST(BitSetTest, ElementFortyIsBitZeroOfTheSixthByte) {
  uint64_t set = 0;
  SetInclude(set, 40);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 0}));
  Set256 wide{};
  SetInclude(wide, 40);
  EXPECT_EQ(wide[5], 1);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), 0), 31);
}

// --- Files ------------------------------------------------------------------

class SaveTextFileTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SaveTextFileTest, WritesLinesWithCrLf) {
  const std::string file = TestPath("lines.txt");
  ASSERT_TRUE(SaveTextFile(GetParam().in, file));
  EXPECT_EQ(ReadBytes(file), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTextFileTest,
                         ::testing::Values(TextCase{"", ""}, TextCase{"a", "a\r\n"},
                                           TextCase{"a\nb", "a\r\nb\r\n"},
                                           TextCase{"a\r\n", "a\r\n"},
                                           TextCase{"a\rb\n", "a\r\nb\r\n"},
                                           TextCase{"a\n\nb", "a\r\n\r\nb\r\n"},
                                           TextCase{"caf\xC3\xA9\r\nx", "caf\xC3\xA9\r\nx\r\n"}));

TEST(SaveTextFileTest, FailsIntoAMissingFolder) {
  EXPECT_FALSE(SaveTextFile("x", TestPath("no/such/folder/f.txt")));
}

TEST(LoadTextFileTest, ReadsWholeTextsOfEveryOrigin) {
  EXPECT_EQ(LoadTextFile(TestPath("missing.txt")), "");
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xEF\xBB\xBFhi", "hi"},
      {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},  // written by the earlier program
  };
  for (const auto& c : cases) {
    const std::string file = TestPath("in.txt");
    WriteBytes(file, c.bytes);
    EXPECT_EQ(LoadTextFile(file), c.text);
  }
}

class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestPath("list");
    fs::create_directories(fs::path(folder_) / "sub");
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext"}) WriteBytes(folder_ + "/" + name, "x");
  }
  std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::string folder_;
};

TEST_F(ListFilesTest, MatchesTheMaskWithoutRegardToCase) {
  const struct {
    std::string mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"B.TXT", "a.txt"}},
      {"?.dat", {"c.dat"}},
      {"*.*", {".", "..", "B.TXT", "a.txt", "c.dat", "noext", "sub"}},
      {"*", {".", "..", "B.TXT", "a.txt", "c.dat", "noext", "sub"}},
      {"s*", {"sub"}},
      {"*.none", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> list;
    ListFiles(c.mask, folder_ + "//", list, true);
    std::vector<std::string> expected;
    for (const auto& n : c.names) expected.push_back(folder_ + "/" + n);
    EXPECT_EQ(Sorted(list), expected) << c.mask;
  }
}

TEST_F(ListFilesTest, AppendsUnlessAskedToClear) {
  std::vector<std::string> list{"kept"};
  ListFiles("*.dat", folder_, list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", folder_ + "/c.dat"}));
  ListFiles("*.dat", folder_, list, true);
  EXPECT_EQ(list, (std::vector<std::string>{folder_ + "/c.dat"}));
  ListFiles("*", folder_ + "/missing", list, false);
  EXPECT_EQ(list, (std::vector<std::string>{folder_ + "/c.dat"}));
}

TEST(FileSizeOfTest, SizesFilesButNotTheProgramItself) {
  const std::string five = TestPath("five.bin");
  WriteBytes(five, "12345");
  EXPECT_EQ(FileSizeOf(five), 5);
  EXPECT_EQ(FileSizeOf(TestPath("missing.bin")), 0);
  EXPECT_EQ(FileSizeOf(test::TestHome().string()), 0) << "a folder has no size";
  const std::string exe = ProgramFile();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(FileSizeOf(exe), 0);
  const std::string copy = TestPath("copy-of-program");
  fs::copy_file(exe, copy);
  EXPECT_EQ(FileSizeOf(copy), static_cast<int32_t>(fs::file_size(exe)));
  const std::string readOnly = TestPath("ro.bin");
  WriteBytes(readOnly, "abc");
  chmod(readOnly.c_str(), 0444);
  EXPECT_EQ(FileSizeOf(readOnly), 3);
  EXPECT_TRUE(IsReadOnly(readOnly)) << "sizing leaves the file as it was";
}

TEST(FileDateTimeTest, GivesTheLocalModificationTimeAsADayNumber) {
  EXPECT_EQ(FileDateTime(TestPath("missing.bin")), 0);
  const std::string file = TestPath("dated.bin");
  WriteBytes(file, "x");
  std::tm local{};
  local.tm_year = 2011 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 33;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // 7 March 2011 is day 40609 counted from 30 December 1899.
  EXPECT_NEAR(FileDateTime(file), 40609 + (9 * 3600 + 5 * 60 + 33) / 86400.0, 1e-9);
  EXPECT_GT(ExeDateTime(), 40609);
}

TEST(ReadOnlyTest, ReadsAndClearsTheAttribute) {
  EXPECT_FALSE(IsReadOnly(TestPath("missing.bin")));
  const std::string file = TestPath("ro.bin");
  WriteBytes(file, "x");
  chmod(file.c_str(), 0644);
  EXPECT_FALSE(IsReadOnly(file));
  chmod(file.c_str(), 0444);
  EXPECT_TRUE(IsReadOnly(file));
  ClearReadOnly(file);
  EXPECT_FALSE(IsReadOnly(file));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// --- Opening documents: the texts -------------------------------------------

TEST(OpenDocTextTest, NoAssociationNamesThePathAndType) {
  EXPECT_EQ(NoAssociationText("/data/Manual.PDF"),
            "Unable to execute /data/Manual.PDF\r\nbecause your computer has not registered any\r\n"
            "program associated with files of type \".PDF\"");
}

struct ConfirmCase {
  bool guidance;
  int mode;
  std::string text;
};

class OpenDocConfirmTextTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(OpenDocConfirmTextTest, BuildsTheQuestion) {
  const auto& c = GetParam();
  EXPECT_EQ(OpenDocConfirmText("/home/u/Docs/Zopal//Manual.pdf", c.guidance, c.mode), c.text);
}

const std::string kGuidance =
    "1. You are about to be transferred to the Brenmor website\r\nto download this file: \r\n\r\n"
    "\"Manual.pdf\"\r\n\r\nThis will only work if your internet\r\nbrowser it set up correctly.";
const std::string kEither =
    "\r\n2. Either\r\n   (a) You will be asked where you want to save the file, or\r\n"
    "   (b) Adobe Acrobat Reader will download the file and you can use\r\n"
    "        its File -> Save As command to save the file.\r\n\r\n"
    "3. In each case you must save to this folder (write it down now):\r\n\r\n"
    "\"/home/u/Docs/Zopal\"";
const std::string kMustSave =
    "\r\n2. You must save to this folder (write it down now), otherwise you\r\n"
    "will not be able to access the file through the program:\r\n\r\n\"/home/u/Docs/Zopal\"";
const std::string kProceed = "\r\n\r\nProceed?";

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDocConfirmTextTest,
    ::testing::Values(ConfirmCase{true, 0, kGuidance + "\r\n" + kEither + kProceed},
                      ConfirmCase{true, 2, kGuidance + "\r\n" + kEither + kProceed},
                      ConfirmCase{false, 0, kEither + kProceed},
                      ConfirmCase{false, 4, kMustSave + kProceed},
                      ConfirmCase{true, 6, kGuidance + kProceed},
                      ConfirmCase{false, 6, "\r\nProceed?"}, ConfirmCase{true, 1, ""},
                      ConfirmCase{true, 3, ""}, ConfirmCase{false, 5, ""},
                      ConfirmCase{false, 7, ""}));

// --- Developer mode ---------------------------------------------------------

struct DevCase {
  bool developerMode;
  const char* iniText;  // null: no switch file
  bool devMachine;
};

class DeveloperModeTest : public ::testing::TestWithParam<DevCase> {};

TEST_P(DeveloperModeTest, NeedsTheSettingAndTheSwitchFile) {
  const auto& c = GetParam();
  EXPECT_FALSE(DevSourcePresent()) << "off by default";
  const std::string ini = TestPath("dev.ini");
  if (c.iniText) WriteBytes(ini, c.iniText);
  SetDevIniFile(ini);
  SetDeveloperMode(c.developerMode);
  EXPECT_EQ(DevSourcePresent(), c.developerMode);
  EXPECT_EQ(RunningOnDevMachine(), c.devMachine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeveloperModeTest,
    ::testing::Values(DevCase{false, "[Ident]\nIsDevMachine=1\n", false},
                      DevCase{true, nullptr, false}, DevCase{true, "[Ident]\nIsDevMachine=1\n", true},
                      DevCase{true, "[ident]\nisdevmachine=2\n", true},
                      DevCase{true, "[Ident]\nIsDevMachine=0\n", false},
                      DevCase{true, "[Ident]\nIsDevMachine=yes\n", false},
                      DevCase{true, "[Other]\nIsDevMachine=1\n", false}));

}  // namespace
}  // namespace zqt
