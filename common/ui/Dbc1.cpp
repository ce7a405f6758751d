#include "common/ui/Dbc1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <array>
#include <climits>

#include "common/table/DataSetPos.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"

namespace zqt {

class TDbc1::TableWatch : public MemTableListener {
 public:
  explicit TableWatch(TDbc1* owner) : owner_(owner) {}
  void TableDestroyed(MemTable&) override {
    owner_->lookupTable_ = nullptr;
    owner_->source_.LookupTable = nullptr;
  }

 private:
  TDbc1* owner_;
};

TDbc1::TDbc1(QWidget* parent) : QComboBox(parent), tableWatch_(std::make_unique<TableWatch>(this)) {
  // The drop-down count a new combo starts from; loading widens it.
  setMaxVisibleItems(8);
  setComboStyle(csDropDownList);
}

TDbc1::~TDbc1() {
  if (lookupTable_ != nullptr) lookupTable_->RemoveListener(tableWatch_.get());
}

void TDbc1::setLookupType(int type) {
  if (type < 0 || type >= kLookupTypeCount) return;
  source_.LookupType = static_cast<TLookupType>(type);
  ReloadIfLoaded();
}

void TDbc1::setCsvItems(const QString& items) {
  source_.CsvItems = items.toStdString();
  ReloadIfLoaded();
}

void TDbc1::setOverideList(const QString& list) {
  source_.OverideList = list.toStdString();
  ReloadIfLoaded();
}

void TDbc1::setLookupTable(MemTable* table) {
  if (table == lookupTable_) return;
  if (lookupTable_ != nullptr) lookupTable_->RemoveListener(tableWatch_.get());
  lookupTable_ = table;
  source_.LookupTable = table;
  if (table != nullptr) table->AddListener(tableWatch_.get());
  ReloadIfLoaded();
}

void TDbc1::setLookupTableMenuField(const QString& field) {
  source_.LookupTableMenuField = field.toStdString();
  ReloadIfLoaded();
}

void TDbc1::setLookupTableValueField(const QString& field) {
  source_.LookupTableValueField = field.toStdString();
  ReloadIfLoaded();
}

QStringList TDbc1::DesignItems() const {
  QStringList list;
  for (const auto& s : source_.DesignItems) list << QString::fromStdString(s);
  return list;
}

void TDbc1::setDesignItems(const QStringList& items) {
  source_.DesignItems.clear();
  for (const QString& s : items) source_.DesignItems.push_back(s.toStdString());
  designCaptured_ = true;
  ReloadIfLoaded();
}

void TDbc1::setOnLoadItems(std::function<void(TLookupItems&)> handler) {
  source_.OnLoadItems = std::move(handler);
  ReloadIfLoaded();
}

void TDbc1::setExclusions(const TLookupExclusions& exclusions) {
  source_.Exclusions = exclusions;
  ReloadIfLoaded();
}

void TDbc1::setComboStyle(int style) {
  if (style < csDropDown || style > csOwnerDrawVariable) return;
  style_ = static_cast<TComboStyle>(style);
  const bool editable = style_ == csDropDown || style_ == csSimple;
  if (editable != isEditable()) {
    // Changing the kind of control must not lose the loaded items' choice.
    const QSignalBlocker block(this);
    const int index = currentIndex();
    setEditable(editable);
    setCurrentIndex(index);
  }
  AfterStyleChange();
}

int TDbc1::Value() const {
  EnsureItems();
  if (!isEditable()) {
    const int index = currentIndex();
    return index < 0 ? 0 : itemData(index, kItemObjectRole).toInt();
  }
  const std::string text = currentText().toStdString();
  if (Trim(text).empty()) return 0;
  const int64_t v = SafeStrToInt64(text);
  if (v < INT32_MIN || v > INT32_MAX) return -1;
  return static_cast<int>(v);
}

void TDbc1::setValue(int value) {
  EnsureItems();
  if (!loading_ && value == Value() && !currentText().isEmpty()) return;
  if (style_ != csDropDown) {
    int index = -1;
    if (value == -1) {
      if (count() > 0) index = 0;
    } else {
      for (int i = 0; i < count(); ++i) {
        if (itemData(i, kItemObjectRole).toInt() == value) {
          index = i;
          break;
        }
      }
    }
    if (index < 0) {
      if (value != 0 || count() == 0) {
        setCurrentIndex(-1);
        return;
      }
      index = 0;
    }
    setCurrentIndex(index);
  }
  if (isEditable()) setEditText(QString::number(value));
}

QString TDbc1::ValueString() const {
  if (source_.LookupType != ltCSV) return {};
  return QString::fromStdString(CsvItemAt(source_.CsvItems, Value()));
}

void TDbc1::LoadItems() {
  if (loading_) return;
  loading_ = true;
  // Items put in before the first load are the design-time items.
  if (!loaded_ && !designCaptured_) {
    designCaptured_ = true;
    if (source_.DesignItems.empty()) {
      for (int i = 0; i < count(); ++i) source_.DesignItems.push_back(itemText(i).toStdString());
    }
  }
  {
    // Loading is no choice of the user's: nobody hears of it.
    const QSignalBlocker block(this);
    TLookupItems items;
    try {
      items = LoadLookupItems(source_);
    } catch (const std::exception&) {
      // A handler or table that fails leaves the list empty.
      items.clear();
    }
    clear();
    for (const TLookupItem& item : items) addItem(QString::fromStdString(item.Caption), item.Value);
    setMaxVisibleItems(LookupDropDownCount(count(), maxVisibleItems()));
    if (!items.empty()) setValue(items.front().Value);
  }
  loaded_ = true;
  loading_ = false;
  AfterLoad();
}

void TDbc1::EnsureItems() const {
  // Reading or setting the value needs the items, as the first showing does.
  if (!loaded_ && !loading_) const_cast<TDbc1*>(this)->LoadItems();
}

void TDbc1::ReloadIfLoaded() {
  if (loaded_) LoadItems();
}

void TDbc1::showEvent(QShowEvent* event) {
  EnsureItems();
  QComboBox::showEvent(event);
}

// ---- TDbc ----

TDbc::TDbc(QWidget* parent) : TDbc1(parent) {
  connect(this, &QComboBox::activated, this, [this](int) { UserChanged(); });
  connect(this, &QComboBox::editTextChanged, this, [this](const QString&) {
    if (hasFocus()) UserChanged();
  });
}

TDbc::~TDbc() {
  if (table_ != nullptr) table_->RemoveListener(this);
}

void TDbc::setDataSource(MemTable* table) {
  if (table == table_) return;
  if (table_ != nullptr) table_->RemoveListener(this);
  table_ = table;
  if (table_ != nullptr) table_->AddListener(this);
  DataChange();
  UpdateEditReadOnly();
}

void TDbc::setDataField(const QString& field) {
  dataField_ = field;
  DataChange();
}

void TDbc::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  UpdateEditReadOnly();
}

void TDbc::setDesignItems(const QStringList& items) {
  TDbc1::setDesignItems(items);
  DataChange();
}

MemField* TDbc::Field() const {
  if (table_ == nullptr || dataField_.isEmpty()) return nullptr;
  return table_->FindField(dataField_.toStdString());
}

bool TDbc::CanEdit() const {
  const MemField* field = Field();
  return field != nullptr && table_->Active() && !table_->ReadOnly() && !readOnly_ && !field->ReadOnly() &&
         !field->IsCalculated();
}

bool TDbc::UpdateRecord(std::string* error) {
  MemField* field = Field();
  if (field == nullptr) return true;
  try {
    if (!CanEdit()) {
      if (error != nullptr) *error = "Cannot modify a read-only dataset";
      return false;
    }
    // Edit directly (not EditIfNotEditing) so that a refusal keeps its reason.
    if (table_->State() != DataSetState::Edit && table_->State() != DataSetState::Insert) table_->Edit();
    syncing_ = true;
    field->SetAsInteger(Value());
    syncing_ = false;
    return true;
  } catch (const MemTableVeto& veto) {
    syncing_ = false;
    if (error != nullptr) *error = veto.IsSilent() ? std::string() : veto.what();
  } catch (const std::exception& e) {
    syncing_ = false;
    if (error != nullptr) *error = e.what();
  }
  return false;
}

void TDbc::AfterLoad() {
  if (table_ != nullptr) DataChange();
}

void TDbc::DataChange() {
  if (table_ == nullptr || syncing_) return;
  int value = 0;
  if (MemField* field = Field(); field != nullptr) {
    try {
      const int64_t v = table_->Active() ? field->AsInteger() : 0;
      value = v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
    } catch (const std::exception&) {
      value = 0;
    }
  }
  syncing_ = true;
  setValue(value);
  syncing_ = false;
}

void TDbc::UserChanged() {
  if (syncing_ || table_ == nullptr || Field() == nullptr) return;
  if (!CanEdit()) {
    // The table cannot take the change: show what the field holds.
    DataChange();
    return;
  }
  std::string error;
  if (!UpdateRecord(&error)) {
    if (!error.empty()) MsgError(error);
    DataChange();
    if (isEditable() && lineEdit() != nullptr) lineEdit()->selectAll();
    setFocus();
  }
}

void TDbc::UpdateEditReadOnly() {
  if (!isEditable() || lineEdit() == nullptr) return;
  const bool editing =
      table_ != nullptr && (table_->State() == DataSetState::Edit || table_->State() == DataSetState::Insert);
  lineEdit()->setReadOnly(!editing || readOnly_);
}

void TDbc::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      DataChange();
      if (isEditable() && lineEdit() != nullptr) lineEdit()->selectAll();
      TDbc1::keyPressEvent(event);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!CanEdit()) {
        event->accept();
        return;
      }
      EditIfNotEditing(table_);
      break;
    default:
      break;
  }
  const QString text = event->text();
  if (isEditable() && text.size() == 1 && text[0].isPrint()) {
    // The field holds a whole number: only digits and signs reach it.
    const QChar c = text[0];
    const bool accepted = c.isDigit() || c == '+' || c == '-';
    if (!accepted || !CanEdit()) {
      QApplication::beep();
      event->accept();
      return;
    }
    EditIfNotEditing(table_);
    UpdateEditReadOnly();
  }
  TDbc1::keyPressEvent(event);
}

void TDbc::wheelEvent(QWheelEvent* event) {
  if (table_ != nullptr && !CanEdit()) {
    event->accept();
    return;
  }
  TDbc1::wheelEvent(event);
}

void TDbc::showPopup() {
  if (CanEdit()) EditIfNotEditing(table_);
  TDbc1::showPopup();
}

void TDbc::RecordChanged(MemTable&, const MemField* field) {
  if (field == nullptr || field == Field()) DataChange();
}

void TDbc::TableReset(MemTable&) { DataChange(); }

void TDbc::StateChanged(MemTable&) { UpdateEditReadOnly(); }

void TDbc::TableDestroyed(MemTable&) { table_ = nullptr; }

void StartLookupLists(const QLocale& locale) {
  std::array<std::string, 12> shortNames;
  std::array<std::string, 12> longNames;
  for (int m = 1; m <= 12; ++m) {
    const auto slot = static_cast<std::size_t>(m - 1);
    shortNames[slot] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    longNames[slot] = locale.monthName(m, QLocale::LongFormat).toStdString();
  }
  SetFrequencyMonthNames(shortNames, longNames);
}

}  // namespace zqt
