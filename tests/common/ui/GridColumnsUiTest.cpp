#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "common/ui/GridColumns.h"

namespace zqt {
namespace {

class GridColumnsUiTest : public ::testing::Test {
 protected:
  QStandardItemModel model{2, 3};
  QTableView view;
  void SetUp() override {
    model.setHorizontalHeaderLabels({"Date", "Rate", "Comments"});
    model.setHeaderData(2, Qt::Horizontal, "sComment", Qt::UserRole);  // field name differs from caption
    view.setModel(&model);
    view.resize(400, 200);
    view.show();
    for (int i = 0; i < 3; ++i) view.horizontalHeader()->resizeSection(i, 50);
  }
  int Used() const {
    int used = 0;
    for (int i = 0; i < 3; ++i)
      if (!view.isColumnHidden(i)) used += view.horizontalHeader()->sectionSize(i);
    return used;
  }
};

TEST_F(GridColumnsUiTest, TheListedColumnsFillTheViewport) {
  StretchGridColumns(&view, "Date;sComment");
  EXPECT_EQ(Used(), view.viewport()->width());
  EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 50);
  const int spare = view.viewport()->width() - 150;
  EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 50 + spare / 2 + spare % 2);
  EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 50 + spare / 2);
}

TEST_F(GridColumnsUiTest, HiddenAndUnknownColumnsAreLeftAlone) {
  view.setColumnHidden(0, true);
  StretchGridColumns(&view, "Date;Nope;Rate");
  EXPECT_EQ(Used(), view.viewport()->width());
  EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 50);
}

}  // namespace
}  // namespace zqt
