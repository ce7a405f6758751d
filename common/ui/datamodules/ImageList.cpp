#include "common/ui/datamodules/ImageList.h"

namespace zqt {

QPixmap TImageList::Pixmap(int index) const {
  if (index < 0 || index >= Count()) return {};
  return pixmaps_[static_cast<std::size_t>(index)];
}

QIcon TImageList::Icon(int index) const {
  const QPixmap pixmap = Pixmap(index);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void TImageList::Set(int index, const QPixmap& pixmap) {
  if (index < 0) return;
  if (index >= Count()) pixmaps_.resize(static_cast<std::size_t>(index) + 1);
  pixmaps_[static_cast<std::size_t>(index)] = pixmap;
}

}  // namespace zqt
