#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "GlobalsTestSupport.h"
#include "app/globals/RunParams.h"
#include "common/text/Strings.h"
#include "support/ScriptedMessages.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

TEST(RunParamsTest, TheTableHoldsTheSwitchesInOrder) {
  EXPECT_STREQ(RunParamRow(TRunParam::rpHelp).switchText, "/help");
  EXPECT_STREQ(RunParamRow(TRunParam::rpHelp).description, "Show this message");
  EXPECT_STREQ(RunParamRow(TRunParam::rpXWeb).switchText, "/xweb");
  EXPECT_STREQ(RunParamRow(TRunParam::rpXWeb).description, "Don't check for web access");
  EXPECT_STREQ(RunParamRow(TRunParam::rpXWin7).switchText, "/xwin7");
  EXPECT_STREQ(RunParamRow(TRunParam::rpXWin7).description, "Don't perform Win 7 tests");
  for (const TRunParam p : {TRunParam::rpHelp, TRunParam::rpXWeb, TRunParam::rpXWin7}) {
    EXPECT_LE(std::strlen(RunParamRow(p).switchText), 8u);
    EXPECT_LE(std::strlen(RunParamRow(p).description), 40u);
  }
}

struct SwitchCase {
  const char* name;
  const char* commandLine;
  TRunParam param;
  bool present;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.commandLine, c.param, c.present);
}

class HasRunParamTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(HasRunParamTest, ASwitchIsAWordOfTheCommandLine) {
  SetProgramCommandLine(GetParam().commandLine);
  EXPECT_EQ(HasRunParam(GetParam().param), GetParam().present);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, HasRunParamTest,
    ::testing::Values(SwitchCase{"Alone", "/opt/zopal/bin/zqt4 /xwin7", TRunParam::rpXWin7, true},
                      SwitchCase{"Capitals", "/opt/zopal/bin/zqt4 /XWIN7", TRunParam::rpXWin7, true},
                      SwitchCase{"Between", "zqt4 /pp /xWin7 file.k8t", TRunParam::rpXWin7, true},
                      SwitchCase{"LongerWord", "zqt4 /xwin7x", TRunParam::rpXWin7, false},
                      SwitchCase{"InsideAWord", "zqt4 a/xwin7", TRunParam::rpXWin7, false},
                      SwitchCase{"Missing", "zqt4", TRunParam::rpXWin7, false},
                      SwitchCase{"Help", "zqt4 /HELP", TRunParam::rpHelp, true},
                      SwitchCase{"HelpIsNotXWeb", "zqt4 /help", TRunParam::rpXWeb, false},
                      SwitchCase{"XWeb", "zqt4 /xweb", TRunParam::rpXWeb, true}),
    test::TestNames());

TEST(RunParamsTest, PostProductionSwitchIsAWordToo) {
  SetProgramCommandLine("zqt4 /PP");
  EXPECT_TRUE(IsPostProduction());
  SetProgramCommandLine("zqt4 /ppx");
  EXPECT_FALSE(IsPostProduction());
  // "/xweb" is accepted and changes nothing: it is no other switch.
  SetProgramCommandLine("zqt4 /xweb");
  EXPECT_FALSE(IsPostProduction());
  EXPECT_FALSE(HasRunParam(TRunParam::rpXWin7));
  EXPECT_FALSE(HasRunParam(TRunParam::rpHelp));
}

TEST(RunParamsTest, HelpTextListsEveryRowAndTheDevelopmentSwitches) {
  SetProgramCommandLine("/opt/zopal/bin/zqt4 /help");
  EXPECT_EQ(RunParamsHelp(),
            "RUN PARAMETERS\r\n"
            "/opt/zopal/bin/zqt4 /help\r\n"
            "\r\n"
            "/help: Show this message\r\n"
            "/xweb: Don't check for web access\r\n"
            "/xwin7: Don't perform Win 7 tests\r\n"
            "/log  Log program waypoints\r\n"
            "/pp   Post-production tools\r\n"
            "/xlog  Skip default logging");
}

TEST(RunParamsTest, HelpTextLeavesOutTheRowsAsked) {
  SetProgramCommandLine("zqt4");
  const std::string text = RunParamsHelp({TRunParam::rpHelp, TRunParam::rpXWin7});
  EXPECT_EQ(text.find("/help:"), std::string::npos);
  EXPECT_EQ(text.find("/xwin7:"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\n/xweb: Don't check for web access\r\n/log"), std::string::npos) << text;
}

TEST(RunParamsTest, HelpSwitchShowsTheTextAndCopiesIt) {
  auto desktop = test::InstallRecordingDesktop();
  SetProgramCommandLine("zqt4 /Help");
  test::Boxes().Expect(MsgDlgType::Information, "RUN PARAMETERS\r\nzqt4 /Help\r\n");
  EXPECT_TRUE(ShowRunParamsHelpIfAsked());
  ASSERT_EQ(desktop->clipboard.size(), 1u);
  EXPECT_EQ(desktop->clipboard[0], RunParamsHelp());
}

TEST(RunParamsTest, WithoutHelpSwitchNothingIsShown) {
  auto desktop = test::InstallRecordingDesktop();
  SetProgramCommandLine("zqt4 /helpme");
  EXPECT_FALSE(ShowRunParamsHelpIfAsked());
  EXPECT_TRUE(desktop->clipboard.empty());
  EXPECT_TRUE(test::Boxes().Shown().empty());
}

}  // namespace
}  // namespace zqt
