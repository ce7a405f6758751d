#include "app/ProgramStart.h"

#include <cstdio>
#include <exception>

#include "app/DesktopHostQt.h"
#include "app/FZopal.h"
#include "app/MainHelp.h"
#include "app/ProductTexts.h"
#include "app/RateMenus.h"
#include "app/globals/AppGlobals.h"
#include "app/globals/AppIF.h"
#include "app/globals/RunParams.h"
#include "app/rates/ProxySettings.h"
#include "app/rates/TdmZopalXMySql.h"
#include "app/splash/Splash.h"
#include "app/store/SysEdRun.h"
#include "app/support/HelpRouter.h"
#include "app/support/Placement.h"
#include "calc/IntData.h"
#include "calc/ui/FIntRate.h"
#include "common/files/Paths.h"
#include "common/system/DeveloperMode.h"
#include "common/system/KeyFile.h"
#include "common/text/Messages.h"
#include "common/tokens/TokenDataModule.h"
#include "common/ui/Dbc1.h"
#include "common/ui/MenuAnimation.h"
#include "common/ui/adapters/ApplicationTitle.h"
#include "common/ui/adapters/LocaleReader.h"
#include "common/ui/adapters/QtCursorHook.h"
#include "common/ui/adapters/QtMessageSink.h"
#include "common/ui/datamodules/Dmc.h"
#include "common/ui/datamodules/DmcTokenHost.h"
#include "common/ui/datamodules/LocCtrls.h"

namespace zqt {
namespace {

// The main window while it exists, so that a crash can log its inputs.
TFZopal* g_mainWindow = nullptr;

void ReportFailedAction(const std::string& what) {
  LogCrashInputs();
  std::fprintf(stderr, "zqt4: an action failed: %s\n", what.c_str());
  try {
    MsgError("The action could not be completed:\r\n" + what);
  } catch (...) {
    // A message box that fails in turn must not take the program down.
  }
}

}  // namespace

void LogCrashInputs() noexcept {
  if (g_mainWindow == nullptr) return;
  try {
    g_mainWindow->HelpMenu().WriteUserLog();
  } catch (...) {
    // The log is a courtesy; the failure is reported either way.
  }
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    ReportFailedAction(e.what());
  } catch (...) {
    ReportFailedAction("unknown error");
  }
  return false;
}

bool TZopalApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

void RunModuleStartups() {
  InstallQtMessageSink();
  InstallQtCursorHook();
  InstallLocaleReader();
  StartLookupLists();
  SwitchOffMenuAnimation();
  InstallDesktopHostQt();
  // A missing key file leaves the features that need a key saying so.
  ProgramKeys().Load();
  LoadProxySettings(0);
  ShowRunParamsHelpIfAsked();
}

TProgram::TProgram() = default;

TProgram::~TProgram() {
  if (g_mainWindow == window_.get()) g_mainWindow = nullptr;
  if (window_) SetMessageMainWindow(nullptr);
  window_.reset();
  dmi_.reset();
  mysql_.reset();
  loctrls_.reset();
  dmk_.reset();
  dmc_.reset();
  ReleaseHelpRouter();
  store_.reset();
  RestoreMenuAnimation();
}

bool TProgram::Start(const QStringList& arguments, const TSysEdPlaces& storePlaces,
                     const TAppGlobalsOptions& globals) {
  // Read once, before the store and the modules that ask for it, from the
  // settings file the globals name later.
  LoadDeveloperMode(GetCommonVukCommonFolder() + "/k8t.ini");
  StartSysEdRun(
      store_, 0, AppIF(), [&globals](TSysEdRun&) { InitAppGlobals(globals); }, storePlaces);

  const TProductTexts& product = ProductTexts();
  QApplication::setApplicationName(QString::fromStdString(product.ShortName));
  QApplication::setApplicationVersion(QString::fromStdString(product.VersionText));
  // Not Qt's display name: the desktop would add that to every window's caption.
  SetApplicationTitle(QString::fromStdString(AppGlobals().ProductTitle));
  ShowSplashStatus("Starting program");

  try {
    ShowSplashStatus("Creating Common Controls");
    dmc_ = std::make_unique<Tdmc>();
    dmc_->SetHelpCommandHandler([](int command, int data) { HelpCommand(command, data); });
    dmk_ = std::make_unique<Tdmk>(GetExeFolder(), std::make_shared<TDmcTokenHost>());
    loctrls_ = std::make_unique<Tloctrls>(nullptr, AppGlobals().Folders.Skn);
    mysql_ = std::make_unique<TdmZopalXMySql>();
    ShowSplashStatus("Creating Interest Module.");
    dmi_ = std::make_unique<Tdmi>(AppGlobals().WordTablePath, dmk_.get());
    SetRateEditorPageFolder(AppGlobals().Folders.Wiz);
    SetRateEditorHelp([](int topic) { ShowHelpTopic(topic); });
    // The developer's placement tool works only when this file exists.
    SetPlacementFile(GetProductDataFolder() + "/placement.ini");
    ShowSplashStatus("Creating Main Form.");
    window_ = std::make_unique<TFZopal>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zqt4: start-up failed: %s\n", e.what());
  }

  if (!window_) {
    FreeSplash();
    MsgError("The program could not start: its main window could not be made.");
    return false;
  }
  g_mainWindow = window_.get();
  SetMessageMainWindow(window_.get());
  window_->show();
  window_->raise();
  window_->activateWindow();
  FreeSplash();
  window_->RateMenus().HandleCommandLine(arguments);
  return true;
}

}  // namespace zqt
