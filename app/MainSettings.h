// The main window's settings: every input and choice kept between runs in
// the settings file, read and written by one routine, and the Date Format menu.
#pragma once

#include <QObject>

namespace zqt {

class TFZopal;

class TMainSettings : public QObject {
  Q_OBJECT

 public:
  explicit TMainSettings(TFZopal& window);
  ~TMainSettings() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

 private:
  TFZopal& window_;
};

}  // namespace zqt
