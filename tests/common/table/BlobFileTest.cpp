#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/table/BlobFile.h"
#include "common/table/MemTable.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

class BlobFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddField("xData", FieldKind::Blob);
    t.Open();
    t.Append();
  }
  static std::string Read(const fs::path& p) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(p, bytes));
    return bytes;
  }
  static void Write(const fs::path& p, const std::string& bytes) { ASSERT_TRUE(WriteFileAtomic(p, bytes)); }
  MemField& Field() { return t.FieldByName("xData"); }

  MemTable t;
  fs::path dir = test::TestHome();
};

TEST_F(BlobFileTest, FileToBlobPacksAndBlobToFileUnpacks) {
  std::string content;
  for (int i = 0; i < 2000; ++i) content += "rate line " + std::to_string(i % 7) + "\r\n";
  Write(dir / "in.dat", content);
  BlobFile(dir / "in.dat", Field(), CompressionMode::Normal, BlobDirection::FromFile);
  const MemBlob packed = Field().AsBlob();
  std::string expected;
  ASSERT_TRUE(PackBytes(content, expected, CompressionMode::Normal));
  EXPECT_EQ(std::string(packed.begin(), packed.end()), expected);
  EXPECT_LT(packed.size(), content.size());

  BlobFile(dir / "out.dat", Field(), CompressionMode::Normal, BlobDirection::ToFile);
  EXPECT_EQ(Read(dir / "out.dat"), content);
}

TEST_F(BlobFileTest, PassphraseIsNeededToUnpack) {
  const PackKey key{"secret words", 0x12345678u};
  Write(dir / "in.dat", "private content");
  BlobFile(dir / "in.dat", Field(), CompressionMode::Maximum, BlobDirection::FromFile, key);
  BlobFile(dir / "out.dat", Field(), CompressionMode::Maximum, BlobDirection::ToFile, key);
  EXPECT_EQ(Read(dir / "out.dat"), "private content");
  EXPECT_THROW(BlobFile(dir / "wrong.dat", Field(), CompressionMode::Maximum, BlobDirection::ToFile,
                        PackKey{"other words", 0x12345678u}),
               BlobFileError);
  EXPECT_FALSE(fs::exists(dir / "wrong.dat"));
}

TEST_F(BlobFileTest, MissingFileLeavesTheFieldAlone) {
  Field().SetAsBlob(MemBlob{1, 2, 3});
  BlobFile(dir / "absent.dat", Field(), CompressionMode::Normal, BlobDirection::FromFile);
  EXPECT_EQ(Field().AsBlob(), (MemBlob{1, 2, 3}));
}

TEST_F(BlobFileTest, EmptyBlobGivesAnEmptyFile) {
  Write(dir / "out.dat", "old");
  BlobFile(dir / "out.dat", Field(), CompressionMode::Normal, BlobDirection::ToFile);
  EXPECT_EQ(Read(dir / "out.dat"), "");
}

TEST_F(BlobFileTest, ReadOnlyFileIsWrittenAndStaysReadOnly) {
  Write(dir / "in.dat", "new build");
  BlobFile(dir / "in.dat", Field(), CompressionMode::Normal, BlobDirection::FromFile);
  const fs::path out = dir / "ro.dat";
  Write(out, "old build");
  fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  BlobFile(out, Field(), CompressionMode::Normal, BlobDirection::ToFile);
  EXPECT_EQ(Read(out), "new build");
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(BlobFileTest, DamagedBlobAndUnwritableFileFail) {
  Field().SetAsBlob(MemBlob{0xFF, 0xFF, 0xFF, 0xFF, 0x00});
  EXPECT_THROW(BlobFile(dir / "bad.dat", Field(), CompressionMode::Normal, BlobDirection::ToFile),
               BlobFileError);
  Write(dir / "in.dat", "x");
  BlobFile(dir / "in.dat", Field(), CompressionMode::Normal, BlobDirection::FromFile);
  EXPECT_THROW(
      BlobFile(dir / "no" / "folder" / "x.dat", Field(), CompressionMode::Normal, BlobDirection::ToFile),
      BlobFileError);
}

}  // namespace
}  // namespace zqt
