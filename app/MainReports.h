// The main window's reports: the Report button and its menu of destinations,
// the report title box and the Format menu of report font styles.
#pragma once

#include <QObject>

class QMenu;

namespace zqt {

class TFZopal;
class TRp;

class TMainReports : public QObject {
  Q_OBJECT

 public:
  explicit TMainReports(TFZopal& window);
  ~TMainReports() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

  // The Report button's menu of destinations.
  QMenu* ReportMenu() const { return pumReport_; }
  // The Format menu of report font styles; the settings part appends its
  // "Date Format" submenu.
  QMenu* FormatMenu() const { return pumFormat_; }

  // The report font styles the Format menu edits; the window creates them at start.
  void SetFonts(TRp* fonts);

  // Makes a report to the destination of `sender`: a destination item, the
  // Report button (its default destination) or anything else (none).
  void Print(QObject* sender);
  // The Report button: clicks the item of its default destination.
  void dispatchPrintChoice(QObject* sender);
  // Makes destination `d` (1 to 6) the Report button's default.
  void SetDefaultDestination(int d);

 private:
  TFZopal& window_;
  QMenu* pumReport_ = nullptr;
  QMenu* pumFormat_ = nullptr;
  TRp* fonts_ = nullptr;
};

}  // namespace zqt
