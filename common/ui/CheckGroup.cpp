#include "common/ui/CheckGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

namespace zqt {

TCheckGroup::TCheckGroup(QWidget* parent) : QGroupBox(parent) { grid_ = new QGridLayout(this); }

void TCheckGroup::setItems(const QStringList& items) {
  items_ = items;
  Rebuild();
}

int32_t TCheckGroup::Value() const {
  uint32_t bits = 0;
  for (int i = 0; i < Count() && i < 32; ++i) {
    if (boxes_[static_cast<std::size_t>(i)]->isChecked()) bits |= 1u << i;
  }
  return static_cast<int32_t>(bits);
}

void TCheckGroup::setValue(int32_t value) {
  const int32_t before = Value();
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < Count() && i < 32; ++i) {
    const QSignalBlocker block(boxes_[static_cast<std::size_t>(i)]);
    boxes_[static_cast<std::size_t>(i)]->setChecked((bits >> i) & 1u);
  }
  if (Value() != before) emit ValueChanged(Value());
}

bool TCheckGroup::Checked(int index) const {
  if (index < 0 || index >= Count()) return false;
  return boxes_[static_cast<std::size_t>(index)]->isChecked();
}

void TCheckGroup::setChecked(int index, bool checked) {
  if (index < 0 || index >= Count()) return;
  const int32_t before = Value();
  {
    const QSignalBlocker block(boxes_[static_cast<std::size_t>(index)]);
    boxes_[static_cast<std::size_t>(index)]->setChecked(checked);
  }
  if (Value() != before) emit ValueChanged(Value());
}

void TCheckGroup::setColumns(int columns) {
  columns_ = columns < 1 ? 1 : columns;
  std::vector<bool> checked;
  for (int i = 0; i < Count(); ++i) checked.push_back(Checked(i));
  Rebuild();
  for (int i = 0; i < Count(); ++i) {
    const QSignalBlocker block(boxes_[static_cast<std::size_t>(i)]);
    boxes_[static_cast<std::size_t>(i)]->setChecked(checked[static_cast<std::size_t>(i)]);
  }
}

QCheckBox* TCheckGroup::Box(int index) const {
  if (index < 0 || index >= static_cast<int>(boxes_.size())) return nullptr;
  return boxes_[static_cast<std::size_t>(index)];
}

void TCheckGroup::Rebuild() {
  for (QCheckBox* b : boxes_) delete b;
  boxes_.clear();
  const int n = Count();
  const int perColumn = (n + columns_ - 1) / columns_;
  for (int i = 0; i < n; ++i) {
    auto* b = new QCheckBox(items_[i], this);
    grid_->addWidget(b, perColumn == 0 ? 0 : i % perColumn, perColumn == 0 ? 0 : i / perColumn);
    connect(b, &QCheckBox::clicked, this, [this, i](bool) {
      emit ValueChanged(Value());
      emit ItemClicked(i);
    });
    boxes_.push_back(b);
  }
}

}  // namespace zqt
