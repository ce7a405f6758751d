#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "GlobalsTestSupport.h"
#include "app/globals/AccessSelfTest.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string Home() { return test::TestHome().string(); }

std::string FileText(const std::string& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return bytes;
}

// The file system with failures injected by path: the test machines run as
// root, where file modes refuse nothing.
class FaultyProbe : public TAccessProbe {
 public:
  std::set<std::string> noFolder, noCreate, noWrite, noRead, throwOnRead;
  std::vector<std::string> created;

  void CreateFolder(const std::string& folder) override {
    if (noFolder.count(folder) != 0) throw std::runtime_error("denied");
    TAccessProbe::CreateFolder(folder);
  }
  bool CreateNewFile(const std::string& file) override {
    if (noCreate.count(file) != 0) return false;
    const bool made = TAccessProbe::CreateNewFile(file);
    if (made) created.push_back(file);
    return made;
  }
  std::string WriteReadIni(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& value) override {
    if (noWrite.count(file) != 0) return "stale";
    return TAccessProbe::WriteReadIni(file, section, key, value);
  }
  bool ReadWholeFile(const std::string& file) override {
    if (throwOnRead.count(file) != 0) throw std::runtime_error("I/O error");
    if (noRead.count(file) != 0) return false;
    return TAccessProbe::ReadWholeFile(file);
  }
};

class AccessSelfTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = Home() + "/data";
    fs::create_directories(data_);
    options_.probe = &probe_;
    options_.programFolder = Home() + "/prog";
    options_.terminateNow = [this] { ++terminated_; };
    desktop_ = test::InstallRecordingDesktop();
  }
  std::string data_;
  FaultyProbe probe_;
  TAccessTestOptions options_;
  int terminated_ = 0;
  std::shared_ptr<test::RecordingDesktop> desktop_;
};

TEST_F(AccessSelfTestTest, AReadableFileInAnExistingFolderHasNoProblem) {
  const std::string file = data_ + "/ZQT.datz";
  std::ofstream(file) << "system";
  const TAccessTestResult result = TestWin7(file + "|r", options_);
  EXPECT_EQ(result.report, "");
  EXPECT_TRUE(result.continueRun);
  EXPECT_EQ(FileText(file), "system");
}

TEST_F(AccessSelfTestTest, AMissingFileIsCreatedAndRemovedAgain) {
  const std::string file = data_ + "/new.dat";
  EXPECT_EQ(TestWin7(file + "|rw", options_).report, "");
  ASSERT_EQ(probe_.created.size(), 1u);
  EXPECT_EQ(probe_.created[0], file);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(AccessSelfTestTest, AMissingFolderIsMade) {
  const std::string folder = Home() + "/a/b/c";
  EXPECT_EQ(TestWin7(folder + "/x.dat|r", options_).report, "");
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(AccessSelfTestTest, AFileWithoutFolderLiesInTheProgramFolder) {
  fs::create_directories(options_.programFolder);
  probe_.noCreate.insert(options_.programFolder + "/ZQT.datz");
  EXPECT_EQ(TestWin7("ZQT.datz|r", options_).report, "Cannot Create File: \"" + options_.programFolder +
                                                         "/ZQT.datz\"\r\nCannot Read File: \"" +
                                                         options_.programFolder + "/ZQT.datz\"");
}

TEST_F(AccessSelfTestTest, AnExistingFileIsNeverTruncated) {
  // A file appearing between the check and the probe is left alone too.
  const std::string file = data_ + "/keep.ini";
  std::ofstream(file) << "[Main]\nKey=Value\n";
  EXPECT_EQ(TestWin7(file + "|rw", options_).report, "");
  EXPECT_TRUE(probe_.created.empty());
  const IniFile ini(file);
  EXPECT_EQ(ini.ReadString("Main", "Key", ""), "Value");
  EXPECT_EQ(ini.ReadSections().size(), 1u);  // the probe's section is erased again
  TAccessProbe plain;
  EXPECT_FALSE(plain.CreateNewFile(file));
  EXPECT_EQ(IniFile(file).ReadString("Main", "Key", ""), "Value");
}

TEST_F(AccessSelfTestTest, EveryProblemIsReportedInFlagOrder) {
  const std::string noFolder = Home() + "/locked";
  probe_.noFolder.insert(noFolder);
  const std::string noCreate = data_ + "/nocreate.dat";
  probe_.noCreate.insert(noCreate);
  const std::string noWrite = data_ + "/nowrite.ini";
  std::ofstream(noWrite) << "[A]\n";
  probe_.noWrite.insert(noWrite);
  const std::string noRead = data_ + "/noread.dat";
  std::ofstream(noRead) << "x";
  probe_.throwOnRead.insert(noRead);

  const TAccessTestResult result =
      TestWin7(noFolder + "/x.dat|r," + noCreate + "|W;" + noWrite + "|w," + noRead + "|R;no-bar-entry;a|b|c",
               options_);
  EXPECT_EQ(result.report, "Cannot Create Folder: \"" + noFolder + "\"\r\n" + "Cannot Create File: \"" +
                               noCreate + "\"\r\n" + "Cannot Create Write File: \"" + noCreate + "\"\r\n" +
                               "Cannot Create Write File: \"" + noWrite + "\"\r\n" + "Cannot Read File: \"" +
                               noRead + "\"");
  EXPECT_EQ(result.folderProblems, std::vector<std::string>{noFolder});
  EXPECT_EQ(result.createProblems, std::vector<std::string>{noCreate});
  EXPECT_EQ(result.writeProblems, std::vector<std::string>{noWrite});
  EXPECT_EQ(result.readProblems, std::vector<std::string>{noRead});
  // Without the show-report flag nothing is shown and the run goes on.
  EXPECT_TRUE(result.continueRun);
  EXPECT_TRUE(desktop_->clipboard.empty());
}

TEST_F(AccessSelfTestTest, TheWriteProbeIsForSettingsFilesOnly) {
  const std::string text = data_ + "/readonly.txt";
  std::ofstream(text) << "x";
  probe_.noWrite.insert(text);
  EXPECT_EQ(TestWin7(text + "|w", options_).report, "");
}

TEST_F(AccessSelfTestTest, TheSkipSwitchSkipsEverything) {
  probe_.noCreate.insert(data_ + "/x.dat");
  SetProgramCommandLine("zqt4 /XWIN7");
  EXPECT_EQ(TestWin7(data_ + "/x.dat|r", options_).report, "");
  SetProgramCommandLine("zqt4 /xwin7x");
  EXPECT_NE(TestWin7(data_ + "/x.dat|r", options_).report, "");
}

TEST_F(AccessSelfTestTest, ShownProblemsOfferFoldersAndTheSupportPage) {
  const std::string file = data_ + "/Sub/ZQT.datz";
  fs::create_directories(data_ + "/Sub");
  probe_.noCreate.insert(file);
  options_.showReport = true;
  options_.askToContinue = true;
  options_.terminate = true;
  const std::string report = "Cannot Create File: \"" + file + "\"\r\nCannot Read File: \"" + file + "\"";
  const std::string message =
      AccessProblemsMessage(report) + "\r\n\r\nOpen folders and also show website information?";
  test::Boxes().Expect(MsgDlgType::Confirmation, message, mrYes);
  test::Boxes().Expect(MsgDlgType::Confirmation, "Try to continue with the program?", mrYes);

  const TAccessTestResult result = TestWin7(file + "|r", options_);
  EXPECT_TRUE(result.continueRun);
  EXPECT_EQ(terminated_, 0);
  ASSERT_EQ(desktop_->clipboard.size(), 1u);
  EXPECT_EQ(desktop_->clipboard[0], message);
  // The report file first, then the folder once (it is in two lists).
  ASSERT_EQ(desktop_->locals.size(), 2u);
  EXPECT_EQ(FileText(desktop_->locals[0]), AccessProblemsMessage(report));
  EXPECT_EQ(desktop_->locals[1], data_ + "/Sub");
  ASSERT_EQ(desktop_->links.size(), 1u);
  EXPECT_EQ(desktop_->links[0], "https://brenmor.example.com/index.cfm?id=68&winver=0&appcode=ZQT");
}

TEST_F(AccessSelfTestTest, NoToContinueEndsTheProcess) {
  probe_.noCreate.insert(data_ + "/x.dat");
  options_.showReport = true;
  options_.askToContinue = true;
  options_.terminate = true;
  test::Boxes().Expect("Open folders", mrNo);
  test::Boxes().Expect("Try to continue with the program?", mrNo);
  test::Boxes().Expect(MsgDlgType::Information, "Application will now terminate.");
  const TAccessTestResult result = TestWin7(data_ + "/x.dat|r", options_);
  EXPECT_FALSE(result.continueRun);
  EXPECT_EQ(terminated_, 1);
  EXPECT_TRUE(desktop_->links.empty());
}

TEST_F(AccessSelfTestTest, NoWithoutTheTerminateFlagOnlyTellsTheCaller) {
  probe_.noCreate.insert(data_ + "/x.dat");
  options_.showReport = true;
  options_.askToContinue = true;
  test::Boxes().Expect("Open folders", mrNo);
  test::Boxes().Expect("Try to continue with the program?", mrNo);
  EXPECT_FALSE(TestWin7(data_ + "/x.dat|r", options_).continueRun);
  EXPECT_EQ(terminated_, 0);
}

TEST(AccessSelfTestExitTest, AStopAfterAFailedSelfTestExitsWithAnErrorCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FaultyProbe probe;
        const std::string file = test::TestHome().string() + "/x.dat";
        probe.noCreate.insert(file);
        TAccessTestOptions options;
        options.probe = &probe;
        options.showReport = true;
        options.askToContinue = true;
        options.terminate = true;
        test::Boxes().Expect("Open folders", mrNo);
        test::Boxes().Expect("Try to continue", mrNo);
        test::Boxes().Expect("Application will now terminate.");
        TestWin7(file + "|r", options);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zqt
