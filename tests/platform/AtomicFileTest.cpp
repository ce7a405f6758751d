#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(ReadFileBytes(p, s)) << p;
  return s;
}

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Names of the folder's entries other than the expected ones (leftover temporaries).
std::vector<std::string> Extras(const fs::path& folder, std::initializer_list<std::string> expected) {
  std::vector<std::string> extra;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (std::find(expected.begin(), expected.end(), n) == expected.end()) extra.push_back(n);
  }
  return extra;
}

int ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return static_cast<int>(st.st_mode & 07777);
}

class AtomicFileTest : public ::testing::Test {
 protected:
  fs::path dir = zqt::test::TestHome() / "work";
  fs::path target = dir / "rates.ci2";
  void SetUp() override { fs::create_directories(dir); }
};

TEST_F(AtomicFileTest, WritesNewAndReplacesExistingWithNoTemporaryLeft) {
  const std::string first("header\0body", 11);
  ASSERT_TRUE(WriteFileAtomic(target, first));
  EXPECT_EQ(Slurp(target), first);
  ASSERT_TRUE(WriteFileAtomic(target, "short"));
  EXPECT_EQ(Slurp(target), "short");
  EXPECT_TRUE(Extras(dir, {"rates.ci2"}).empty());
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheReplacedFileAndHonoursAGivenMode) {
  Put(target, "old");
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(target, "new"));
  EXPECT_EQ(ModeOf(target), 0640);

  const fs::path keys = dir / "keys.ini";
  ASSERT_TRUE(WriteFileAtomic(keys, "secret", nullptr, 0600));
  EXPECT_EQ(ModeOf(keys), 0600);
}

struct FaultCase {
  const char* name;
  AtomicStep failing;
};

void PrintTo(const FaultCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.failing); }

class AtomicFault : public AtomicFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFault, AFailedStepLeavesTheOldFileAndNoTemporary) {
  Put(target, "old content");
  ScopedAtomicFault fault([&](AtomicStep step, const fs::path&) { return step == GetParam().failing; });
  AtomicError err;
  EXPECT_FALSE(WriteFileAtomic(target, "new content", &err));
  EXPECT_EQ(err.step, GetParam().failing);
  EXPECT_FALSE(err.message.empty());
  EXPECT_EQ(Slurp(target), "old content");
  EXPECT_TRUE(Extras(dir, {"rates.ci2"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFault,
                         ::testing::Values(FaultCase{"create", AtomicStep::Create},
                                           FaultCase{"write", AtomicStep::Write},
                                           FaultCase{"replace", AtomicStep::Replace}),
                         test::TestNames());

TEST_F(AtomicFileTest, MissingFolderFailsAtCreate) {
  AtomicError err;
  EXPECT_FALSE(WriteFileAtomic(dir / "no" / "such" / "f.ini", "x", &err));
  EXPECT_EQ(err.step, AtomicStep::Create);
}

TEST_F(AtomicFileTest, ATargetThatIsAFolderIsNotReplaced) {
  const fs::path folder = dir / "busy";
  fs::create_directories(folder / "inner");
  AtomicError err;
  EXPECT_FALSE(WriteFileAtomic(folder, "x", &err));
  EXPECT_EQ(err.step, AtomicStep::Replace);
  EXPECT_TRUE(fs::is_directory(folder / "inner"));
  EXPECT_TRUE(Extras(dir, {"busy"}).empty());
}

TEST_F(AtomicFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  const fs::path real = dir / "real.ini";
  const fs::path link = dir / "link.ini";
  Put(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteFileAtomic(link, "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(real), "new");
}

TEST_F(AtomicFileTest, PiecesAreCommittedTogetherOrNotAtAll) {
  Put(target, "old");
  {
    AtomicFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("part one, "));
    EXPECT_EQ(Slurp(target), "old");
    // destroyed without commit
  }
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_TRUE(Extras(dir, {"rates.ci2"}).empty());

  AtomicFile file(target);
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(file.write("part one, "));
  ASSERT_TRUE(file.write("part two"));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(Slurp(target), "part one, part two");
  EXPECT_FALSE(file.hasError());
}

TEST_F(AtomicFileTest, CopyReplacesTheTargetOrLeavesItWhenTheSourceIsMissing) {
  const fs::path source = dir / "src.bin";
  Put(source, std::string("\x01\x00\xFF", 3));
  Put(target, "old");
  AtomicError err;
  EXPECT_FALSE(CopyFileAtomic(dir / "missing.bin", target, &err));
  EXPECT_EQ(err.step, AtomicStep::Read);
  EXPECT_EQ(Slurp(target), "old");

  ASSERT_TRUE(CopyFileAtomic(source, target, &err));
  EXPECT_EQ(err.step, AtomicStep::None);
  EXPECT_EQ(Slurp(target), std::string("\x01\x00\xFF", 3));
}

struct LeftoverCase {
  const char* name;
  std::string entry;  // beside rates.ci2
  char kind;          // 'f' file, 'd' folder, 'l' symbolic link
  int ageSeconds;
  bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.entry, c.kind, c.ageSeconds, c.removed);
}

class AtomicLeftover : public AtomicFileTest, public ::testing::WithParamInterface<LeftoverCase> {};

// A write killed before its rename leaves ".rates.ci2.tmp-XXXXXX"; the next
// write of rates.ci2 removes it, and nothing else.
TEST_P(AtomicLeftover, OnlyStaleTemporariesOfTheTargetAreRemoved) {
  const LeftoverCase& c = GetParam();
  const fs::path entry = dir / c.entry;
  if (c.kind == 'd') {
    fs::create_directories(entry / "inner");
  } else if (c.kind == 'l') {
    Put(dir / "elsewhere", "kept");
    fs::create_symlink(dir / "elsewhere", entry);
  } else {
    Put(entry, "half a write");
  }
  const timespec then{::time(nullptr) - c.ageSeconds, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

  ASSERT_TRUE(WriteFileAtomic(target, "new"));
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(!fs::exists(fs::symlink_status(entry)), c.removed);
  if (c.kind == 'l') {
    EXPECT_EQ(Slurp(dir / "elsewhere"), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicLeftover,
    ::testing::Values(LeftoverCase{"stale", ".rates.ci2.tmp-Ab3dE9", 'f', 120, true},
                      LeftoverCase{"stale for a day", ".rates.ci2.tmp-000000", 'f', 86400, true},
                      LeftoverCase{"fresh, a write may still run", ".rates.ci2.tmp-Ab3dE9", 'f', 5, false},
                      LeftoverCase{"another target's", ".other.ci2.tmp-Ab3dE9", 'f', 120, false},
                      LeftoverCase{"longer target name", ".rates.ci2.bak.tmp-Ab3dE9", 'f', 120, false},
                      LeftoverCase{"five random characters", ".rates.ci2.tmp-Ab3dE", 'f', 120, false},
                      LeftoverCase{"seven random characters", ".rates.ci2.tmp-Ab3dE9x", 'f', 120, false},
                      LeftoverCase{"punctuation in random part", ".rates.ci2.tmp-Ab-dE9", 'f', 120, false},
                      LeftoverCase{"no leading dot", "rates.ci2.tmp-Ab3dE9", 'f', 120, false},
                      LeftoverCase{"folder of that name", ".rates.ci2.tmp-Ab3dE9", 'd', 120, false},
                      LeftoverCase{"link of that name", ".rates.ci2.tmp-Ab3dE9", 'l', 120, false}),
    test::TestNames());

TEST_F(AtomicFileTest, ReadingAFolderFails) {
  std::string bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(dir, bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace zqt
