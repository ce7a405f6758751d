#include <gtest/gtest.h>

#include "app/sysfile/PackageFileName.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct PackageNameCase {
  const char* name;
  const char* master;
  const char* code;
  std::int64_t build;
  bool withBuild;
  bool withExtension;
  const char* expected;
};
void PrintTo(const PackageNameCase& c, std::ostream* os) {
  test::PrintFields(os, c.master, c.code, c.build, c.withBuild, c.withExtension);
}

class PackageFileNameTest : public ::testing::TestWithParam<PackageNameCase> {};

TEST_P(PackageFileNameTest, NamesThePackage) {
  const PackageNameCase& c = GetParam();
  EXPECT_EQ(PackageFileName(c.master, c.code, c.build, c.withBuild, c.withExtension), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageFileNameTest,
    ::testing::Values(
        PackageNameCase{"code only", "ZQT", "AU", 12, false, false, "ZQTAU"},
        PackageNameCase{"build filled to ten", "ZQT", "AU", 12, true, true, "zqtau00012.qvn"},
        PackageNameCase{"build without extension", "ZQT", "AU", 12, true, false, "ZQTAU00012"},
        PackageNameCase{"long codes add the bare build", "ZQTPRO", "AUSNSW", 12, true, true,
                        "zqtproausnsw12.qvn"},
        PackageNameCase{"ten characters add the bare build", "ZQTPR", "AUSNS", 7, true, false, "ZQTPRAUSNS7"},
        PackageNameCase{"build as long as the room", "ZQT", "AU", 12345, true, false, "ZQTAU12345"}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
