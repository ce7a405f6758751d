#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "common/text/Digests.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(NewGuidStrTest, IsABracedLowerCaseRandomGuid) {
  static const std::regex form("\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string g = NewGuidStr();
    EXPECT_EQ(g.size(), 38u);
    EXPECT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 50u) << "every GUID is new";
}

struct Md5Case {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const Md5Case& c, std::ostream* os) { test::PrintFields(os, c.name, c.in, c.out); }

class Md5HexUpperTest : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5HexUpperTest, DigestsTheWindows1252Bytes) { EXPECT_EQ(Md5HexUpper(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Md5HexUpperTest,
    ::testing::Values(Md5Case{"Empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
                      Md5Case{"Abc", "abc", "900150983CD24FB0D6963F7D28E17F72"},
                      Md5Case{"MessageDigest", "message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                      Md5Case{"DigitsAndWord", "42secret", "D1AFEB36BA90AEA40DA8C47DA3591A11"},
                      // One byte each in Windows-1252: 0xE9 and 0x80.
                      Md5Case{"EAcute", "\xC3\xA9", "3406877694691DDD1DFB0ACA54681407"},
                      Md5Case{"EuroSign", "\xE2\x82\xAC", "8D39DD7EEF115EA6975446EF4082951F"}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
