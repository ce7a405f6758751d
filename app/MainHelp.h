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

  // Opens the page shown after installation.
  void OpenQuickStart();
  // Enables "Run Zopal Professional..." exactly when one is installed.
  void EnableRunProfessional();
  // Shows the tips once, a moment after start, when the user wants them.
  void DelayedShowTips();
  void ShowTipsForm();
  void SelectSkin();
  // The calculator tools of the Calculate menu, by their tag.
  void RunExtraTool(int tag);
  // Opens help on the topic of the focused control.
  void Help();
  // Writes the current inputs to the crash log.
  void WriteUserLog();
  void ClosePgm();

 private:
  TFZopal& window_;
};

}  // namespace zqt
