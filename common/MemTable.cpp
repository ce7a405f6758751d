#include "common/MemTable.h"

namespace zqt {

bool IsBlobKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::FmtMemo:
    case FieldKind::ParadoxOle:
    case FieldKind::DBaseOle:
    case FieldKind::TypedBinary:
      return true;
    default:
      return false;
  }
}

}  // namespace zqt
