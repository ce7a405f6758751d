/*
 * Checks the texts shown when a document is to be opened. One is the message for a file type with
 * no registered program. The other is the confirmation question, whose parts depend on a guidance
 * flag and a mode number. The parameterised suite builds each expected question from fixed text
 * pieces, so each row shows which pieces its mode selects.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/files/OpenDocTexts.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// The extension keeps its dot and its case and is quoted, and lines are broken with CR LF pairs.
TEST(OpenDocTextTest, NoAssociationNamesThePathAndType) {
  EXPECT_EQ(NoAssociationText("/data/Manual.PDF"),
            "Unable to execute /data/Manual.PDF\r\nbecause your computer has not registered any\r\n"
            "program associated with files of type \".PDF\"");
}

struct ConfirmCase {
  const char* name;
  bool guidance;
  int mode;
  std::string text;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.guidance, c.mode, c.text);
}

class OpenDocConfirmTextTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(OpenDocConfirmTextTest, BuildsTheQuestion) {
  const auto& c = GetParam();
  // The stored path has a doubled separator before the file name, yet the texts quote only the
  // bare file name and the folder without any trailing separator.
  EXPECT_EQ(OpenDocConfirmText("/home/u/Docs/Zopal//Manual.pdf", c.guidance, c.mode), c.text);
}

const std::string kGuidance =
    "1. You are about to be transferred to the Brenmor website\r\nto download this file: \r\n\r\n"
    "\"Manual.pdf\"\r\n\r\nThis will only work if your internet\r\nbrowser it set up correctly.";
const std::string kEither =
    "\r\n2. Either\r\n   (a) You will be asked where you want to save the file, or\r\n"
    "   (b) Adobe Acrobat Reader will download the file and you can use\r\n"
    "        its File -> Save As command to save the file.\r\n\r\n"
    "3. In each case you must save to this folder (write it down now):\r\n\r\n"
    "\"/home/u/Docs/Zopal\"";
const std::string kMustSave =
    "\r\n2. You must save to this folder (write it down now), otherwise you\r\n"
    "will not be able to access the file through the program:\r\n\r\n\"/home/u/Docs/Zopal\"";
const std::string kProceed = "\r\n\r\nProceed?";

// Per the rows, odd modes ask nothing. Modes 0 and 2 give the either-or steps, mode 4 the
// must-save step and mode 6 neither. Guidance puts its step first, with a line break after it only
// when another step follows. Without any step, only a single line break precedes the question.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDocConfirmTextTest,
    ::testing::Values(ConfirmCase{"Mode0Guided", true, 0, kGuidance + "\r\n" + kEither + kProceed},
                      ConfirmCase{"Mode2Guided", true, 2, kGuidance + "\r\n" + kEither + kProceed},
                      ConfirmCase{"Mode0", false, 0, kEither + kProceed},
                      ConfirmCase{"Mode4", false, 4, kMustSave + kProceed},
                      ConfirmCase{"Mode6Guided", true, 6, kGuidance + kProceed},
                      ConfirmCase{"Mode6", false, 6, "\r\nProceed?"},
                      ConfirmCase{"Mode1AsksNothing", true, 1, ""},
                      ConfirmCase{"Mode3AsksNothing", true, 3, ""},
                      ConfirmCase{"Mode5AsksNothing", false, 5, ""},
                      ConfirmCase{"Mode7AsksNothing", false, 7, ""}),
    test::TestNames{});

}  // namespace
}  // namespace zqt
