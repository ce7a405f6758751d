#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>

#include "common/ui/WizardNavigate.h"

namespace zqt {
namespace {

class WizardNavigateTest : public ::testing::Test {
 protected:
  QStackedWidget notebook;
  QPushButton back{"Back"};
  QPushButton next{"Next"};
  QIcon glyph;
  void SetUp() override {
    for (int i = 0; i < 4; ++i) notebook.addWidget(new QLabel(QString::number(i)));
    back.setProperty("tag", -1);
    next.setProperty("tag", 1);
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    glyph = QIcon(pm);
  }
  void Press(QPushButton& sender) {
    WizardNavigate(&sender, &back, &next, "Finished", "Back", nullptr, false, glyph, &notebook);
  }
};

TEST_F(WizardNavigateTest, WalksThePagesAndSetsTheButtons) {
  Press(next);
  EXPECT_EQ(notebook.currentIndex(), 1);
  EXPECT_EQ(next.text(), "Next");
  EXPECT_TRUE(back.isEnabled());
  EXPECT_TRUE(back.icon().isNull());
  Press(next);
  EXPECT_EQ(next.text(), "Finish");
  EXPECT_FALSE(back.icon().isNull());
  Press(next);
  EXPECT_EQ(notebook.currentIndex(), 3);
  EXPECT_EQ(next.text(), "Finished");
  EXPECT_FALSE(next.isEnabled());
  Press(back);
  Press(back);
  Press(back);
  EXPECT_EQ(notebook.currentIndex(), 0);
  EXPECT_FALSE(back.isEnabled());
  EXPECT_TRUE(next.isEnabled());
}

TEST_F(WizardNavigateTest, APageCallBackChoosesThePage) {
  bool toldBack = true;
  WizardNavigate(
      &next, &back, &next, "Finished", "Back",
      [&](bool isBack, QStackedWidget* nb) {
        toldBack = isBack;
        return nb->count() - 1;
      },
      false, glyph, &notebook);
  EXPECT_FALSE(toldBack);
  EXPECT_EQ(notebook.currentIndex(), 3);
}

}  // namespace
}  // namespace zqt
