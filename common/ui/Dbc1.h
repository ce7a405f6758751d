// The program's lookup combo box. TDbc1 is a combo box whose items and the
// integer behind each of them come from a lookup source (common/forms/LookupLists.h):
// a handler, the design-time items, a table, a CSV text or one of the built-in
// lists of the program's enumerations. Its Value is the integer of the chosen
// item (in the editable styles, the text read as a whole number); setting it
// chooses the first item with that value. Items are loaded when the control is
// first needed (shown, or its Value read or set) and again whenever a property
// of its source changes, and each item's integer is kept as the item's
// kItemObjectRole data, the same place TagItemsByIndex and the value-binding
// engine use. TDbc is the data-aware kind: it shows and edits an integer field
// of an in-memory table.
#pragma once

#include <QComboBox>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/forms/LookupLists.h"
#include "common/table/MemTable.h"

namespace zqt {

// The item data role that holds an item's integer object.
inline constexpr int kItemObjectRole = Qt::UserRole;

// Combo box styles: the two editable ones (csDropDown, csSimple) and the list
// styles.
enum TComboStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TDbc1 : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(int LookupType READ LookupType WRITE setLookupType)
  Q_PROPERTY(QString CsvItems READ CsvItems WRITE setCsvItems)
  Q_PROPERTY(QString OverideList READ OverideList WRITE setOverideList)
  Q_PROPERTY(QString LookupKey READ LookupKey WRITE setLookupKey)
  Q_PROPERTY(QString LookupTableMenuField READ LookupTableMenuField WRITE setLookupTableMenuField)
  Q_PROPERTY(QString LookupTableValueField READ LookupTableValueField WRITE setLookupTableValueField)
  Q_PROPERTY(int ComboStyle READ ComboStyle WRITE setComboStyle)
  Q_PROPERTY(int Value READ Value WRITE setValue STORED false)
  Q_PROPERTY(QString ValueString READ ValueString STORED false)

 public:
  explicit TDbc1(QWidget* parent = nullptr);
  ~TDbc1() override;

  TLookupType LookupType() const { return source_.LookupType; }
  void setLookupType(int type);
  QString CsvItems() const { return QString::fromStdString(source_.CsvItems); }
  void setCsvItems(const QString& items);
  QString OverideList() const { return QString::fromStdString(source_.OverideList); }
  void setOverideList(const QString& list);
  // Kept for the form; the control does not use it.
  QString LookupKey() const { return lookupKey_; }
  void setLookupKey(const QString& key) { lookupKey_ = key; }

  // ltTable: the table whose rows give the items (not owned; the control
  // forgets it when the table is destroyed) and its caption and value fields.
  MemTable* LookupTable() const { return lookupTable_; }
  void setLookupTable(MemTable* table);
  QString LookupTableMenuField() const { return QString::fromStdString(source_.LookupTableMenuField); }
  void setLookupTableMenuField(const QString& field);
  QString LookupTableValueField() const { return QString::fromStdString(source_.LookupTableValueField); }
  void setLookupTableValueField(const QString& field);

  // ltItems: the design-time items. Items added to the combo before it loads
  // (as a form file adds them) are taken as the design-time items.
  QStringList DesignItems() const;
  virtual void setDesignItems(const QStringList& items);

  // ltGeneral: fills the items (caption and value each).
  void setOnLoadItems(std::function<void(TLookupItems&)> handler);

  // The items each built-in list leaves out.
  const TLookupExclusions& Exclusions() const { return source_.Exclusions; }
  void setExclusions(const TLookupExclusions& exclusions);

  TComboStyle ComboStyle() const { return style_; }
  void setComboStyle(int style);

  // The value of the chosen item (0 when none is chosen); in the editable
  // styles the text read as a whole number (0 when empty, -1 when it does not
  // fit 32 bits).
  int Value() const;
  // Chooses the first item with the value (-1: the first item; a value no
  // item has chooses the first item when it is 0 and clears the choice
  // otherwise). The editable styles then show the value in digits. Nothing
  // happens when the value is already shown.
  void setValue(int value);
  // ltCSV: the CSV piece at position Value (empty pieces counted), empty when
  // there is none; empty for other lookup types.
  QString ValueString() const;

  // Loads the items now (also when they were loaded before).
  void LoadItems();
  // Loads the items unless they are loaded. Reading Value does it; code that
  // walks the items of a combo not yet shown calls it first.
  void EnsureItems() const;
  bool ItemsLoaded() const { return loaded_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Runs after every load; the data-aware kind shows its field again.
  virtual void AfterLoad() {}
  // Runs after the style changed (the edit part may be new).
  virtual void AfterStyleChange() {}

 private:
  void ReloadIfLoaded();

  TLookupSource source_;
  QString lookupKey_;
  TComboStyle style_ = csDropDownList;
  bool loaded_ = false;
  bool loading_ = false;
  bool designCaptured_ = false;
  MemTable* lookupTable_ = nullptr;
  // Forgets the lookup table when it goes.
  class TableWatch;
  std::unique_ptr<TableWatch> tableWatch_;
};

// The data-aware lookup combo: shows the integer of a field of a table's
// active record as its Value, and writes Value into the field as soon as the
// user changes the choice (putting the table into edit mode first), so nothing
// is left to write when the focus moves on. While the table cannot be edited
// the user's changes are undone and the arrow keys do nothing; in the
// editable styles only digits and signs can be typed. Escape shows the
// field's value again. When the table refuses a value, an error box says why,
// the field's value is shown again and the control keeps the focus.
class TDbc : public TDbc1, private MemTableListener {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)

 public:
  explicit TDbc(QWidget* parent = nullptr);
  ~TDbc() override;

  // The table (not owned); the control unlinks itself when it is destroyed.
  MemTable* DataSource() const { return table_; }
  void setDataSource(MemTable* table);
  QString DataField() const { return dataField_; }
  void setDataField(const QString& field);
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  void setDesignItems(const QStringList& items) override;

  // The linked field, or null.
  MemField* Field() const;
  // True when the user may change the field now.
  bool CanEdit() const;
  // Writes Value into the field (edit mode first); false, with the table's
  // error text in `error`, when the table refuses.
  bool UpdateRecord(std::string* error = nullptr);

 protected:
  void AfterLoad() override;
  void AfterStyleChange() override {
    UpdateEditReadOnly();
    DataChange();
  }
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void showPopup() override;

 private:
  void RecordChanged(MemTable&, const MemField* field) override;
  void TableReset(MemTable&) override;
  void StateChanged(MemTable&) override;
  void TableDestroyed(MemTable&) override;

  void DataChange();
  void UserChanged();
  void UpdateEditReadOnly();

  MemTable* table_ = nullptr;
  QString dataField_;
  bool readOnly_ = false;
  bool syncing_ = false;
};

// Builds the frequency captions from the locale's month names; the program
// calls it once at start-up.
void StartLookupLists(const QLocale& locale = QLocale::system());

}  // namespace zqt
