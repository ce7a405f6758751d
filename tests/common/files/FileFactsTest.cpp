/*
 * Exercises the file-fact helpers on real files under the test home. It covers folder listing by
 * wildcard mask, size, modification time as a day number, the read-only state and a CRC-32
 * checksum. Each test builds its own files with WriteBytes, chmod or utimensat and compares the
 * helper's answer with values worked out by hand.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/FileFacts.h"
#include "platform/Folders.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string TestPath(const std::string& name) { return (test::TestHome() / name).string(); }

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// --- Folder listings --------------------------------------------------------

class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestPath("list");
    fs::create_directories(fs::path(folder_) / "sub");
    // Four files plus a subfolder; the upper-case B.TXT and the extensionless noext test case
    // folding and masks without a dot.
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
    // The folder is passed with a doubled trailing slash, yet every result has one "/" between
    // folder and name. Both "*" and "*.*" list ".", "..", the subfolder and noext, so "*.*" does
    // not require a dot. Sorting removes any dependence on listing order.
    ListFiles(c.mask, folder_ + "//", list, true);
    std::vector<std::string> expected;
    for (const auto& n : c.names) expected.push_back(folder_ + "/" + n);
    EXPECT_EQ(Sorted(list), expected) << c.mask;
  }
}

TEST_F(ListFilesTest, AppendsUnlessAskedToClear) {
  std::vector<std::string> list{"kept"};
  // false appends to the existing entries, true clears them first, and a folder that does not
  // exist adds nothing.
  ListFiles("*.dat", folder_, list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", folder_ + "/c.dat"}));
  ListFiles("*.dat", folder_, list, true);
  EXPECT_EQ(list, (std::vector<std::string>{folder_ + "/c.dat"}));
  ListFiles("*", folder_ + "/missing", list, false);
  EXPECT_EQ(list, (std::vector<std::string>{folder_ + "/c.dat"}));
}

// --- Size, date and read-only state -----------------------------------------

TEST(FileSizeOfTest, SizesFilesButNotTheProgramItself) {
  const std::string five = TestPath("five.bin");
  WriteBytes(five, "12345");
  EXPECT_EQ(FileSizeOf(five), 5);
  EXPECT_EQ(FileSizeOf(TestPath("missing.bin")), 0);
  EXPECT_EQ(FileSizeOf(test::TestHome().string()), 0) << "a folder has no size";
  const std::string exe = ProgramFile();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(IsRunningProgram(exe));
  // The program's own file reports 0 while a byte copy of it reports its real size, so the zero
  // depends on the path being the running program, not on its contents.
  EXPECT_EQ(FileSizeOf(exe), 0);
  const std::string copy = TestPath("copy-of-program");
  fs::copy_file(exe, copy);
  EXPECT_FALSE(IsRunningProgram(copy));
  EXPECT_EQ(FileSizeOf(copy), static_cast<int32_t>(fs::file_size(exe)));
  const std::string readOnly = TestPath("ro.bin");
  WriteBytes(readOnly, "abc");
  chmod(readOnly.c_str(), 0444);
  // The read-only file is still sized, and the next line checks that sizing did not clear its
  // attribute.
  EXPECT_EQ(FileSizeOf(readOnly), 3);
  EXPECT_TRUE(IsReadOnly(readOnly)) << "sizing leaves the file as it was";
}

TEST(FileDateTimeTest, GivesTheLocalModificationTimeAsADayNumber) {
  EXPECT_EQ(FileDateTime(TestPath("missing.bin")), 0);
  const std::string file = TestPath("dated.bin");
  WriteBytes(file, "x");
  std::tm local{};
  local.tm_year = 2011 - 1900;
  // tm_mon counts from zero, so 2 is March. A tm_isdst of -1 lets mktime decide whether daylight
  // saving applies on that date.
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
  // ExeDateTime is only checked to be later than that date.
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
  // Clearing read-only adds only the owner write bit: 0444 becomes 0644, leaving group and others
  // without write access.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// --- Checksum ---------------------------------------------------------------

struct ChecksumCase {
  const char* name;
  std::string bytes;
  uint32_t crc;
};

void PrintTo(const ChecksumCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.bytes.size(), c.crc);
}

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  // Bytes cycle through 0..250, so byte 251 is 0 again. At 10000 bytes the pattern is more than
  // two 4096-byte stretches plus a partial one.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

class FileChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(FileChecksumTest, IsTheStandardCrc32) {
  const std::string file = TestPath("data.bin");
  WriteBytes(file, GetParam().bytes);
  EXPECT_EQ(FileChecksum(file), GetParam().crc);
}

// "123456789" giving 0xCBF43926 is the usual CRC-32 check value, and an empty file gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, FileChecksumTest,
                         ::testing::Values(ChecksumCase{"Empty", "", 0},
                                           ChecksumCase{"Abc", "abc", 0x352441C2u},
                                           ChecksumCase{"CheckValue", "123456789", 0xCBF43926u},
                                           ChecksumCase{"OneFullBlock", std::string(4096, 'a'), 0x9C99DC73u},
                                           ChecksumCase{"SeveralBlocks", Pattern(10000), 0xA5BB3071u}),
                         test::TestNames{});

TEST(FileChecksumTest, AFileThatCannotBeOpenedGivesZero) {
  EXPECT_EQ(FileChecksum(TestPath("missing.bin")), 0u);
  // An unopenable file and an empty path both give 0, the same as an empty file, so 0 alone does
  // not reveal a read failure.
  EXPECT_EQ(FileChecksum(""), 0u);
}

}  // namespace
}  // namespace zqt
