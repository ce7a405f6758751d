/*
 * Checks CopyFileChecked and RotateBackups against real files under the test home folder. A shared
 * fixture writes an eight-byte source. Table-driven copy cases build a target state, can make one
 * step of the atomic write fail through ScopedAtomicFault, and then compare the return code and
 * the target's bytes. The copy cases hold that a failed copy leaves an existing target byte for
 * byte as it was. The rotation cases lay out a file and its backups, rotate them, and read back
 * every expected file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/files/FileCopy.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

// Reads the whole file with ReadFileBytes into a fresh string, so comparisons cover the raw bytes,
// embedded NULs included.
std::string Slurp(const std::string& p) {
  std::string s;
  ReadFileBytes(p, s);
  return s;
}

// Creates any missing parent folders first, then writes in binary mode so the bytes land
// unchanged, NULs included.
void Put(const std::string& p, const std::string& bytes) {
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class FileCopyTest : public ::testing::Test {
 protected:
  std::string dir = (zqt::test::TestHome() / "files").string();
  std::string source = dir + "/source.dat";
  // The explicit length 8 keeps the NUL in the middle. Built from the literal alone, the string
  // would stop at the NUL and hold only "new", three bytes.
  void SetUp() override { Put(source, std::string("new\0data", 8)); }
};

// One copy scenario: prepare runs inside the fixture folder before the copy and may leave a file,
// a folder or nothing at the target path it returns.
struct CopyCase {
  const char* name;
  std::function<std::string(const std::string& dir)> prepare;  // returns the target
  std::string sourceOverride;                                  // relative to dir when set
  AtomicStep fault;                                            // injected failure
  // code is the exact value CopyFileChecked must return; targetHasNewData says the target must
  // then hold the eight source bytes.
  int code;
  bool targetHasNewData;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.sourceOverride, c.fault, c.code, c.targetHasNewData);
}

class CopyFileCheckedCases : public FileCopyTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyFileCheckedCases, ReportsTheOutcomeAndNeverLosesTheOldTarget) {
  const auto& c = GetParam();
  const std::string target = c.prepare(dir);
  // Whether a target existed is recorded before the copy so a failed copy can be compared with the
  // old bytes. When no regular file is there, before stays empty and is never checked.
  const bool hadTarget = fs::is_regular_file(target);
  const std::string before = hadTarget ? Slurp(target) : std::string();
  // An empty override uses the fixture's source. Otherwise the name is joined to dir, so
  // "missing.dat" gives dir + "/missing.dat", which does not exist.
  const std::string src = c.sourceOverride.empty() ? source : dir + "/" + c.sourceOverride;
  int code;
  {
    // The predicate fails only the step the case names. The inner block destroys the fault before
    // the reads below, so they run without it.
    ScopedAtomicFault fault([&](AtomicStep step, const fs::path&) { return step == c.fault; });
    code = CopyFileChecked(src, target);
  }
  EXPECT_EQ(code, c.code);
  // With neither the flag nor an old target, only the code is checked, as in source_is_a_folder.
  if (c.targetHasNewData) {
    EXPECT_EQ(Slurp(target), std::string("new\0data", 8));
  } else if (hadTarget) {
    EXPECT_EQ(Slurp(target), before);
  }
}

// Expected codes as these cases fix them: 0 on success, 1 when the source is missing or a folder,
// 2 when the target's folder cannot be made, 3 when writing or creating the copy fails, and -1
// when the old target cannot be replaced, including when it is a folder.
INSTANTIATE_TEST_SUITE_P(Cases, CopyFileCheckedCases,
                         ::testing::Values(CopyCase{"new_target",
                                                    [](const std::string& d) { return d + "/t.dat"; }, "",
                                                    AtomicStep::None, 0, true},
                                           CopyCase{"replaces_target",
                                                    [](const std::string& d) {
                                                      Put(d + "/t.dat", "old");
                                                      return d + "/t.dat";
                                                    },
                                                    "", AtomicStep::None, 0, true},
                                           CopyCase{"makes_missing_folders",
                                                    [](const std::string& d) { return d + "/x/y/z/t.dat"; },
                                                    "", AtomicStep::None, 0, true},
                                           CopyCase{"no_source",
                                                    [](const std::string& d) {
                                                      Put(d + "/t.dat", "old");
                                                      return d + "/t.dat";
                                                    },
                                                    "missing.dat", AtomicStep::None, 1, false},
                                           CopyCase{"source_is_a_folder",
                                                    [](const std::string& d) {
                                                      fs::create_directories(d + "/srcdir");
                                                      return d + "/t.dat";
                                                    },
                                                    "srcdir", AtomicStep::None, 1, false},
                                           CopyCase{"folder_blocked_by_a_file",
                                                    [](const std::string& d) {
                                                      // A plain file named blocker sits where a folder is
                                                      // needed, so the parent folder of blocker/t.dat
                                                      // cannot be created.
                                                      Put(d + "/blocker", "file, not folder");
                                                      return d + "/blocker/t.dat";
                                                    },
                                                    "", AtomicStep::None, 2, false},
                                           CopyCase{"cannot_save",
                                                    [](const std::string& d) {
                                                      Put(d + "/t.dat", "old");
                                                      return d + "/t.dat";
                                                    },
                                                    "", AtomicStep::Write, 3, false},
                                           CopyCase{"cannot_create_the_copy",
                                                    [](const std::string& d) {
                                                      Put(d + "/t.dat", "old");
                                                      return d + "/t.dat";
                                                    },
                                                    "", AtomicStep::Create, 3, false},
                                           CopyCase{"old_target_cannot_be_replaced",
                                                    [](const std::string& d) {
                                                      Put(d + "/t.dat", "old");
                                                      return d + "/t.dat";
                                                    },
                                                    "", AtomicStep::Replace, -1, false},
                                           CopyCase{"target_is_a_folder",
                                                    [](const std::string& d) {
                                                      // The inner subfolder makes t.dat a non-empty
                                                      // folder; the next test checks that it survives the
                                                      // copy.
                                                      fs::create_directories(d + "/t.dat/inner");
                                                      return d + "/t.dat";
                                                    },
                                                    "", AtomicStep::None, -1, false}),
                         test::TestNames());

TEST_F(FileCopyTest, AFolderTargetStaysAsItWas) {
  fs::create_directories(dir + "/t.dat/inner");
  // kCopyCannotReplace is the same -1 that the target_is_a_folder case expects.
  EXPECT_EQ(CopyFileChecked(source, dir + "/t.dat"), kCopyCannotReplace);
  EXPECT_TRUE(fs::is_directory(dir + "/t.dat/inner"));
}

struct RotateCase {
  const char* name;
  std::string file;  // relative
  // Backup suffixes, newest first, separated by ';' or ', ', with or without a leading dot.
  std::string extensions;
  std::vector<std::pair<std::string, std::string>> before;  // relative name, content
  std::vector<std::pair<std::string, std::string>> after;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.file, c.extensions, c.before, c.after);
}

class RotateBackupsCases : public FileCopyTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateBackupsCases, ShiftsTheFileThroughItsBackups) {
  const auto& c = GetParam();
  for (const auto& [name, content] : c.before) Put(dir + "/" + name, content);
  // Both outputs start as "unset" so the checks prove that RotateBackups writes the result path
  // and clears the error.
  std::string result = "unset";
  std::string error = "unset";
  ASSERT_TRUE(RotateBackups(dir + "/" + c.file, c.extensions, result, &error));
  EXPECT_EQ(result, dir + "/" + c.file);
  EXPECT_TRUE(error.empty());
  for (const auto& [name, content] : c.after) EXPECT_EQ(Slurp(dir + "/" + name), content) << name;
}

// In older_backup_overwritten_by_newer, v3 is copied to a.~i2 and the old a.~i2 (v2) moves to
// a.~i3, so v1 is dropped. When a.~i2 is absent, a.~i3 keeps v0. A name with no extension, or with
// a dot only in its folder name, gets the suffix appended, as in plain.bak.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateBackupsCases,
    ::testing::Values(
        RotateCase{"one_backup", "a.ci2", "~i2", {{"a.ci2", "v2"}}, {{"a.ci2", "v2"}, {"a.~i2", "v2"}}},
        RotateCase{"older_backup_overwritten_by_newer",
                   "a.ci2",
                   "~i2;~i3",
                   {{"a.ci2", "v3"}, {"a.~i2", "v2"}, {"a.~i3", "v1"}},
                   {{"a.ci2", "v3"}, {"a.~i2", "v3"}, {"a.~i3", "v2"}}},
        RotateCase{"dots_given",
                   "a.ci2",
                   ".~i2, .~i3",
                   {{"a.ci2", "v2"}, {"a.~i2", "v1"}},
                   {{"a.~i2", "v2"}, {"a.~i3", "v1"}}},
        RotateCase{"missing_middle_copy_skipped",
                   "a.ci2",
                   "~i2;~i3",
                   {{"a.ci2", "v2"}, {"a.~i3", "v0"}},
                   {{"a.~i2", "v2"}, {"a.~i3", "v0"}}},
        RotateCase{"no_extension", "plain", "bak", {{"plain", "p"}}, {{"plain.bak", "p"}}},
        RotateCase{"dot_in_folder_name", "v1.0/file", "bak", {{"v1.0/file", "f"}}, {{"v1.0/file.bak", "f"}}}),
    test::TestNames());

TEST_F(FileCopyTest, RotateBackupsLiftsReadOnlyAndReportsAFailedCopy) {
  const std::string file = dir + "/a.ci2";
  Put(file, "v1");
  ::chmod(file.c_str(), 0444);
  std::string result;
  // Rotating a file made read-only with 0444 must still succeed, and afterwards the owner write
  // bit is set on the original.
  ASSERT_TRUE(RotateBackups(file, "~i2", result));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);

  // When every Replace step fails, the rotation returns false with a message and leaves result at
  // its "unset" value.
  ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Replace; });
  std::string error;
  result = "unset";
  EXPECT_FALSE(RotateBackups(file, "~i2", result, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(result, "unset");
}

}  // namespace
}  // namespace zqt
