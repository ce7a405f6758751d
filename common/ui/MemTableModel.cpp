#include "common/ui/MemTableModel.h"

#include <algorithm>

namespace zqt {

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

bool Editing(const MemTable& t) { return t.State() == DataSetState::Edit; }

}  // namespace

MemTableModel::MemTableModel(MemTable* table, QObject* parent) : QAbstractTableModel(parent) {
  SetTable(table);
}

MemTableModel::~MemTableModel() {
  if (table_) table_->RemoveListener(this);
}

void MemTableModel::SetTable(MemTable* table) {
  if (table == table_) return;
  beginResetModel();
  if (table_) table_->RemoveListener(this);
  table_ = table;
  if (table_) table_->AddListener(this);
  TakeColumns();
  resetting_ = false;
  editedRow_ = -1;
  endResetModel();
}

void MemTableModel::TakeColumns() {
  columns_.clear();
  if (!table_) return;
  for (int i = 1; i < table_->FieldCount(); ++i)
    if (table_->Field(i).Visible()) columns_.push_back(i);
}

void MemTableModel::RefreshColumns() {
  beginResetModel();
  TakeColumns();
  endResetModel();
}

MemField* MemTableModel::ColumnField(int column) const {
  if (!table_ || column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
  return &table_->Field(columns_[static_cast<std::size_t>(column)]);
}

int MemTableModel::ColumnOf(std::string_view fieldName) const {
  if (!table_) return -1;
  const int index = table_->FieldIndex(fieldName);
  const auto it = std::find(columns_.begin(), columns_.end(), index);
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

bool MemTableModel::IsCell(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && !index.parent().isValid() && index.row() < rowCount() &&
         index.column() < columnCount();
}

int MemTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_ || !table_->Active()) return 0;
  return table_->RecordCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

MemValue MemTableModel::CellValue(int viewRow, const MemField& field) const {
  if (Editing(*table_) && table_->RecNo() == viewRow + 1) return field.Value();
  return table_->ValueAt(viewRow, field.Index());
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
  if (!IsCell(index)) return {};
  const MemField* field = ColumnField(index.column());
  if (!field) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQ(field->DisplayTextOf(CellValue(index.row(), *field)));
    case Qt::EditRole: {
      const MemValue v = CellValue(index.row(), *field);
      return IsBlobKind(field->Kind()) ? QString() : ToQ(fieldvalue::ValueText(field->Kind(), v));
    }
    case Qt::CheckStateRole: {
      if (field->Kind() != FieldKind::Boolean) return {};
      const MemValue v = CellValue(index.row(), *field);
      const bool* on = std::get_if<bool>(&v);
      return (on && *on) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
      if (IsIntegerKind(field->Kind()) || IsFloatKind(field->Kind()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      return {};
    default:
      return {};
  }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  const MemField* field = ColumnField(section);
  if (!field) return {};
  if (role == Qt::DisplayRole) return ToQ(field->DisplayLabel());
  if (role == Qt::UserRole) return ToQ(field->FieldName());
  return {};
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
  if (!IsCell(index)) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  const MemField* field = ColumnField(index.column());
  if (!field || table_->ReadOnly() || field->ReadOnly() || field->IsCalculated() || IsBlobKind(field->Kind()))
    return flags;
  flags |= Qt::ItemIsEditable;
  if (field->Kind() == FieldKind::Boolean) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!(flags(index) & Qt::ItemIsEditable)) return false;
  MemField* field = ColumnField(index.column());
  const bool check = role == Qt::CheckStateRole && field->Kind() == FieldKind::Boolean;
  if (role != Qt::EditRole && !check) return false;
  try {
    if (!table_->GotoBookmark(table_->BookmarkAt(index.row()))) return false;
    table_->Edit();
    if (check) {
      field->SetAsBoolean(value.toInt() == Qt::Checked);
    } else {
      field->SetAsString(value.toString().toStdString());
    }
    table_->Post();
  } catch (const MemTableVeto& veto) {
    Refuse(veto.IsSilent() ? QString() : ToQ(veto.what()));
    return false;
  } catch (const MemTableError& error) {
    Refuse(ToQ(error.what()));
    return false;
  }
  lastError_.clear();
  return true;
}

void MemTableModel::Refuse(const QString& message) {
  // The refused change goes: the row shows what it held before.
  if (table_->State() == DataSetState::Edit || table_->State() == DataSetState::Insert) {
    try {
      table_->Cancel();
    } catch (const MemTableError&) {
      // a handler refusing the cancel leaves the edit to the table's owner
    }
  }
  lastError_ = message;
  if (!message.isEmpty()) emit EditRefused(message);
}

// --- What the table tells ---

void MemTableModel::TableAboutToReset(MemTable&) {
  if (resetting_) return;
  resetting_ = true;
  beginResetModel();
}

void MemTableModel::TableReset(MemTable& table) {
  if (!resetting_) beginResetModel();
  resetting_ = false;
  editedRow_ = Editing(table) ? table.RecNo() - 1 : -1;
  TakeColumns();
  endResetModel();
}

void MemTableModel::RowAboutToBeInserted(MemTable&, int viewRow) {
  if (!resetting_) beginInsertRows(QModelIndex(), viewRow, viewRow);
}

void MemTableModel::RowInserted(MemTable&, int) {
  if (!resetting_) endInsertRows();
}

void MemTableModel::RowAboutToBeRemoved(MemTable&, int viewRow) {
  if (!resetting_) beginRemoveRows(QModelIndex(), viewRow, viewRow);
}

void MemTableModel::RowRemoved(MemTable&, int) {
  if (!resetting_) endRemoveRows();
}

void MemTableModel::RowChanged(MemTable&, int viewRow) {
  if (!resetting_) RowDataChanged(viewRow);
}

void MemTableModel::RecordChanged(MemTable& table, const MemField* field) {
  // While a row is edited it shows the record buffer, field by field.
  if (resetting_ || !field || !Editing(table)) return;
  const int row = table.RecNo() - 1;
  const int column = ColumnOf(field->FieldName());
  if (row < 0 || row >= rowCount() || column < 0) return;
  emit dataChanged(index(row, column), index(row, column));
}

void MemTableModel::StateChanged(MemTable& table) {
  // An edit that ends shows the row's stored values again (a post that moved
  // the row has told so itself).
  if (resetting_) return;
  if (Editing(table)) {
    editedRow_ = table.RecNo() - 1;
  } else if (editedRow_ >= 0) {
    const int row = editedRow_;
    editedRow_ = -1;
    RowDataChanged(row);
  }
}

void MemTableModel::RowDataChanged(int viewRow) {
  if (columns_.empty() || viewRow < 0 || viewRow >= rowCount()) return;
  emit dataChanged(index(viewRow, 0), index(viewRow, static_cast<int>(columns_.size()) - 1));
}

void MemTableModel::TableDestroyed(MemTable&) {
  if (!resetting_) beginResetModel();
  resetting_ = false;
  editedRow_ = -1;
  table_ = nullptr;
  columns_.clear();
  endResetModel();
}

}  // namespace zqt
