#include <gtest/gtest.h>

#include "calc/rateeditor/WizardSteps.h"

namespace zqt {
namespace {

TEST(WizardSteps, RateEditorPagesSkipTheFourthNumber) {
  EXPECT_EQ(RateEditorPageNumber(1), 401000);
  EXPECT_EQ(RateEditorPageNumber(2), 402000);
  EXPECT_EQ(RateEditorPageNumber(3), 403000);
  EXPECT_EQ(RateEditorPageNumber(4), 405000);
  EXPECT_EQ(RateEditorPageNumber(0), 0);
  EXPECT_EQ(RateEditorPageNumber(5), 0);
}

TEST(WizardSteps, PageFileHasOneSeparatorBeforeTheNumber) {
  EXPECT_EQ(WizardPageFile("/p/wiz", 401000), "/p/wiz/401000.rtf");
  EXPECT_EQ(WizardPageFile("/p/wiz/", 401000), "/p/wiz/401000.rtf");
  EXPECT_EQ(WizardPageFile("/p/wiz//", 7, true), "/p/wiz/7.html");
}

TEST(WizardSteps, PageUrlOfAFolderWithoutSeparatorIsTheFolder) {
  EXPECT_EQ(WizardPageUrl("/p/page.html", 5), "/p/page.html");
  EXPECT_EQ(WizardPageUrl("/p/html/", 5), "/p/html/5.html");
  EXPECT_EQ(WizardPageUrl("C:\\p\\", 5), "C:\\p\\5.html");
}

TEST(WizardSteps, CounterCountsStepsNotSkipped) {
  TSkippedSteps skipped;
  TStepCounter c = StepCounter(skipped, 0, 3);
  EXPECT_EQ(c.label, "Step 1 of 4");
  c = StepCounter(skipped, 3, 3);
  EXPECT_EQ(c.position, 4);
  EXPECT_EQ(c.label, "Step 4 of 4");

  skipped.set(1);
  c = StepCounter(skipped, 2, 3);
  EXPECT_EQ(c.total, 3);
  EXPECT_EQ(c.position, 2);
  EXPECT_EQ(c.label, "Step 2 of 3");
  // On a skipped step the position is that of the step before it.
  c = StepCounter(skipped, 1, 3);
  EXPECT_EQ(c.position, 1);
}

TEST(WizardSteps, EverySkippedStepEmptiesTheLabel) {
  TSkippedSteps skipped;
  for (int i = 0; i <= 3; ++i) skipped.set(static_cast<std::size_t>(i));
  const TStepCounter c = StepCounter(skipped, 2, 3);
  EXPECT_EQ(c.total, 0);
  EXPECT_EQ(c.label, "");
}

TEST(WizardSteps, MovesStopAtTheEnds) {
  EXPECT_EQ(StepPage(0, 4, 1), 1);
  EXPECT_EQ(StepPage(3, 4, 1), 3);
  EXPECT_EQ(StepPage(0, 4, -1), 0);
  EXPECT_EQ(StepPage(2, 4, -1), 1);
  EXPECT_EQ(StepPage(2, 4, 0), 2);
}

TEST(WizardSteps, HomeOnlyOnTheLastPageAndNextEverywhereElse) {
  TStepButtons b = StepButtons(0, 4);
  EXPECT_FALSE(b.back);
  EXPECT_TRUE(b.next);
  EXPECT_FALSE(b.home);
  b = StepButtons(2, 4);
  EXPECT_TRUE(b.back);
  EXPECT_TRUE(b.next);
  EXPECT_FALSE(b.home);
  b = StepButtons(3, 4);
  EXPECT_TRUE(b.back);
  EXPECT_FALSE(b.next);
  EXPECT_TRUE(b.home);
}

}  // namespace
}  // namespace zqt
