/*
 * Holds the placement file's path in a function-local static set by SetPlacementFile, and every
 * query checks that the file exists before reading it. PlaceWindowForRecording finds the monitor
 * the window is on, builds that monitor's section name and applies the size and position found
 * there. It then copies the values now in effect to the clipboard and offers to open the file and
 * to hide the menu item.
 */
#include "app/support/Placement.h"

#include <QAction>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "app/globals/DesktopHost.h"
#include "common/text/Messages.h"
#include "platform/IniFile.h"

namespace zqt {
namespace {

std::string& PlacementPath() {
  static std::string path;
  return path;
}

bool PlacementFileExists() {
  std::error_code ec;
  return !PlacementPath().empty() && std::filesystem::is_regular_file(PlacementPath(), ec);
}

// The monitor the window is placed on.
QRect MonitorOf(const QWidget& window) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return {};
  // Only the first two screens are considered: a window whose left edge is at or right of the
  // second screen's left edge counts as being on it.
  if (screens.size() > 1 && window.frameGeometry().left() >= screens[1]->geometry().left())
    return screens[1]->geometry();
  return screens[0]->geometry();
}

}  // namespace

void SetPlacementFile(const std::string& path) { PlacementPath() = path; }

const std::string& PlacementFile() { return PlacementPath(); }

bool PlacementToolAvailable() {
  if (!PlacementFileExists()) return false;
  return IniFile(PlacementPath()).ReadBool("Control", "Visible", false);
}

std::string PlacementSection(int variant, int monitorLeft, int monitorWidth, int monitorHeight) {
  // For example, variant 1 on a monitor at left 1920, 2560 by 1440 gives "V1:L1920,W2560xH1440".
  return "V" + std::to_string(variant) + ":L" + std::to_string(monitorLeft) + ",W" +
         std::to_string(monitorWidth) + "xH" + std::to_string(monitorHeight);
}

void PlaceWindowForRecording(QWidget* window, QAction* menuItem, int variant) {
  if (!window || !PlacementFileExists()) return;
  const std::string& path = PlacementPath();
  const IniFile ini(path);
  const QRect monitor = MonitorOf(*window);
  const std::string section = PlacementSection(variant, monitor.left(), monitor.width(), monitor.height());

  const int height = ini.ReadInteger(section, "H", 0);
  const int width = ini.ReadInteger(section, "W", 0);
  const int left = ini.ReadInteger(section, "L", 0);
  const int top = ini.ReadInteger(section, "T", 0);
  const std::string notes = ini.ReadString(section, "Notes", "");
  // Each value is applied only when positive, and the window keeps its own value otherwise; W=800
  // with H=0 sets the width to 800 and keeps the height.
  if (height > 0 || width > 0)
    window->resize(width > 0 ? width : window->width(), height > 0 ? height : window->height());
  if (left > 0 || top > 0) window->move(left > 0 ? left : window->x(), top > 0 ? top : window->y());

  // The text reports the window's geometry after placement, not the values read, so it can be
  // pasted back into the file.
  const std::string text =
      "Set using " + path + ". [" + section + "]\r\nH=" + std::to_string(window->height()) +
      "\r\nW=" + std::to_string(window->width()) + "\r\nL=" + std::to_string(window->x()) +
      "\r\nT=" + std::to_string(window->y()) + "\r\n" + notes + "\r\n\r\nOpen ini file for editing?";
  DesktopSetClipboard(text);
  if (MsgYesNo(text) && !DesktopOpenLocal(path)) {
    // The desktop opens documents of known kinds only; an INI file may not be
    // one of them, so its folder is shown instead.
    DesktopOpenLocal(std::filesystem::path(path).parent_path().string());
  }
  if (menuItem && MsgYesNo("Hide " + menuItem->objectName().toStdString())) menuItem->setVisible(false);
}

void ShowPlacementTool(QWidget* form) { PlaceWindowForRecording(form, nullptr, 0); }

}  // namespace zqt
