#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/rates/CopyShippedRates.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

class CopyShippedRatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = test::TestHome() / "bin/../Rates";
    target_ = test::TestHome() / "Lib";
    Put(source_ / "Federal/Cash.ci2", "cash");
    Put(source_ / "NSW/Sydney/Court.ci2", "court");
    Put(source_ / "Readme.txt", "readme");
  }

  static void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(WriteFileAtomic(file, text));
  }

  static std::string Read(const fs::path& file) {
    std::string text;
    EXPECT_TRUE(ReadFileBytes(file, text)) << file;
    return text;
  }

  fs::path source_;
  fs::path target_;
};

TEST_F(CopyShippedRatesTest, CopiesEveryFileToTheSameRelativePath) {
  EXPECT_EQ(CopyShippedRates(source_.string(), target_.string(), false), 3);
  EXPECT_EQ(Read(target_ / "Federal/Cash.ci2"), "cash");
  EXPECT_EQ(Read(target_ / "NSW/Sydney/Court.ci2"), "court");
  EXPECT_EQ(Read(target_ / "Readme.txt"), "readme");
}

TEST_F(CopyShippedRatesTest, WithoutOverwriteAnExistingFileIsLeftAlone) {
  Put(target_ / "Federal/Cash.ci2", "mine");
  EXPECT_EQ(CopyShippedRates(source_.string(), target_.string(), false), 2);
  EXPECT_EQ(Read(target_ / "Federal/Cash.ci2"), "mine");

  EXPECT_EQ(CopyShippedRates(source_.string(), target_.string(), true), 3);
  EXPECT_EQ(Read(target_ / "Federal/Cash.ci2"), "cash");
}

TEST_F(CopyShippedRatesTest, MissingSourceCopiesNothing) {
  EXPECT_EQ(CopyShippedRates((test::TestHome() / "NoRates").string(), target_.string(), true), 0);
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(CopyShippedRatesTest, FileThatFailsIsPassedOver) {
  const ScopedAtomicFault fault([](AtomicStep step, const fs::path& target) {
    return step == AtomicStep::Replace && target.filename() == "Cash.ci2";
  });
  EXPECT_EQ(CopyShippedRates(source_.string(), target_.string(), false), 2);
  EXPECT_FALSE(fs::exists(target_ / "Federal/Cash.ci2"));
  EXPECT_TRUE(fs::exists(target_ / "NSW/Sydney/Court.ci2"));
}

}  // namespace
}  // namespace zqt
