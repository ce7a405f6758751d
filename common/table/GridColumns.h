// Stretching grid columns: the spare width of a grid (its room less what its
// columns take) is shared among chosen columns, so a grid fills its width
// whatever the window's size. The arithmetic is here, on a plain description of
// the grid; common/ui/GridColumns.h applies it to a Qt table view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zqt {

struct GridColumn {
  std::string fieldName;
  int width = 0;
  bool visible = true;
};

struct GridGeometry {
  int width = 0;              // the grid's outer width
  bool singleBorder = false;  // takes 6 pixels
  bool verticalScrollBar = false;
  int scrollBarWidth = 7;    // the system's vertical scroll bar width
  bool indicator = false;    // the row indicator takes 11 pixels
  bool columnLines = false;  // 1 pixel, and one per line between columns
  std::vector<GridColumn> columns;
};

// The new widths of geometry.columns (same order) after sharing the spare width
// among the columns named in `columnList` (split at ',' and ';', names compared
// without regard to case). Names of no column are dropped and hidden columns get
// nothing; the share is spare / count (whole division, toward zero) and the first
// column that takes a share also takes the remainder. A negative spare narrows.
std::vector<int> StretchColumnWidths(const GridGeometry& geometry, std::string_view columnList);

}  // namespace zqt
