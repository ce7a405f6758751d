/*
 * Checks how a stored file name becomes a path that must stay within known folders. Names starting
 * with a listed macro are expanded against the macro list, absolute names must fall under a known
 * folder, and relative names are placed under the library folder in these rows. Any name that
 * would leave those folders, or that cannot be placed, gives no result rather than a path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/files/PathMacros.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// The list mixes a plain folder, a quoted folder holding a blank, an empty value and a relative
// value, so rows can show which macro values are usable.
const std::string kList = "<LIB>=/data/Lib;<USRRAT>=\"/home/u/Custom Rates\";<EMPTY>=;<REL>=rel/folder";
// Absolute names are accepted only under these folders; the third one is not in the macro list at
// all.
const std::vector<std::string> kKnown = {"/data/Lib", "/home/u/Custom Rates", "/home/u/Chosen"};

struct StoredCase {
  const char* name;
  std::string stored;
  std::optional<std::string> resolved;
};

void PrintTo(const StoredCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.stored, c.resolved); }

class ResolveStoredPathTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ResolveStoredPathTest, StaysInsideTheKnownFolders) {
  EXPECT_EQ(ResolveStoredPath(kList, GetParam().stored, kKnown), GetParam().resolved);
}

// A macro with an empty or relative value, an unlisted macro or one not at the start gives no
// result instead of an unexpanded path. '..' parts are judged after expansion, so they cannot
// climb out of the macro folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveStoredPathTest,
    ::testing::Values(
        StoredCase{"macro", "<LIB>\\Australia\\AU.ci2", "/data/Lib/Australia/AU.ci2"},
        StoredCase{"macro any case", "<lib>/AU.ci2", "/data/Lib/AU.ci2"},
        StoredCase{"quoted macro folder", "<USRRAT>/mine.ci2", "/home/u/Custom Rates/mine.ci2"},
        StoredCase{"macro then dotdot", "<LIB>/../../etc/passwd", std::nullopt},
        StoredCase{"macro then absolute", "<LIB>//etc/passwd", "/data/Lib/etc/passwd"},
        StoredCase{"macro alone", "<LIB>", std::nullopt},
        StoredCase{"macro without folder", "<EMPTY>/x.ci2", std::nullopt},
        StoredCase{"macro of a relative folder", "<REL>/x.ci2", std::nullopt},
        StoredCase{"unlisted macro", "<XYZ>/a.ci2", std::nullopt},
        StoredCase{"macro not at the start", "x<LIB>/a.ci2", std::nullopt},
        StoredCase{"absolute inside", "/data/Lib/AU.ci2", "/data/Lib/AU.ci2"},
        StoredCase{"absolute in a chosen folder", "/home/u/Chosen/x.ci2", "/home/u/Chosen/x.ci2"},
        StoredCase{"windows separators", "\\data\\Lib\\AU.ci2", "/data/Lib/AU.ci2"},
        StoredCase{"absolute outside", "/etc/passwd", std::nullopt},
        StoredCase{"absolute escaping", "/data/Lib/../../etc/passwd", std::nullopt},
        StoredCase{"prefix is not a folder", "/data/LibOther/x.ci2", std::nullopt},
        StoredCase{"the folder itself", "/data/Lib", std::nullopt},
        // An expanded name is never expanded again.
        StoredCase{"folder holding a macro text", "/data/Lib/<LIB>/x.ci2", "/data/Lib/<LIB>/x.ci2"},
        StoredCase{"relative under the rates folder", "Australia/AU.ci2", "/data/Lib/Australia/AU.ci2"},
        StoredCase{"relative escaping", "../secret.ci2", std::nullopt},
        StoredCase{"web address", "http://example.com/a.ci2", std::nullopt},
        StoredCase{"empty", "  ", std::nullopt}),
    test::TestNames());

// With no known folders an expanded macro still resolves, but absolute and relative names have
// nothing to fall within.
TEST(ResolveStoredPath, WithoutKnownFoldersOnlyMacrosResolve) {
  EXPECT_EQ(ResolveStoredPath(kList, "<LIB>/AU.ci2", {}), std::optional<std::string>("/data/Lib/AU.ci2"));
  EXPECT_EQ(ResolveStoredPath(kList, "/data/Lib/AU.ci2", {}), std::nullopt);
  EXPECT_EQ(ResolveStoredPath(kList, "AU.ci2", {}), std::nullopt);
}

TEST(MacroFolders, GivesTheAbsoluteFoldersInListOrder) {
  EXPECT_EQ(MacroFolders(kList), (std::vector<std::string>{"/data/Lib", "/home/u/Custom Rates"}));
  // Items without a name are dropped. Separators become forward slashes and a trailing one is
  // removed, except when the folder is the root itself.
  EXPECT_EQ(MacroFolders("<A>=/x/;<B>=\\y\\z;NoName;<C>=/"), (std::vector<std::string>{"/x", "/y/z", "/"}));
}

}  // namespace
}  // namespace zqt
