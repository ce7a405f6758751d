// The main window's help menu and Exit button, the calculator tools, tips,
// skins, the notification-area menu and the crash log.
#pragma once

#include <QObject>

namespace zqt {

class TFZopal;

class THelpMenu : public QObject {
  Q_OBJECT

 public:
  explicit THelpMenu(TFZopal& window);
  ~THelpMenu() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

 private:
  TFZopal& window_;
};

}  // namespace zqt
