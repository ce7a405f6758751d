// The developer's window-placement tool: puts a window at a size and place
// read from the placement file, so that screen recordings of the program
// show it exactly the same every time. The placement file is an INI file
// whose path is a setting (none by default); without the file the tool is
// not offered and does nothing.
//
// The file's section "Control" has "Visible" (the tool is offered only when
// true). A section per variant and monitor, named "V<variant>:L<left>,W<width>xH<height>"
// after the monitor's geometry (for example "V0:L0,W1920xH1080"), gives the
// window's "H", "W", "L" and "T" (each used only when above 0) and "Notes".
#pragma once

#include <string>

class QAction;
class QWidget;

namespace zqt {

void SetPlacementFile(const std::string& path);
const std::string& PlacementFile();

// The placement file exists and its section "Control" has Visible true.
bool PlacementToolAvailable();

// The section of a variant on a monitor.
std::string PlacementSection(int variant, int monitorLeft, int monitorWidth, int monitorHeight);

// Places the window from the section of the variant and its monitor (the
// first, or the second when there is one and the window's left edge lies on
// it); the settings used are put on the clipboard and shown, with the offer
// to open the placement file for editing. With a menu item, also offers to
// hide that item. Nothing without the placement file.
void PlaceWindowForRecording(QWidget* window, QAction* menuItem, int variant);

// The placement tool on a window: variant 0, no menu item.
void ShowPlacementTool(QWidget* form);

}  // namespace zqt
