#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <fstream>

#include "calc/ui/WizCtrl.h"
#include "common/ui/MyRed.h"
#include "tests/support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

void WritePage(const fs::path& file, const std::string& body) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "{\\rtf1\\ansi{\\b " << body << "}\\par}";
}

class WizCtrlTest : public ::testing::Test {
 protected:
  fs::path folder_ = test::TestHome() / "wiz";
  TMyRed target_;
  QProgressBar progress_;
  QLabel label_{"Step 1 of 8"};
  int page_ = 401000;
};

TEST_F(WizCtrlTest, ShowsThePageFileOfTheCurrentStep) {
  WritePage(folder_ / "401000.rtf", "First page");
  WritePage(folder_ / "402000.rtf", "Second page");
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, folder_.string());
  wizard.ShowStep();
  EXPECT_EQ(target_.toPlainText().trimmed(), "First page");
  EXPECT_TRUE(target_.textCursor().atStart());
  EXPECT_EQ(wizard.SourceLabel(), "RTF.");
  EXPECT_EQ(target_.property("tag").toInt(), 401000);
  // The rich text comes through, not only the words.
  EXPECT_TRUE(target_.document()->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
  page_ = 402000;
  wizard.ShowStep();
  EXPECT_EQ(target_.toPlainText().trimmed(), "Second page");
  EXPECT_EQ(target_.property("tag").toInt(), 402000);
}

TEST_F(WizCtrlTest, MissingPageEmptiesTheText) {
  WritePage(folder_ / "401000.rtf", "First page");
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, folder_.string() + "/");
  wizard.ShowStep();
  ASSERT_FALSE(target_.toPlainText().isEmpty());
  page_ = 403000;
  wizard.ShowStep();
  EXPECT_TRUE(target_.toPlainText().isEmpty());
  EXPECT_EQ(target_.property("tag").toInt(), 403000);
}

TEST_F(WizCtrlTest, AfterLoadReworksThePageBeforeItIsShown) {
  WritePage(folder_ / "401000.rtf", "Page");
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, folder_.string(),
      [](TMyRed& work) { work.append("added"); });
  wizard.ShowPage();
  EXPECT_TRUE(target_.toPlainText().startsWith("Page"));
  EXPECT_TRUE(target_.toPlainText().endsWith("added"));
}

TEST_F(WizCtrlTest, SavedPageIsShownAgain) {
  const fs::path nested = folder_ / "new" / "pages";
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, nested.string());
  target_.setPlainText("Written by hand");
  ASSERT_TRUE(wizard.SavePage());
  ASSERT_TRUE(fs::exists(nested / "401000.rtf"));
  target_.clear();
  wizard.ShowPage();
  EXPECT_EQ(target_.toPlainText().trimmed(), "Written by hand");
}

TEST_F(WizCtrlTest, StepCounterSetsProgressAndLabel) {
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, folder_.string());
  TSkippedSteps skipped;
  skipped.set(0);
  wizard.SetStepCounter(skipped, 2, 3);
  EXPECT_EQ(label_.text(), "Step 2 of 3");
  EXPECT_EQ(progress_.maximum(), 3);
  EXPECT_EQ(progress_.value(), 2);
}

TEST_F(WizCtrlTest, EverySkippedStepEmptiesTheLabelAndLeavesTheProgress) {
  TWizCtrl wizard(
      &target_, &progress_, &label_, [this] { return page_; }, folder_.string());
  progress_.setRange(0, 7);
  progress_.setValue(5);
  TSkippedSteps skipped;
  skipped.set();
  wizard.SetStepCounter(skipped, 1, 3);
  EXPECT_EQ(label_.text(), "");
  EXPECT_EQ(progress_.maximum(), 7);
  EXPECT_EQ(progress_.value(), 5);
}

}  // namespace
}  // namespace zqt
