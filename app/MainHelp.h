// The main window's help menu and Exit button, the calculator tools, tips,
// skins, the notification-area menu and the crash log.
//
// Help opens the topic of the control in focus. The maker's pages and the
// professional program's page lie on the maker's site, whose home page is the
// links table's entry; the e-mail goes to the product record's contact
// address. The professional program is started only from a file that
// brenmor.ini names and that nobody else may change, without a shell.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace zqt {

class TFExtraCalcs;
class TFAtxTaxCalc;
class TFZopal;

// Help topics.
inline constexpr int kWindowTopic = 500;
inline constexpr int kInputsTopic = 700;
inline constexpr int kOtherTabTopic = 720;
inline constexpr int kCalcMenuTopic = 210;
inline constexpr int kRepayPlanTopic = 610;
inline constexpr int kRateFilesTopic = 600;

// Pages of the maker's site.
inline constexpr const char* kQuickStartPath = "/site/public/installed.cfm";
inline constexpr const char* kProfessionalPath = "/site/ab_zopalpro/index.cfm";

// The tool of the Calculate menu's income tax item; tags 1 to 4 are the
// pages of the extra calculators.
inline constexpr int kTaxCalculatorTool = 5;
inline constexpr int kTaxCalculatorHeight = 460;
inline constexpr int kTaxCalculatorWidth = 580;

// The address of a page on the site of `homePage` (its scheme and host);
// empty when the home page is not a web address.
std::string SitePage(const std::string& homePage, const std::string& path);

class THelpMenu : public QObject {
  Q_OBJECT

 public:
  explicit THelpMenu(TFZopal& window);
  ~THelpMenu() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

  QMenu* PumHelp() const { return pumHelp_; }
  QMenu* PumExit() const { return pumExit_; }
  QMenu* PumTray() const { return pumTray_; }

  // Opens the page shown after installation.
  void OpenQuickStart();
  void OpenHomePage();
  void OpenProfessionalPage();
  // A new e-mail to the maker, about this product.
  void AskBrenmor();
  // Starts the professional program, version 5 before version 4.
  void RunProfessional();
  // Enables "Run Zopal Professional..." exactly when one is installed.
  void EnableRunProfessional();
  // The help menu is opening.
  void HelpMenuPopup();

  // Shows the tips once, a moment after start, when the user wants them.
  void DelayedShowTips();
  void ShowTipsForm();
  bool TipsShown() const { return tipsShown_; }
  std::string TipsFile() const;

  void SelectSkin();
  // The calculator tools of the Calculate menu, by their tag.
  void RunExtraTool(int tag);
  // Opens help on the topic of the focused control.
  void Help();
  // The help topic of the focused control: its own, or that of the nearest
  // control around it that has one, else the window's.
  int HelpTopic() const;

  // Writes the current inputs to the crash log; shows nothing and never throws.
  void WriteUserLog();
  void ClosePgm();

  // The notification-area icon (null until the window was first minimised
  // where the desktop has a notification area).
  QSystemTrayIcon* TrayIcon() const { return tray_; }
  void Show1Click();
  void Minimize1Click();
  void Maximise1Click();

  // --- Seams: the program's defaults unless replaced ---
  using TopicOpener = std::function<bool(int topic)>;
  using TipsRunner =
      std::function<void(bool& showTips, int& lastTip, const std::string& tipsFile, QWidget* centreOn)>;
  using ProgramStarter = std::function<bool(const std::string& program)>;
  using FileAsker = std::function<std::string(const std::string& folder)>;
  using SkinLoader = std::function<bool(const std::string& path)>;
  void SetTopicOpener(TopicOpener opener) { topicOpener_ = std::move(opener); }
  void SetTipsRunner(TipsRunner runner) { tipsRunner_ = std::move(runner); }
  void SetProgramStarter(ProgramStarter starter) { starter_ = std::move(starter); }
  void SetSkinAsker(FileAsker asker) { skinAsker_ = std::move(asker); }
  void SetSkinLoader(SkinLoader loader) { skinLoader_ = std::move(loader); }
  void SetAltHeldHook(std::function<bool()> hook) { altHeld_ = std::move(hook); }
  // Whether the desktop has a notification area.
  void SetTrayAvailableHook(std::function<bool()> hook) { trayAvailable_ = std::move(hook); }
  // Drive the calculator windows instead of their modal loops.
  void SetExtraCalcRunner(std::function<void(TFExtraCalcs&)> run) { extraRun_ = std::move(run); }
  void SetTaxRunner(std::function<void(TFAtxTaxCalc&)> run) { taxRun_ = std::move(run); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHelpMenu();
  void BuildCalcTools();
  void BuildExitMenu();
  void SetHelpContexts();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, const char* hint,
                   std::function<void()> handler);
  void SendToTray();
  std::string SkinsFolder() const;

  TFZopal& window_;
  QMenu* pumHelp_ = nullptr;
  QMenu* pumExit_ = nullptr;
  QMenu* pumTray_ = nullptr;
  QAction* runProfessional_ = nullptr;
  QAction* testDocLinks_ = nullptr;
  QAction* testWebLinks_ = nullptr;
  QAction* positionForRecording_ = nullptr;
  QAction* miRestore_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  bool tipsShown_ = false;  // tips were shown in this run
  bool tipsOpen_ = false;   // the tips dialog is open

  TopicOpener topicOpener_;
  TipsRunner tipsRunner_;
  ProgramStarter starter_;
  FileAsker skinAsker_;
  SkinLoader skinLoader_;
  std::function<bool()> altHeld_;
  std::function<bool()> trayAvailable_;
  std::function<void(TFExtraCalcs&)> extraRun_;
  std::function<void(TFAtxTaxCalc&)> taxRun_;
};

}  // namespace zqt
