// StretchGridColumns for a Qt table view: the columns named in a list share the
// view's spare width (see common/table/GridColumns.h). A column is named by its
// model's horizontal header data: the Qt::UserRole text when the model gives
// one (the field name), else the shown header text. In Qt the viewport already
// excludes the frame, the scroll bar and the row header, so the spare width is
// the viewport's width less the widths of the shown columns.
#pragma once

#include <string_view>

class QTableView;

namespace zqt {

void StretchGridColumns(QTableView* grid, std::string_view columnList);

}  // namespace zqt
