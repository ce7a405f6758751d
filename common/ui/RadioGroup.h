// A radio group: a framed set of radio buttons of which at most one is
// chosen, laid out in columns (filled top to bottom). Its ItemIndex is the
// position of the chosen button, -1 for none. Every item can carry an integer
// object (0 until set), which is how choice lists that store a code rather
// than a position are bound (TagItemsByIndex gives each item its position).
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace zqt {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE setItems)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex NOTIFY ItemIndexChanged)
  Q_PROPERTY(int Columns READ Columns WRITE setColumns)

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  // New items have object 0 and none is chosen.
  void setItems(const QStringList& items);
  int Count() const { return static_cast<int>(items_.size()); }

  int ItemIndex() const { return itemIndex_; }
  // An index outside the items chooses none.
  void setItemIndex(int index);

  int32_t ItemObject(int index) const;
  // Nothing for an index outside the items.
  void setItemObject(int index, int32_t object);

  int Columns() const { return columns_; }
  // At least 1.
  void setColumns(int columns);

  // The button of an item (null outside the items).
  QRadioButton* Button(int index) const;

 signals:
  // The choice changed (by the user or by code).
  void ItemIndexChanged(int index);
  // The user clicked an item.
  void ItemClicked(int index);

 private:
  void Rebuild();
  void ShowChoice();

  QStringList items_;
  std::vector<int32_t> objects_;
  std::vector<QRadioButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
  QGridLayout* grid_ = nullptr;
  QButtonGroup* group_ = nullptr;
};

}  // namespace zqt
