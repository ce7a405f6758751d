// A list of same-sized pictures that menus, tool buttons and actions pick by
// index. The pictures are drawn by the program itself; an index that has no
// picture of its own shows a neutral tile, and an index outside the list
// gives an empty icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace zqt {

class TImageList {
 public:
  explicit TImageList(int size = 16) : size_(size) {}

  int Size() const { return size_; }
  int Count() const { return static_cast<int>(pixmaps_.size()); }
  // The picture at the index; a null pixmap outside the list.
  QPixmap Pixmap(int index) const;
  QIcon Icon(int index) const;

  void Add(const QPixmap& pixmap) { pixmaps_.push_back(pixmap); }
  void Set(int index, const QPixmap& pixmap);

 private:
  int size_;
  std::vector<QPixmap> pixmaps_;
};

}  // namespace zqt
