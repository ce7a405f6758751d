// The main window's rate files and rates update: the rate button's menu with
// its recent and found files, the rate-file editor calls, the check for new
// rates and its companions, and the command line's install switch.
#pragma once

#include <QObject>

namespace zqt {

class TFZopal;

class TRateMenus : public QObject {
  Q_OBJECT

 public:
  explicit TRateMenus(TFZopal& window);
  ~TRateMenus() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

 private:
  TFZopal& window_;
};

}  // namespace zqt
