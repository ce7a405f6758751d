// The main window's reports: the Report button and its menu of destinations,
// the report title box, the "repeated amounts" switch and the Format menu of
// report font styles.
//
// Every destination item makes a report of the last calculation through the
// window's report engine with the one request the window keeps; the Report
// button repeats the destination last chosen from the menu among printer,
// preview, printer set-up, spreadsheet file, document file and clipboard. An
// e-mail draft and a web page are always chosen from the menu, so they never
// become the button's default.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "calc/RepInput.h"
#include "calc/ui/ReportStyleDialog.h"

class QAction;
class QMenu;

namespace zqt {

class TFZopal;
class TRp;

// The codes of the Report menu's destinations kept in the items' "tag".
inline constexpr int kReportToPrinter = 1;
inline constexpr int kReportToPreview = 2;
inline constexpr int kReportToPrintSetup = 3;
inline constexpr int kReportToSpreadsheet = 4;
inline constexpr int kReportToDocument = 5;
inline constexpr int kReportToClipboard = 6;
inline constexpr int kReportToEmail = 7;
inline constexpr int kReportToWebPage = 8;
inline constexpr int kReportToWord = 9;

// The question asked when the inputs changed since the last calculation.
inline constexpr const char* kRecalculateQuestion =
    "You have changed settings since the\r\nlast calculation. Recalculate now?";
// The Report button before a destination was chosen from its menu.
inline constexpr const char* kChooseDestinationText =
    "You must click the arrow to select the report\r\ndestination. After you have done that the main\r\n"
    "button will default to that destination.";
inline constexpr const char* kOnlySelectedQuestion = "Only print selected record?";
// The hint of the e-mail destination.
inline constexpr const char* kEmailDraftHint = "Open the report as a draft email in your email program";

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
  // The item of a destination code, or null.
  QAction* DestinationItem(int code) const;
  QAction* AbbreviateItem() const { return miAbbreviate_; }
  QAction* AskStyleItem() const { return miAskStyle_; }

  // The report font styles the Format menu edits and the engine prints with;
  // the window makes them at start. Their font dialog opens over the window.
  void SetFonts(TRp* fonts);
  // The styles in use: those set here, else the engine's.
  TRp* Fonts() const;

  // Makes a report to the destination of `sender`: a destination item (which
  // then becomes the Report button's default), the Report button (its
  // default) or anything else (none).
  void Print(QObject* sender);
  // The Report button: clicks the item of its default destination.
  void dispatchPrintChoice(QObject* sender);
  // Makes destination `d` (1 to 6) the Report button's default.
  void SetDefaultDestination(int d);
  // The Report button's default destination (0: none chosen yet).
  int DefaultDestination() const;

  // The request of the last report.
  const TRepInput& Request() const { return request_; }
  // The file of the web-page destination while the program runs (empty at start).
  const std::string& WebPage() const { return webPage_; }

  // The save dialog of the web page: opens on `defaultFile` and gives the
  // chosen file, or empty on Cancel.
  using WebPageAsker = std::function<std::string(const std::string& defaultFile)>;
  void SetWebPageAsker(WebPageAsker asker) { webPageAsker_ = std::move(asker); }
  // Runs the Report Style dialog instead of its modal loop.
  void SetStyleDialogRunner(TDialogRunner runner) { styleRunner_ = std::move(runner); }

 private:
  void BuildReportMenu();
  void BuildFormatMenu();
  QAction* AddDestination(const char* name, const char* caption, const char* hint, int code, int image);
  void RecalculateBeforeReport();
  void FillRequest();
  bool AskWebPage();
  std::string AskWebPageFile(const std::string& defaultFile);

  TFZopal& window_;
  QMenu* pumReport_ = nullptr;
  QMenu* pumFormat_ = nullptr;
  QAction* miAskStyle_ = nullptr;
  QAction* miAbbreviate_ = nullptr;
  TRp* fonts_ = nullptr;
  TRepInput request_;
  std::string webPage_;
  bool planCalculated_ = false;  // the last calculation was a repayment plan
  WebPageAsker webPageAsker_;
  TDialogRunner styleRunner_;
};

}  // namespace zqt
