#include "common/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace zqt {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  grid_ = new QGridLayout(this);
  group_ = new QButtonGroup(this);
  // Exclusive choice is kept by the group itself so that "none" stays possible.
  group_->setExclusive(false);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
    setItemIndex(id);
    emit ItemClicked(id);
  });
}

void TRadioGroup::setItems(const QStringList& items) {
  items_ = items;
  objects_.assign(static_cast<std::size_t>(items_.size()), 0);
  itemIndex_ = -1;
  Rebuild();
}

void TRadioGroup::setItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  const bool changed = index != itemIndex_;
  itemIndex_ = index;
  ShowChoice();
  if (changed) emit ItemIndexChanged(itemIndex_);
}

int32_t TRadioGroup::ItemObject(int index) const {
  if (index < 0 || index >= Count()) return 0;
  return objects_[static_cast<std::size_t>(index)];
}

void TRadioGroup::setItemObject(int index, int32_t object) {
  if (index < 0 || index >= Count()) return;
  objects_[static_cast<std::size_t>(index)] = object;
}

void TRadioGroup::setColumns(int columns) {
  columns_ = columns < 1 ? 1 : columns;
  Rebuild();
}

QRadioButton* TRadioGroup::Button(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void TRadioGroup::Rebuild() {
  for (QRadioButton* b : buttons_) {
    group_->removeButton(b);
    delete b;
  }
  buttons_.clear();
  const int n = Count();
  const int perColumn = (n + columns_ - 1) / columns_;
  for (int i = 0; i < n; ++i) {
    auto* b = new QRadioButton(items_[i], this);
    group_->addButton(b, i);
    grid_->addWidget(b, perColumn == 0 ? 0 : i % perColumn, perColumn == 0 ? 0 : i / perColumn);
    buttons_.push_back(b);
  }
  ShowChoice();
}

void TRadioGroup::ShowChoice() {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    const QSignalBlocker block(buttons_[static_cast<std::size_t>(i)]);
    buttons_[static_cast<std::size_t>(i)]->setChecked(i == itemIndex_);
  }
}

}  // namespace zqt
