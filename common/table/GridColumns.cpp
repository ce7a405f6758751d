#include "common/table/GridColumns.h"

#include "common/text/Csv.h"
#include "common/text/Strings.h"

namespace zqt {

std::vector<int> StretchColumnWidths(const GridGeometry& g, std::string_view columnList) {
  std::vector<int> widths;
  widths.reserve(g.columns.size());
  for (const auto& c : g.columns) widths.push_back(c.width);

  // Positions of the listed columns that exist: -1 for a hidden one.
  std::vector<int> positions;
  for (const std::string& name : SplitCsv(columnList)) {
    for (std::size_t i = 0; i < g.columns.size(); ++i) {
      if (!SameText(g.columns[i].fieldName, name)) continue;
      positions.push_back(g.columns[i].visible ? static_cast<int>(i) : -1);
      break;
    }
  }
  int count = 0;
  for (int p : positions) count += p >= 0 ? 1 : 0;
  if (count == 0) return widths;

  int available = g.width;
  if (g.singleBorder) available -= 6;
  if (g.verticalScrollBar) available -= g.scrollBarWidth;
  if (g.indicator) available -= 11;
  if (g.columnLines) available -= 1;
  int used = 0;
  int shown = 0;
  for (const auto& c : g.columns) {
    if (!c.visible) continue;
    used += c.width;
    ++shown;
  }
  if (g.columnLines && shown > 1) used += shown - 1;

  const int spare = available - used;
  if (spare == 0) return widths;
  const int share = spare / count;
  int remainder = spare - share * count;
  for (int p : positions) {
    if (p < 0) continue;
    widths[static_cast<std::size_t>(p)] += share + remainder;
    remainder = 0;
  }
  return widths;
}

}  // namespace zqt
