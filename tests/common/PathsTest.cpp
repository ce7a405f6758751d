#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PathTexts.h"

namespace zqt {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

class TidyPathSlashTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TidyPathSlashTest, Tidies) { EXPECT_EQ(TidyPathSlash(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Cases, TidyPathSlashTest,
                         ::testing::Values(TextCase{"", "/"}, TextCase{"   ", "/"},
                                           TextCase{"/a/b", "/a/b/"}, TextCase{"/a/b/", "/a/b/"},
                                           TextCase{"  //a///b//  ", "/a/b/"},
                                           TextCase{"rel//x", "rel/x/"}));

class TidyPathNoSlashTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TidyPathNoSlashTest, Tidies) { EXPECT_EQ(TidyPathNoSlash(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Cases, TidyPathNoSlashTest,
                         ::testing::Values(TextCase{"  /A//A///B/ ", "/A/A/B"}, TextCase{"", ""},
                                           TextCase{"/a/b//", "/a/b"}, TextCase{"/", "/"},
                                           TextCase{"///", "/"}, TextCase{"a", "a"}));

class NormalizeSlashesTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(NormalizeSlashesTest, Normalises) {
  EXPECT_EQ(NormalizeSlashes(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeSlashesTest,
    ::testing::Values(TextCase{"\\data\\lib\\Rates.ci2", "/data/lib/Rates.ci2"},
                      TextCase{"/a//b", "/a/b"},
                      // One pass: a run of three separators leaves two.
                      TextCase{"/a///b", "/a//b"}, TextCase{"/a\\\\\\b", "/a//b"},
                      TextCase{"/a////b", "/a//b"}, TextCase{"", ""}));

TEST(NormalizeSlashes, ReducesDoublesInPathsLongerThanAShortText) {
  std::string longPart(300, 'x');
  std::string path = "/" + longPart + "//" + longPart + "//end";
  EXPECT_EQ(NormalizeSlashes(path), "/" + longPart + "/" + longPart + "/end");
  EXPECT_EQ(TidyPathNoSlash(path), "/" + longPart + "/" + longPart + "/end");
}

class ExtractFolderTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractFolderTest, Extracts) { EXPECT_EQ(ExtractFolder(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Cases, ExtractFolderTest,
                         ::testing::Values(TextCase{"file.txt", ""},
                                           TextCase{"/x", "/"},
                                           TextCase{"/A/B/", "/A"},
                                           TextCase{"/A/B/c.txt", "/A/B"},
                                           TextCase{"\"/My Files/c.txt\"", "/My Files"},
                                           TextCase{"  /a//b//c.ci2 ", "/a/b"},
                                           TextCase{"rel/c.txt", "rel"}));

TEST(ExtractFolder, KeepsLongPathsWhole) {
  std::string folder = "/" + std::string(400, 'd');
  EXPECT_EQ(ExtractFolder(folder + "/file.ci2"), folder);
}

class ExtractPathPartTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractPathPartTest, Extracts) { EXPECT_EQ(ExtractPathPart(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Cases, ExtractPathPartTest,
                         ::testing::Values(TextCase{"name.txt", ""}, TextCase{"/a/b.txt", "/a/"},
                                           TextCase{"\"/a b/c\"", "/a b/"},
                                           TextCase{"http://host/docs/m.pdf", "http://host/docs/"}));

struct UrlCase {
  std::string text;
  bool url;
};
class IsUrlTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(IsUrlTest, Recognises) { EXPECT_EQ(IsUrl(GetParam().text), GetParam().url); }
INSTANTIATE_TEST_SUITE_P(Cases, IsUrlTest,
                         ::testing::Values(UrlCase{"http://x.y/", true}, UrlCase{"HTTPS://x.y/", true},
                                           UrlCase{"see ftp://x", true}, UrlCase{"https:x", true},
                                           UrlCase{"/home/u/http/file", false},
                                           UrlCase{"/data/lib/a.ci2", false}, UrlCase{"", false}));

}  // namespace
}  // namespace zqt
