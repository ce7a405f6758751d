#include "app/globals/FormPosition.h"

namespace zqt {

TFormPlacement FixMainFormPosition(TFormPlacement placement, int screenWidth, int screenHeight) {
  placement.minimised = false;
  if (placement.top < 0 || placement.top > screenHeight - 50) placement.top = 0;
  if (placement.left < 0 || placement.left > screenWidth - 50) placement.left = 0;
  return placement;
}

}  // namespace zqt
