// The developer's window-placement tool: puts a window at a size and place
// read from the placement file, for recording screen captures.
#pragma once

class QWidget;

namespace zqt {

bool PlacementToolAvailable();
void ShowPlacementTool(QWidget* form);

}  // namespace zqt
