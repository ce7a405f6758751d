#include "app/support/Placement.h"

namespace zqt {

bool PlacementToolAvailable() { return false; }

void ShowPlacementTool(QWidget* form) { (void)form; }

}  // namespace zqt
