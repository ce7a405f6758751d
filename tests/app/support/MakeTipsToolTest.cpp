// The tips tool refuses a title that the tips table would store changed: a
// character outside Windows-1252 or more than the field's 80 characters. The
// message names the source line and no tips file is written. A tip's text is
// rich text and keeps any character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/support/TipsBook.h"
#include "common/richtext/RtfReader.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

fs::path MakeTipsTool() { return fs::path(ZQT_ROOT_DIR).parent_path() / "make_tips"; }

// Runs the tool over `source`; its exit code, with what it wrote to stderr.
int RunMakeTips(const std::string& source, const fs::path& out, std::string& messages) {
  const fs::path text = test::TestHome() / "tips.txt";
  const fs::path errors = test::TestHome() / "errors.txt";
  std::ofstream(text, std::ios::binary) << source;
  const std::string command = "'" + MakeTipsTool().string() + "' '" + text.string() + "' '" + out.string() +
                              "' 2>'" + errors.string() + "'";
  const int code = std::system(command.c_str());
  ReadFileBytes(errors, messages);
  return code;
}

struct RefusedCase {
  const char* name;
  const char* title;
  const char* reason;  // a piece of the message
};
void PrintTo(const RefusedCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.title, c.reason); }

class MakeTipsRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MakeTipsRefusal, NamesTheLineAndWritesNothing) {
  ASSERT_TRUE(fs::exists(MakeTipsTool())) << "build make_tips first";
  const fs::path out = test::TestHome() / "k8ttips.dat";
  std::string messages;
  const std::string source =
      std::string("== A good tip\nText.\n\n# the next tip\n== ") + GetParam().title + "\nMore text.\n";
  EXPECT_NE(RunMakeTips(source, out, messages), 0);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_NE(messages.find("line 5:"), std::string::npos) << messages;
  EXPECT_NE(messages.find(GetParam().reason), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(
    Titles, MakeTipsRefusal,
    ::testing::Values(RefusedCase{"Greek", "\xCE\xA9mega rates", "Windows-1252"},
                      RefusedCase{"Emoji", "Rates \xF0\x9F\x93\x88", "Windows-1252"},
                      RefusedCase{"BadUtf8", "Rates \xFF", "Windows-1252"},
                      RefusedCase{
                          "EightyOne",
                          "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                          "longer than 80"}),
    test::TestNames());

TEST(MakeTipsTool, KeepsTitlesTheTableHoldsAndAnyCharacterOfTheText) {
  ASSERT_TRUE(fs::exists(MakeTipsTool())) << "build make_tips first";
  const fs::path out = test::TestHome() / "k8ttips.dat";
  // 80 characters, two of them outside ASCII but inside Windows-1252.
  const std::string title = "\xE2\x82\xAC rates caf\xC3\xA9 " + std::string(67, 'x');
  std::string messages;
  ASSERT_EQ(RunMakeTips("== " + title + "\n\xCE\xA9mega \xE2\x9C\x93\n", out, messages), 0) << messages;
  TTipsBook book;
  book.SetFileName(out.string());
  ASSERT_TRUE(book.Load()) << book.ErrorString();
  EXPECT_EQ(book.CurrentTitle(), title);
  EXPECT_EQ(RtfReader().Read(book.CurrentRtf()).PlainText(), "\xCE\xA9mega \xE2\x9C\x93");
}

}  // namespace
}  // namespace zqt
