// The grid adapter of the in-memory table: a Qt table model whose rows are the
// table's view (filtered and sorted, as the cursor walks it) and whose columns
// are the table's visible fields, RecId left out. Cells show the field's
// display text and edit its plain text; Boolean columns are check boxes too.
// The model listens to the table, so rows inserted, removed or changed and
// resets reach the grid as the matching Qt signals, and while the table's
// controls are disabled the grid hears one reset at the end. An edit from the
// grid goes through the table's own Edit and Post, so the table's handlers
// run and may refuse it: the edit is then cancelled and EditRefused carries
// the text to show (nothing for a silent refusal).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string_view>
#include <vector>

#include "common/table/MemTable.h"

namespace zqt {

class MemTableModel : public QAbstractTableModel, private MemTableListener {
  Q_OBJECT

 public:
  // The table is not owned; the model forgets it when it is destroyed.
  explicit MemTableModel(MemTable* table = nullptr, QObject* parent = nullptr);
  ~MemTableModel() override;

  MemTable* Table() const { return table_; }
  void SetTable(MemTable* table);
  // The field of a column; nullptr outside the columns.
  MemField* ColumnField(int column) const;
  // The column of a field (name without case); -1 when it is not shown.
  int ColumnOf(std::string_view fieldName) const;
  // Takes the columns again after fields were shown or hidden.
  void RefreshColumns();
  // The text of the last refused edit; empty after one that went through.
  const QString& LastError() const { return lastError_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // DisplayRole: the display text; EditRole: the field's plain text;
  // CheckStateRole for Boolean fields; TextAlignmentRole: numbers right.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Horizontal: DisplayRole the display label, UserRole the field name.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Editable unless the table or the field is read-only, or the field is
  // calculated or holds bytes.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // EditRole: the text through SetAsString; CheckStateRole on Boolean
  // fields. False when the table refused the change.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void EditRefused(const QString& message);

 private:
  void TableAboutToReset(MemTable&) override;
  void TableReset(MemTable&) override;
  void RowAboutToBeInserted(MemTable&, int viewRow) override;
  void RowInserted(MemTable&, int viewRow) override;
  void RowAboutToBeRemoved(MemTable&, int viewRow) override;
  void RowRemoved(MemTable&, int viewRow) override;
  void RowChanged(MemTable&, int viewRow) override;
  void RecordChanged(MemTable&, const MemField* field) override;
  void StateChanged(MemTable&) override;
  void TableDestroyed(MemTable&) override;

  void TakeColumns();
  // A valid index of this model (checked quietly: views ask about others).
  bool IsCell(const QModelIndex& index) const;
  void RowDataChanged(int viewRow);
  // The value a cell shows: the record buffer for the row being edited.
  MemValue CellValue(int viewRow, const MemField& field) const;
  void Refuse(const QString& message);

  MemTable* table_ = nullptr;
  std::vector<int> columns_;  // field indexes
  bool resetting_ = false;
  int editedRow_ = -1;  // the view row in edit state; -1: none
  QString lastError_;
};

}  // namespace zqt
