// A check group: a framed set of check boxes laid out in columns (filled top
// to bottom) whose Value is a bit set, bit i standing for item i (items
// beyond the 32nd are not part of the value). It keeps a set of options in
// one integer, as the program's settings records hold them.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <cstdint>
#include <vector>

class QCheckBox;
class QGridLayout;

namespace zqt {

class TCheckGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE setItems)
  Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY ValueChanged)
  Q_PROPERTY(int Columns READ Columns WRITE setColumns)

 public:
  explicit TCheckGroup(QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  // New items start unchecked.
  void setItems(const QStringList& items);
  int Count() const { return static_cast<int>(items_.size()); }

  int32_t Value() const;
  void setValue(int32_t value);

  bool Checked(int index) const;
  // Nothing for an index outside the items.
  void setChecked(int index, bool checked);

  int Columns() const { return columns_; }
  void setColumns(int columns);

  QCheckBox* Box(int index) const;

 signals:
  void ValueChanged(int value);
  // The user clicked an item.
  void ItemClicked(int index);

 private:
  void Rebuild();

  QStringList items_;
  std::vector<QCheckBox*> boxes_;
  int columns_ = 1;
  QGridLayout* grid_ = nullptr;
};

}  // namespace zqt
