#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/table/GridColumns.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

GridGeometry ThreeColumns(int width) {
  GridGeometry g;
  g.width = width;
  g.columns = {{"Date", 40, true}, {"Rate", 40, true}, {"Comments", 40, true}};
  return g;
}

struct StretchCase {
  const char* name;
  GridGeometry geometry;
  std::string list;
  std::vector<int> widths;
};

void PrintTo(const StretchCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.geometry.width, c.list, c.widths);
}

class StretchColumns : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchColumns, SharesTheSpareWidth) {
  EXPECT_EQ(StretchColumnWidths(GetParam().geometry, GetParam().list), GetParam().widths);
}

GridGeometry WithHidden() {
  GridGeometry g = ThreeColumns(130);
  g.columns.insert(g.columns.begin(), {"RecId", 30, false});
  return g;
}

GridGeometry Decorated() {
  GridGeometry g = ThreeColumns(200);
  g.singleBorder = true;
  g.verticalScrollBar = true;
  g.scrollBarWidth = 15;
  g.indicator = true;
  g.columnLines = true;
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchColumns,
    ::testing::Values(
        StretchCase{"spare_10_over_three", ThreeColumns(130), "Date;Rate;Comments", {44, 43, 43}},
        StretchCase{"negative_spare_narrows", ThreeColumns(110), "Date,Rate,Comments", {36, 37, 37}},
        StretchCase{"one_column_takes_all", ThreeColumns(200), "comments", {40, 40, 120}},
        StretchCase{"unknown_names_dropped", ThreeColumns(130), "Nope;Rate", {40, 50, 40}},
        StretchCase{"empty_list", ThreeColumns(130), "", {40, 40, 40}},
        StretchCase{"no_spare", ThreeColumns(120), "Date", {40, 40, 40}},
        // A hidden column listed first gets nothing; the first shown one takes the remainder.
        StretchCase{"hidden_listed_first", WithHidden(), "RecId;Date;Rate;Comments", {30, 44, 43, 43}},
        // 200 - 6 - 15 - 11 - 1 = 167 available; 120 + 2 column lines used.
        StretchCase{"decorations", Decorated(), "Comments", {40, 40, 85}}),
    test::TestNames());

}  // namespace
}  // namespace zqt
