#include "app/MainHelp.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QProcess>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <initializer_list>

#include "app/DesktopHostQt.h"
#include "app/FZopal.h"
#include "app/MainSettings.h"
#include "app/RateMenus.h"
#include "app/UserLog.h"
#include "app/globals/AppGlobals.h"
#include "app/globals/DesktopHost.h"
#include "app/globals/DeveloperLinkTests.h"
#include "app/globals/ProductRecord.h"
#include "app/splash/FAbout.h"
#include "app/support/FTips.h"
#include "app/support/HelpRouter.h"
#include "app/support/Placement.h"
#include "calc/ui/ExtraCalcs.h"
#include "calc/ui/FTax.h"
#include "common/system/DeveloperMode.h"
#include "common/text/Messages.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "ui_FZopal.h"

namespace zqt {
namespace {

constexpr const char* kTag = "tag";
constexpr const char* kHelpContext = "helpContext";

int ContextOf(const QObject* o) { return o ? o->property(kHelpContext).toInt() : 0; }

bool StartProgram(const std::string& program) {
  // Started directly, never through a shell, and only a file nobody else may change.
  if (!IsStartableProgram(program)) return false;
  return QProcess::startDetached(QString::fromStdString(program), {});
}

// The folder "help" beside the program's folder.
std::string HelpFolder() {
  const std::string& hlp = AppGlobals().Folders.Hlp;
  if (!hlp.empty()) return hlp;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path().string() +
         "/help";
}

// A web or mail address, through the desktop host the program installed, or
// straight through Qt's desktop services where none was installed.
void OpenWebLink(const std::string& link) {
  if (!IsOpenableLink(link)) return;
  if (CurrentDesktopHost())
    DesktopOpenLink(link);
  else
    DesktopHostQt().OpenLink(link);
}

}  // namespace

std::string SitePage(const std::string& homePage, const std::string& path) {
  const QUrl home(QString::fromStdString(homePage), QUrl::StrictMode);
  const QString scheme = home.scheme().toLower();
  if (!home.isValid() || home.host().isEmpty() || (scheme != "http" && scheme != "https")) return {};
  const QUrl site = home.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                  QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
  return site.toString().toStdString() + path;
}

THelpMenu::THelpMenu(TFZopal& window) : QObject(&window), window_(window) {
  BuildHelpMenu();
  BuildCalcTools();
  BuildExitMenu();
  SetHelpContexts();
  window_.installEventFilter(this);
}

THelpMenu::~THelpMenu() { window_.removeEventFilter(this); }

QAction* THelpMenu::AddItem(QMenu* menu, const char* name, const char* caption, const char* hint,
                            std::function<void()> handler) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  if (hint && *hint) {
    item->setStatusTip(QString::fromUtf8(hint));
    item->setToolTip(QString::fromUtf8(hint));
  }
  connect(item, &QAction::triggered, this, std::move(handler));
  return item;
}

void THelpMenu::BuildHelpMenu() {
  pumHelp_ = new QMenu(&window_);
  pumHelp_->setObjectName(QStringLiteral("pumHelp"));
  pumHelp_->setToolTipsVisible(true);
  QMenu* m = pumHelp_;

  QAction* help = AddItem(m, "Help1", "Help", "Help", [this] { Help(); });
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::WindowShortcut);
  window_.addAction(help);
  AddItem(m, "QuickStartReadthisfirst1", "Quick Start - Read this first!", "", [this] { OpenQuickStart(); });
  AddItem(m, "ShowTips1", "Show Tips...", "", [this] { ShowTipsForm(); });
  m->addSeparator();
  AddItem(m, "heme1", "Change Theme", "", [this] { SelectSkin(); });
  m->addSeparator();
  runProfessional_ =
      AddItem(m, "RunZopalProfessional1", "Run Zopal Professional...", "", [this] { RunProfessional(); });
  m->addSeparator();
  AddItem(m, "ProxyServer1", "Proxy Server...", "", [this] { window_.RateMenus().ProxyServer(); });
  m->addSeparator();
  AddItem(m, "miHomePage", "Brenmor Home Page", "Go to Brenmor Home Page", [this] { OpenHomePage(); });
  AddItem(m, "AskBrenmor1", "Ask Brenmor", "Send e-mail to Brenmor", [this] { AskBrenmor(); });
  AddItem(m, "miK7RWeb", "Zopal Professional Website...", "", [this] { OpenProfessionalPage(); });
  testDocLinks_ = AddItem(m, "miTestDocLinks", "Test Doc Links", "", [] { TestDocLinks(AppGlobals()); });
  positionForRecording_ = AddItem(m, "miPositionForRecording", "Position for Recording", "",
                                  [this] { ShowPlacementTool(&window_); });
  testWebLinks_ = AddItem(m, "miTestWWWLinks", "Test WWW Links", "", [] { TestWebLinks(AppGlobals()); });
  m->addSeparator();
  AddItem(m, "miCheckforUpdates", "Check for Interest Rate updates...", "",
          [this] { window_.RateMenus().UpdateRates(false); });
  AddItem(m, "miShowinterestratesversion", "Show interest rates version...", "",
          [this] { window_.RateMenus().ShowRatesVersion(); });
  AddItem(m, "miTestInternetAccess", "Test access to rates updating server ", "",
          [this] { window_.RateMenus().TestInternetAccess(); });
  m->addSeparator();
  AddItem(m, "About1", "&About", "Show Program Info", [this] { ShowAboutBox(&window_); });

  for (QAction* developer : {testDocLinks_, testWebLinks_, positionForRecording_})
    developer->setVisible(false);
  connect(pumHelp_, &QMenu::aboutToShow, this, [this] { HelpMenuPopup(); });

  QToolButton* button = window_.Form().tbHelp;
  button->setMenu(pumHelp_);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  connect(button, &QToolButton::clicked, this, [this] { Help(); });
}

void THelpMenu::BuildCalcTools() {
  QMenu* calc = window_.CalcMenu();
  if (!calc) return;
  const struct {
    const char* name;
    const char* caption;
    int tag;
  } tools[] = {
      {"DateCalculator1", "Date Calculator...", 1},
      {"LoanCalculator1", "Loan Calculator...", 2},
      {"MortgageCalculator1", "Mortgage Calculator...", 3},
      {"PVFV1", "Present/Future Value...", 4},
      {"ManualLetter1PageperSheet1", "Australian Income Tax Calculator...", kTaxCalculatorTool},
  };
  for (const auto& tool : tools) {
    QAction* item = calc->addAction(QString::fromUtf8(tool.caption));
    item->setObjectName(QString::fromLatin1(tool.name));
    item->setProperty(kTag, tool.tag);
    item->setProperty(kHelpContext, kCalcMenuTopic);
    const int tag = tool.tag;
    connect(item, &QAction::triggered, this, [this, tag] { RunExtraTool(tag); });
  }
}

void THelpMenu::BuildExitMenu() {
  pumExit_ = new QMenu(&window_);
  pumExit_->setObjectName(QStringLiteral("pumExit"));
  miRestore_ = pumExit_->addAction(QStringLiteral("&Remember Inputs when Restart"));
  miRestore_->setObjectName(QStringLiteral("miRestore"));
  miRestore_->setCheckable(true);
  miRestore_->setChecked(window_.Stored().Restore);
  connect(miRestore_, &QAction::triggered, this, [this](bool checked) {
    window_.Stored().Restore = checked;
    window_.Inputs().HvInt();
  });

  QToolButton* button = window_.Form().tbExit;
  button->setMenu(pumExit_);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  connect(button, &QToolButton::clicked, this, [this] { ClosePgm(); });

  pumTray_ = new QMenu(&window_);
  pumTray_->setObjectName(QStringLiteral("pumTray"));
  AddItem(pumTray_, "Show1", "Restore", "", [this] { Show1Click(); });
  AddItem(pumTray_, "Minimize1", "Minimize", "", [this] { Minimize1Click(); });
  AddItem(pumTray_, "Maximise1", "Maximize", "", [this] { Maximise1Click(); });
  pumTray_->addSeparator();
  AddItem(pumTray_, "Close1", "Close", "", [this] {
    ClosePgm();
  })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
}

void THelpMenu::SetHelpContexts() {
  Ui::FZopal& f = window_.Form();
  window_.setProperty(kHelpContext, kWindowTopic);
  for (QWidget* w : std::initializer_list<QWidget*>{
           f.edPrincipal, f.cmbdfrom, f.cmbDTo, f._iIntStyle, f.edIRate, f.edFileAdj, f._iDPY, f._iCompound,
           f.cbFirstDay, f.cbLastDay, f._iIntFreq, f.edIntDays, f.edIntSynch, f._iComFreq, f.edComDays,
           f.edComSynch, f.cbAlwaysFirstDay, f.cbAlwaysLastDay})
    w->setProperty(kHelpContext, kInputsTopic);
  if (QWidget* daily = f.pc1->widget(kDailyPage)) daily->setProperty(kHelpContext, kInputsTopic);
  if (QWidget* other = f.pc1->widget(kOtherPage)) other->setProperty(kHelpContext, kOtherTabTopic);
  f.lsbIntRate->setProperty(kHelpContext, kRateFilesTopic);
  if (QMenu* rates = window_.RateMenus().RateMenu()) rates->setProperty(kHelpContext, kRateFilesTopic);
  if (QMenu* calc = window_.CalcMenu()) calc->setProperty(kHelpContext, kCalcMenuTopic);
  f.miClearInputs->setProperty(kHelpContext, kCalcMenuTopic);
  f.miRepayPlan->setProperty(kHelpContext, kRepayPlanTopic);
}

void THelpMenu::SettingsLoaded() { miRestore_->setChecked(window_.Stored().Restore); }

void THelpMenu::SettingsSaving() { window_.Stored().Restore = miRestore_->isChecked(); }

// ---- Help and the maker's pages ----

int THelpMenu::HelpTopic() const {
  for (const QWidget* w = window_.focusWidget(); w; w = w->parentWidget()) {
    // A page control answers with the page in front.
    if (const auto* pages = qobject_cast<const QTabWidget*>(w);
        pages && ContextOf(pages->currentWidget()) > 0)
      return ContextOf(pages->currentWidget());
    if (ContextOf(w) > 0) return ContextOf(w);
    if (w == &window_) break;
  }
  return kWindowTopic;
}

void THelpMenu::Help() {
  const int topic = HelpTopic();
  if (topicOpener_)
    topicOpener_(topic);
  else
    ShowHelpTopic(topic);
}

void THelpMenu::OpenQuickStart() {
  OpenWebLink(SitePage(AppGlobals().Links.GetLink(kLinkHomePage), kQuickStartPath));
}

void THelpMenu::OpenHomePage() { OpenWebLink(AppGlobals().Links.GetLink(kLinkHomePage)); }

void THelpMenu::OpenProfessionalPage() {
  OpenWebLink(SitePage(AppGlobals().Links.GetLink(kLinkHomePage), kProfessionalPath));
}

void THelpMenu::AskBrenmor() {
  try {
    const ProductRecord& product = Product();
    if (product.ContactAddress.empty()) return;
    const QByteArray subject = QUrl::toPercentEncoding(QString::fromStdString(product.ShortName));
    OpenWebLink("mailto:" + product.ContactAddress + "?subject=" + subject.toStdString());
  } catch (...) {
    // A mail program that cannot be reached is not worth a message.
  }
}

// ---- The professional program ----

void THelpMenu::RunProfessional() {
  std::string program = FindK9RExe();
  if (program.empty()) program = FindK8RExe();
  if (program.empty()) return;
  if (starter_)
    starter_(program);
  else
    StartProgram(program);
}

void THelpMenu::EnableRunProfessional() {
  runProfessional_->setEnabled(!FindK9RExe().empty() || !FindK8RExe().empty());
}

void THelpMenu::HelpMenuPopup() {
  EnableRunProfessional();
  const bool altHeld =
      altHeld_ ? altHeld_() : (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
  const bool developer = DevSourcePresent() && altHeld;
  testDocLinks_->setVisible(developer);
  testWebLinks_->setVisible(developer);
  positionForRecording_->setVisible(PlacementToolAvailable());
}

// ---- Tips ----

std::string THelpMenu::TipsFile() const { return HelpFolder() + "/k8ttips.dat"; }

void THelpMenu::ShowTipsForm() {
  if (tipsOpen_) return;
  tipsOpen_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{tipsOpen_};
  TZopalSettings& s = window_.Stored();
  if (tipsRunner_)
    tipsRunner_(s.ShowTips, s.LastTip, TipsFile(), &window_);
  else
    ShowTipsDialog(s.ShowTips, s.LastTip, TipsFile(), &window_);
  tipsShown_ = true;
}

void THelpMenu::DelayedShowTips() {
  if (window_.Stored().ShowTips && !tipsShown_) ShowTipsForm();
}

// ---- Skins ----

std::string THelpMenu::SkinsFolder() const {
  if (const Tloctrls* skins = LocCtrls()) return skins->SkinsFolder();
  const std::string& skn = AppGlobals().Folders.Skn;
  if (!skn.empty()) return skn;
  return QCoreApplication::applicationDirPath().toStdString() + "/rsc/skins";
}

void THelpMenu::SelectSkin() {
  const std::string folder = SkinsFolder();
  std::string file;
  if (skinAsker_) {
    file = skinAsker_(folder);
  } else {
    file = QFileDialog::getOpenFileName(&window_, QStringLiteral("Open skin"), QString::fromStdString(folder),
                                        QStringLiteral("Compressed skin (*.skn);;UnCompressed skin (*.ini)"))
               .toStdString();
  }
  if (file.empty()) return;
  // A skin that does not load leaves the current one, and its name with it;
  // the user is told why, not left believing the new skin is in use.
  std::string why;
  bool loaded = false;
  if (skinLoader_) {
    loaded = skinLoader_(file);
  } else if (Tloctrls* skins = LocCtrls()) {
    loaded = skins->LoadSkin(file);
    why = skins->LastError();
  }
  if (!loaded) {
    MsgWarning(SkinNotLoadedText(file, why));
    return;
  }
  window_.Stored().Skin = std::filesystem::path(file).filename().string();
  window_.Settings().RWSettings(false, true);
}

// ---- Calculator tools ----

void THelpMenu::RunExtraTool(int tag) {
  if (tag == kTaxCalculatorTool) {
    ShowTaxCalculator(&window_, kTaxCalculatorHeight, kTaxCalculatorWidth, taxRun_);
    return;
  }
  TExtraCalcContext context;
  context.Sender.ProductTitle = AppGlobals().ProductTitle;
  // Wishes go where the product record says the maker is reached.
  context.Sender.FeedbackAddress = Product().ContactAddress;
  context.ResourceFolder = AppGlobals().Folders.Rsc;
  ShowExtraCalculators(window_.Stored().XCalc, tag, context, &window_, extraRun_);
}

// ---- The crash log ----

void THelpMenu::WriteUserLog() {
  try {
    const TIntFileImage* rates = window_.Inputs().CurrentRateFile();
    const TIntInput in = UserLogInputs(window_.InputValues(), window_.Inputs().IntInput(),
                                       rates ? rates->header.fileName : std::string());
    WriteUserLogFile(UserLogFile(), UserLogLines(in));
  } catch (...) {
    // The program is failing already; the log is worth no second failure.
  }
}

// ---- Closing and the notification area ----

void THelpMenu::ClosePgm() { window_.close(); }

bool THelpMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::WindowStateChange && window_.isMinimized())
    SendToTray();
  return QObject::eventFilter(watched, event);
}

void THelpMenu::SendToTray() {
  if (!(trayAvailable_ ? trayAvailable_() : QSystemTrayIcon::isSystemTrayAvailable())) return;
  if (!tray_) {
    QIcon icon = window_.windowIcon();
    if (icon.isNull()) icon = window_.style()->standardIcon(QStyle::SP_ComputerIcon);
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setObjectName(QStringLiteral("bsTrayIcon1"));
    tray_->setToolTip(window_.windowTitle());
    tray_->setContextMenu(pumTray_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) Show1Click();
    });
  }
  tray_->show();
  // Hidden once the minimising is over, so the window leaves the task bar.
  QTimer::singleShot(0, &window_, [this] {
    if (window_.isMinimized()) window_.hide();
  });
}

void THelpMenu::Show1Click() {
  window_.showNormal();
  window_.activateWindow();
  if (tray_) tray_->hide();
}

void THelpMenu::Minimize1Click() { window_.showMinimized(); }

void THelpMenu::Maximise1Click() {
  window_.showMaximized();
  if (tray_) tray_->hide();
}

}  // namespace zqt
