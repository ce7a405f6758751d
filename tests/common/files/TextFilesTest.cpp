/*
 * Checks that SaveTextFile writes any mix of line breaks as CR LF with a break after the last
 * line, and that LoadTextFile returns a whole text, or an empty one for a missing file. Saved
 * files are read back with ReadFileBytes and compared byte for byte. Load cases are first written
 * raw with an ofstream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/files/TextFiles.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::string TestPath(const std::string& name) { return (test::TestHome() / name).string(); }

struct LinesCase {
  const char* name;
  std::string text;
  std::string bytes;
};

void PrintTo(const LinesCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.text, c.bytes); }

class SaveTextFileTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SaveTextFileTest, WritesLinesWithCrLf) {
  const std::string file = TestPath("lines.txt");
  ASSERT_TRUE(SaveTextFile(GetParam().text, file));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, GetParam().bytes);
}

// Each row gives the text passed in and the exact bytes expected on disk. A text that already ends
// in a break gains no extra empty line, and a lone CR counts as a break.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTextFileTest,
    ::testing::Values(LinesCase{"Empty", "", ""}, LinesCase{"OneLineWithoutBreak", "a", "a\r\n"},
                      LinesCase{"LineFeed", "a\nb", "a\r\nb\r\n"},
                      LinesCase{"FinalBreakAddsNoLine", "a\r\n", "a\r\n"},
                      LinesCase{"LoneCarriageReturn", "a\rb\n", "a\r\nb\r\n"},
                      LinesCase{"EmptyLineKept", "a\n\nb", "a\r\n\r\nb\r\n"},
                      LinesCase{"Utf8Unchanged", "caf\xC3\xA9\r\nx", "caf\xC3\xA9\r\nx\r\n"}),
    test::TestNames{});

TEST(SaveTextFileTest, FailsIntoAMissingFolder) {
  // The missing parent folder is not created, so the save reports false.
  EXPECT_FALSE(SaveTextFile("x", TestPath("no/such/folder/f.txt")));
}

TEST(LoadTextFileTest, ReadsWholeTextsOfEveryOrigin) {
  EXPECT_EQ(LoadTextFile(TestPath("missing.txt")), "");
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xEF\xBB\xBFhi", "hi"},
      {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},  // written by the earlier program
  };
  // The third case loses its three leading bytes, and bytes that are not valid UTF-8 in the last
  // case come back converted rather than kept.
  for (const auto& c : cases) {
    const std::string file = TestPath("in.txt");
    // Truncating on each pass lets one file name be reused without a longer earlier case leaving
    // bytes behind.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(LoadTextFile(file), c.text);
  }
}

}  // namespace
}  // namespace zqt
