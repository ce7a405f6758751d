/*
 * Checks that WriteRateFile, called with its delete-backup flag set, never loses the rate file or
 * a backup it should keep. Each test writes a rate file into its own folder under the test home,
 * then writes it again, sometimes with a scoped fault that makes one atomic-file step fail. It
 * then reads the header's Menu back to tell which write ended up on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/RateFile.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// Headers differ only in Menu, so the Menu read back from disk shows which of several writes
// landed.
InterestFileHeader Named(const std::string& menu) {
  InterestFileHeader h;
  h.Menu = menu;
  return h;
}

// One tier is enough, because these tests look only at the header.
std::vector<InterestTier> OneTier() { return {{40000.0, 5.0, "Only"}}; }

std::string MenuOf(const std::string& file) {
  // A file that cannot be loaded gives the "<unreadable>" text rather than a null dereference, so
  // a lost file shows up as a plain mismatch in the check.
  TIntFileImagePtr image = LoadRateFile(file, "");
  return image ? image->header.Menu : std::string("<unreadable>");
}

struct SelfBackupCase {
  const char* name;
  std::string file;       // the rate file's name in a fresh folder
  std::string backupExt;  // names the file itself
};

// Lets gtest print a failing case by its fields rather than as raw bytes.
void PrintTo(const SelfBackupCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.file, c.backupExt);
}

class WriteRateFileSelfBackup : public ::testing::TestWithParam<SelfBackupCase> {};

// With the delete-backup flag, a backup extension that names the rate file
// itself must never cost the file: not when the write succeeds, and above all
// not when it fails.
TEST_P(WriteRateFileSelfBackup, TheFileIsNeverDeleted) {
  const SelfBackupCase& c = GetParam();
  const fs::path dir = test::TestHome() / "self";
  fs::create_directories(dir);
  const std::string file = (dir / c.file).string();
  // The first write uses an unrelated backup extension, so a readable "old" file exists before the
  // extension that names the file itself is tried.
  ASSERT_TRUE(WriteRateFile(file, Named("old"), OneTier(), "~i2", true));

  {
    // The predicate is true only for the Replace step, so only that step fails while the fault is
    // in scope. The block closes before the checks, so the later write runs without the fault.
    ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Replace; });
    EXPECT_FALSE(WriteRateFile(file, Named("failed"), OneTier(), c.backupExt, true));
  }
  EXPECT_EQ(MenuOf(file), "old");

  // A successful write with the same self-naming extension must still leave the file in place and
  // readable, now holding the new header.
  ASSERT_TRUE(WriteRateFile(file, Named("new"), OneTier(), c.backupExt, true));
  EXPECT_EQ(MenuOf(file), "new");
}

// The same extension written bare, with a leading dot, and as the first entry of a semicolon list.
INSTANTIATE_TEST_SUITE_P(Cases, WriteRateFileSelfBackup,
                         ::testing::Values(SelfBackupCase{"same_extension", "rates.ci2", "ci2"},
                                           SelfBackupCase{"same_extension_dotted", "rates.ci2", ".ci2"},
                                           SelfBackupCase{"same_extension_first_of_list", "rates.ci2",
                                                          "ci2;~i3"}),
                         test::TestNames());

TEST(WriteRateFile, ABackupThatIsALinkToTheFileIsKept) {
  const fs::path dir = test::TestHome() / "link";
  fs::create_directories(dir);
  const std::string file = (dir / "rates.ci2").string();
  ASSERT_TRUE(WriteRateFile(file, Named("old"), OneTier(), "~i2", true));
  // The backup name becomes a second link to the same file data, so anything the write does to the
  // backup also reaches the file's content.
  fs::create_hard_link(file, dir / "rates.~i2");
  ASSERT_TRUE(WriteRateFile(file, Named("new"), OneTier(), "~i2", true));
  EXPECT_EQ(MenuOf(file), "new");
}

TEST(WriteRateFile, AStaleBackupStaysWhenTheWriteFails) {
  const fs::path dir = test::TestHome() / "stale";
  fs::create_directories(dir);
  const std::string file = (dir / "rates.ci2").string();
  const std::string backup = (dir / "rates.~i2").string();
  ASSERT_TRUE(WriteRateFile(file, Named("current"), OneTier(), "~i2", true));
  // The backup is itself written as a rate file so its Menu can be read back. Its own backup
  // extension "~i3" keeps this write away from rates.ci2.
  ASSERT_TRUE(WriteRateFile(backup, Named("backup"), OneTier(), "~i3", true));
  {
    // This time the earlier Write step fails, before anything could be replaced.
    ScopedAtomicFault fault([](AtomicStep step, const fs::path&) { return step == AtomicStep::Write; });
    EXPECT_FALSE(WriteRateFile(file, Named("failed"), OneTier(), "~i2", true));
  }
  EXPECT_EQ(MenuOf(file), "current");
  EXPECT_EQ(MenuOf(backup), "backup");
  ASSERT_TRUE(WriteRateFile(file, Named("new"), OneTier(), "~i2", true));
  EXPECT_EQ(MenuOf(file), "new");
  // Once a write succeeds with the delete-backup flag, the stale backup is gone.
  EXPECT_FALSE(fs::exists(backup));
}

}  // namespace
}  // namespace zqt
