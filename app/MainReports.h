// The main window's reports: the Report button and its menu of destinations,
// the report title box and the Format menu of report font styles.
#pragma once

#include <QObject>

namespace zqt {

class TFZopal;

class TMainReports : public QObject {
  Q_OBJECT

 public:
  explicit TMainReports(TFZopal& window);
  ~TMainReports() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

 private:
  TFZopal& window_;
};

}  // namespace zqt
