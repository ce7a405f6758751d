#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/SafePath.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct JoinCase {
  const char* name;
  std::string base;
  std::string part;
  std::optional<std::string> joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.base, c.part, c.joined); }

class SafeJoinOne : public ::testing::TestWithParam<JoinCase> {};

TEST_P(SafeJoinOne, JoinsOnlySafeNames) {
  const auto& c = GetParam();
  EXPECT_EQ(SafeJoin(c.base, c.part), c.joined);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeJoinOne,
                         ::testing::Values(JoinCase{"plain", "/data/lib", "AU.ci2", "/data/lib/AU.ci2"},
                                           JoinCase{"base_with_slash", "/data/lib/", "x", "/data/lib/x"},
                                           JoinCase{"blank_inside", "/d", "Tax Rates", "/d/Tax Rates"},
                                           JoinCase{"dots_inside_name", "/d", "a..b", "/d/a..b"},
                                           JoinCase{"dotdot", "/d", "..", std::nullopt},
                                           JoinCase{"dot", "/d", ".", std::nullopt},
                                           JoinCase{"empty", "/d", "", std::nullopt},
                                           JoinCase{"absolute", "/d", "/etc/passwd", std::nullopt},
                                           JoinCase{"slash_inside", "/d", "a/b", std::nullopt},
                                           JoinCase{"backslash_inside", "/d", "..\\x", std::nullopt},
                                           JoinCase{"nul_inside", "/d", std::string("a\0b", 3), std::nullopt},
                                           JoinCase{"empty_base", "", "etc", std::nullopt},
                                           JoinCase{"relative_base", "lib", "x", "lib/x"}),
                         test::TestNames());

class SafeJoinRel : public ::testing::TestWithParam<JoinCase> {};

TEST_P(SafeJoinRel, RefusesEscapesAndAbsolutePaths) {
  const auto& c = GetParam();
  EXPECT_EQ(SafeJoinRelative(c.base, c.part), c.joined);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeJoinRel,
                         ::testing::Values(JoinCase{"nested", "/r", "AU/NSW/a.ci2", "/r/AU/NSW/a.ci2"},
                                           JoinCase{"windows_separators", "/r", "AU\\NSW\\a.ci2",
                                                    "/r/AU/NSW/a.ci2"},
                                           JoinCase{"doubled_separator", "/r", "AU//a.ci2", "/r/AU/a.ci2"},
                                           JoinCase{"escape_in_middle", "/r", "AU/../../etc", std::nullopt},
                                           JoinCase{"escape_windows", "/r", "..\\secret", std::nullopt},
                                           JoinCase{"dot_part", "/r", "./a", std::nullopt},
                                           JoinCase{"leading_slash", "/r", "/etc/passwd", std::nullopt},
                                           JoinCase{"leading_backslash", "/r", "\\x", std::nullopt},
                                           JoinCase{"drive_letter", "/r", "C:\\x.ci2", std::nullopt},
                                           JoinCase{"empty", "/r", "", std::nullopt},
                                           JoinCase{"only_separators", "/r", "a//", "/r/a"},
                                           JoinCase{"empty_base", "", "etc/passwd", std::nullopt}),
                         test::TestNames());

TEST(SafeJoinParts, RefusesTheWholeJoinWhenOnePartIsUnsafe) {
  EXPECT_EQ(SafeJoinParts("/b", {"a", "b"}), std::optional<std::string>("/b/a/b"));
  EXPECT_EQ(SafeJoinParts("/b", {"a", ".."}), std::nullopt);
  EXPECT_EQ(SafeJoinParts("/b", {}), std::nullopt);
  EXPECT_EQ(SafeJoinParts("", {"etc", "passwd"}), std::nullopt);
}

}  // namespace
}  // namespace zqt
