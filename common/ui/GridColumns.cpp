/*
 * Copies each column's name, visibility and current width from the view into a GridGeometry.
 * StretchColumnWidths then works out new widths, and only the widths that changed are written
 * back.
 */
#include "common/ui/GridColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "common/table/GridColumns.h"

namespace zqt {

void StretchGridColumns(QTableView* grid, std::string_view columnList) {
  if (grid == nullptr || grid->model() == nullptr) return;
  const QAbstractItemModel* model = grid->model();
  QHeaderView* header = grid->horizontalHeader();
  GridGeometry g;
  g.width = grid->viewport()->width();
  const int n = model->columnCount();
  for (int i = 0; i < n; ++i) {
    GridColumn c;
    QString name = model->headerData(i, Qt::Horizontal, Qt::UserRole).toString();
    if (name.isEmpty()) name = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    c.fieldName = name.toStdString();
    c.visible = !grid->isColumnHidden(i);
    // A hidden column enters with width 0, so it takes no share of the spare width and is never
    // resized below.
    c.width = c.visible ? header->sectionSize(i) : 0;
    g.columns.push_back(std::move(c));
  }
  const std::vector<int> widths = StretchColumnWidths(g, columnList);
  for (int i = 0; i < n; ++i) {
    // Negative results are clamped to 0 before resizing.
    if (g.columns[static_cast<std::size_t>(i)].visible &&
        widths[static_cast<std::size_t>(i)] != g.columns[static_cast<std::size_t>(i)].width)
      header->resizeSection(i, std::max(0, widths[static_cast<std::size_t>(i)]));
  }
}

}  // namespace zqt
