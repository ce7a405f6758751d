#include "app/RateMenus.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/FZopal.h"
#include "app/MainHelp.h"
#include "app/MainSettings.h"
#include "app/globals/AppGlobals.h"
#include "app/rates/CopyShippedRates.h"
#include "app/rates/ProgramRatesUpdate.h"
#include "app/rates/ProxySettings.h"
#include "app/rates/RatesLog.h"
#include "app/rates/TZopalXApp.h"
#include "app/rates/TdmZopalXMySql.h"
#include "app/splash/Splash.h"
#include "app/support/FOptions.h"
#include "app/support/HelpRouter.h"
#include "calc/ui/FIntRate.h"
#include "common/dates/DateFormat.h"
#include "common/files/PathMacros.h"
#include "common/files/Paths.h"
#include "common/files/RecentFiles.h"
#include "common/system/KeyFile.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"
#include "common/ui/PathListMenu.h"
#include "platform/IniFile.h"
#include "ui_FZopal.h"

namespace zqt {

namespace {

constexpr const char* kStubProperty = "rateStub";
constexpr const char* kRatePrefix = "miRate";
constexpr const char* kMruPrefix = "miMru";
constexpr int kRateFileImage = 50;
constexpr int kMruImage = 79;
constexpr int kHelpTopicInterest = 600;
constexpr std::size_t kMaxMru = 8;
constexpr const char* kPackages[] = {"AU", "US"};
constexpr unsigned kFirstCheckConnectSeconds = 3;
constexpr unsigned kFirstCheckIoSeconds = 10;

constexpr const char* kNoCurrentFile = "Use down-arrow to select a rate or create a new one...";
constexpr const char* kAlreadyChecking = "Already checking, please wait...";
constexpr const char* kNoConnection =
    "Sorry, cannot check for updates because there is no Internet Connection.";
constexpr const char* kCheckingStatus = "Checking for interest rate updates...";
constexpr const char* kDaysPerYearChoices =
    "Calendar Year;365.25 days/year;366 days/year;365 days/year;360 days/year";
constexpr const char* kCompoundChoices = "No;\"Yes, Rounded\";\"Yes, not Rounded\"";

// Our date notation's "mm" is always the month; the minutes are "nn". The time
// ends in seconds: a stamp that repeated its minutes would read as a wrong time.
constexpr const char* kBuildStampFormat = "ddd d/m/yyyy hh:nn:ss";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// What a rate menu item shows for a file: the file's menu name when it loads
// and has one, else its full path.
std::string RateCaption(const std::string& fullPath) {
  TIntFileImagePtr image = LoadRateFile(fullPath, MacroList());
  if (image && !image->header.Menu.empty()) return image->header.Menu;
  return fullPath;
}

void AttachStub(QAction* item, const std::string& fileName, const std::string& caption) {
  TRateMenuStub stub;
  stub.fileName = QString::fromStdString(fileName).left(kRateFileNameWidth).toStdString();
  stub.marker = kRateMenuMarker;
  stub.caption = QString::fromStdString(caption).left(kRateMenuWidth).toStdString();
  item->setProperty(kStubProperty, QVariant::fromValue(stub));
}

// Gives every file item the folder section made (sub-menus included) its stub.
void AttachFolderStubs(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->objectName().startsWith(QLatin1String(kRatePrefix))) continue;
    if (QMenu* sub = a->menu()) {
      AttachFolderStubs(sub);
    } else if (!a->statusTip().isEmpty()) {
      AttachStub(a, a->statusTip().toStdString(), MenuCaptionOf(a).toStdString());
    }
  }
}

// A file chosen by the user that fails the rate-file check is refused with the
// check's message, so that nobody believes it is in use.
bool PassesRateFileCheck(const std::string& name) {
  const std::string message = CheckRateFile(ExpandPathMacros(name));
  if (message.empty()) return true;
  MsgWarning(message);
  return false;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

std::string PackageTitle(const std::string& package) {
  if (package == "US") return "US Rates";
  return "Australian Rates";
}

}  // namespace

TRateMenus::TRateMenus(TFZopal& window) : QObject(&window), window_(window), folders_(ProgramRatesFolders()) {
  openDialog_ = [](QWidget* parent, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
  };
  editor_ = [](TRunParams_2& params, int mode, QWidget* parent) {
    return EditRateFileWizard(params, mode, parent);
  };
  altHeld_ = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
  makeUpdate_ = [this](const std::string& package, TZopalXCallbacks callbacks) {
    return std::make_unique<TZopalXApp>(package, folders_, RatesDataKey(ProgramKeys()),
                                        RatesServerFetcher(Server(), package), std::move(callbacks));
  };

  BuildMenu();
  QToolButton* button = window_.Form().lsbIntRate;
  button->setPopupMode(QToolButton::MenuButtonPopup);
  button->setMenu(pumTst_);
  connect(button, &QToolButton::clicked, this, [this] { OpenRatesEditor(); });
  SetRateSearchPath();
  SetRateDialogFilter();
}

TRateMenus::~TRateMenus() = default;

void TRateMenus::BuildMenu() {
  pumTst_ = new QMenu(&window_);
  pumTst_->setObjectName(QStringLiteral("pumTst"));
  auto add = [this](const char* name, const QString& caption, auto handler) {
    QAction* a = pumTst_->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  auto separator = [this](const char* name) {
    QAction* a = pumTst_->addSeparator();
    if (name) a->setObjectName(QLatin1String(name));
    return a;
  };
  QAction* newFile = add("NewInterestRateFile2", tr("Create new rates file..."), [this] { NewFile(); });
  newFile->setStatusTip(tr("Create a new Interest Rate File"));
  newFile->setToolTip(newFile->statusTip());
  aboveBarMru_ = separator("_miAboveBarMru");
  aboveBarFolder_ = separator("_miAboveBarFolder");
  add("OtherFile1", tr("Other..."), [this] { OtherFile(); });
  separator(nullptr);
  add("miEditCurrent", tr("Edit current file..."), [this] { OpenRatesEditor(); });
  add("ApplyNoRates2", tr("Apply no rates"), [this] { ApplyNoRates(); });
  separator(nullptr);
  add("InterestHelp1", tr("Interest Help"), [this] { InterestHelp(); });
  separator(nullptr);
  add("ClearRecentHistory1", tr("Clear Recent History"), [this] { ClearRecentHistory(); });
  connect(pumTst_, &QMenu::aboutToShow, this, [this] { RateMenuPopup(); });
}

void TRateMenus::SettingsLoaded() {
  mru_ = window_.Stored().Mru;
  if (mru_.size() > kMaxMru) mru_.resize(kMaxMru);
  if (!window_.Stored().IntFilename.empty()) LoadCurrentRateFile(window_.Stored().IntFilename);
}

void TRateMenus::SettingsSaving() {
  window_.Stored().IntFilename = currentName_;
  window_.Stored().Mru = mru_;
}

// --- The current rate file ---

void TRateMenus::SetCurrentRateFile(TIntFileImagePtr image) {
  window_.Inputs().SetCurrentRateFile(std::move(image));
}

void TRateMenus::LoadCurrentRateFile(const std::string& name) {
  currentName_ = ExpandPathMacros(name);
  const TIntFileImage* current = window_.Inputs().CurrentRateFile();
  if (current && !SameText(current->header.fileName, currentName_)) {
    SetCurrentRateFile(nullptr);
    current = nullptr;
  }
  if (!current) SetCurrentRateFile(LoadRateFile(currentName_, MacroList()));
}

void TRateMenus::AddToMru(const std::string& name) {
  const std::string entry = ExpandPathMacros(name);
  if (!entry.empty()) {
    mru_.erase(std::remove_if(mru_.begin(), mru_.end(),
                              [&entry](const std::string& e) { return SameText(e, entry); }),
               mru_.end());
    while (mru_.size() >= kMaxMru) mru_.pop_back();
    mru_.insert(mru_.begin(), entry);
  }
  RebuildMruItems();
}

void TRateMenus::RebuildMruItems() {
  for (QAction* a : pumTst_->actions()) {
    if (a->objectName().startsWith(QLatin1String(kMruPrefix))) {
      pumTst_->removeAction(a);
      delete a;
    }
  }
  QAction* before = aboveBarFolder_;
  int number = 0;
  for (const std::string& entry : mru_) {
    if (!FileExists(entry)) continue;
    try {
      const std::string caption = RateCaption(entry);
      auto* item = new QAction(pumTst_);
      item->setObjectName(QString::fromLatin1(kMruPrefix) + QString::number(++number));
      // Captions are names, not mnemonics: an '&' in one shows as itself.
      item->setText(Q(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
      item->setProperty("caption", Q(caption));
      item->setProperty("imageIndex", kMruImage);
      item->setStatusTip(Q(entry));
      item->setToolTip(Q(entry));
      AttachStub(item, entry, caption);
      connect(item, &QAction::triggered, this, [this, item] { ChooseRecent(item); });
      pumTst_->insertAction(before, item);
    } catch (const std::exception&) {
      // One entry that cannot be shown does not keep the others from the menu.
    }
  }
}

// --- The rate button's menu ---

std::optional<TRateMenuStub> TRateMenus::StubOf(const QAction* item) {
  if (!item) return std::nullopt;
  const QVariant v = item->property(kStubProperty);
  if (v.metaType() != QMetaType::fromType<TRateMenuStub>()) return std::nullopt;
  TRateMenuStub stub = v.value<TRateMenuStub>();
  if (stub.marker != kRateMenuMarker) return std::nullopt;
  return stub;
}

void TRateMenus::RateMenuPopup() {
  RefreshRateFolders();
  RefreshMru();
}

void TRateMenus::RefreshRateFolders() {
  std::string folderList;
  for (const std::string& folder : searchPath_) {
    if (!folderList.empty()) folderList += ';';
    folderList += '"' + Trim(folder) + '"';
  }
  FilesMenuOptions options;
  options.relativeCaptions = true;
  options.submenus = true;
  options.firstLevel = 0;
  options.folderImageIndex = -1;
  options.fileImageIndex = kRateFileImage;
  options.namePrefix = kRatePrefix;
  // A file that cannot even be looked at is left out; the others are still listed.
  // The separator line that ends the section is kept.
  options.filter = [](const std::string& fullPath) {
    if (fullPath == "-") return true;
    try {
      return CheckRateFile(fullPath).empty();
    } catch (const std::exception&) {
      return false;
    }
  };
  options.caption = [](const std::string& fullPath, int) {
    if (fullPath == "-") return fullPath;
    try {
      return RateCaption(fullPath);
    } catch (const std::exception&) {
      return fullPath;
    }
  };
  std::string found;
  BuildFilesMenu(pumTst_, aboveBarFolder_, folderList, kRateFileExt, found, options,
                 [this](QAction* item) { ChooseFile(item); });
  AttachFolderStubs(pumTst_);
}

void TRateMenus::RefreshMru() {
  if (const TIntFileImage* current = window_.Inputs().CurrentRateFile())
    AddToMru(current->header.fileName);
  else
    RebuildMruItems();
}

void TRateMenus::ChooseFile(QAction* item) {
  const auto stub = StubOf(item);
  if (stub && PassesRateFileCheck(stub->fileName)) LoadCurrentRateFile(stub->fileName);
}

void TRateMenus::ChooseRecent(QAction* item) {
  const auto stub = StubOf(item);
  if (!stub || !PassesRateFileCheck(stub->fileName)) return;
  LoadCurrentRateFile(stub->fileName);
  if (const TIntFileImage* current = window_.Inputs().CurrentRateFile()) AddToMru(current->header.fileName);
}

void TRateMenus::OtherFile() {
  const QString folder = otherFolder_.isEmpty() ? Q(LibraryFolder()) : otherFolder_;
  const QString chosen = openDialog_ ? openDialog_(&window_, folder, openFilter_) : QString();
  if (chosen.isEmpty()) return;
  const std::string name = chosen.toStdString();
  if (!PassesRateFileCheck(name)) return;
  otherFolder_ = Q(std::filesystem::path(name).parent_path().string());
  LoadCurrentRateFile(name);
  AddToMru(name);
}

void TRateMenus::ApplyNoRates() { SetCurrentRateFile(nullptr); }

void TRateMenus::ClearRecentHistory() {
  if (!AppGlobals().SettingsIni.empty()) {
    IniFile ini(AppGlobals().SettingsIni);
    ini.EraseSection(kRecentFilesSection);
  }
  mru_.clear();
  window_.Stored().Mru.clear();
}

void TRateMenus::InterestHelp() { ShowHelpTopic(kHelpTopicInterest); }

std::string TRateMenus::LibraryFolder() const { return folders_.libraryFolder; }

void TRateMenus::SetRateSearchPath() {
  std::string help = AppGlobals().Folders.Hlp;
  if (help.empty()) help = AppFolderFile("help");
  searchPath_ = {LibraryFolder(), help};
}

void TRateMenus::SetRateDialogFilter() {
  openFilter_ = QStringLiteral("Interest Files (*.ci2);;Backup Interest Files (*.~i2)");
  saveFilter_ = QStringLiteral("Interest File (*.ci2)");
  dialogFolder_ = Q(LibraryFolder());
}

// --- The rate-file editor ---

void TRateMenus::FillRunParams() {
  runParams_ = TRunParams_2{};
  if (const TIntFileImage* current = window_.Inputs().CurrentRateFile())
    runParams_.RateFile = current->header.fileName;
  runParams_.Folders.clear();
  runParams_.RatesFolder = searchPath_.empty() ? LibraryFolder() : searchPath_.front();
  runParams_.SettingsFile = AppGlobals().SettingsIni;
  SetRunParamsSection(runParams_, window_.Settings().SettingsSection());
  runParams_.ProductText = AppGlobals().ProductTitle;
  runParams_.DaysPerYearChoices = kDaysPerYearChoices;
  runParams_.CompoundChoices = kCompoundChoices;
}

void TRateMenus::NewFile() {
  window_.Inputs().SetChanged(true);
  FillRunParams();
  runParams_.RateFile.clear();
  lastEdited_ = editor_(runParams_, kRateEditNew, &window_);
}

void TRateMenus::OpenRatesEditor() {
  const TIntFileImage* current = window_.Inputs().CurrentRateFile();
  if (!current) {
    MsgError(kNoCurrentFile);
    return;
  }
  window_.Inputs().SetChanged(true);
  FillRunParams();
  lastEdited_ = current->header.fileName;
  editor_(runParams_, kRateEditOpen, &window_);
}

// --- The rates update ---

TdmZopalXMySql& TRateMenus::Server() {
  if (!server_) server_ = std::make_unique<TdmZopalXMySql>();
  return *server_;
}

std::vector<std::string> TRateMenus::RatePackages() {
  packages_.assign(std::begin(kPackages), std::end(kPackages));
  return packages_;
}

bool TRateMenus::UpdatesOffered() const { return std::size(kPackages) > 0; }

void TRateMenus::UpdateRates(bool silent) {
  if (updating_) {
    MsgError(kAlreadyChecking);
    return;
  }
  if (altHeld_ && altHeld_()) return;
  updating_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{updating_};
  ratesErrorsShown_.clear();

  CopyShippedRates(folders_.shippedRatesFolder, folders_.libraryFolder, false);
  ApplyProxySettings();
  const std::vector<std::string> packages = RatePackages();
  if (packages.empty()) {
    if (!silent) MsgError(kNoConnection);
    return;
  }
  if (SplashExists()) ShowSplashStatus(kCheckingStatus);
  for (std::size_t i = 0; i < packages.size(); ++i) {
    if (i >= updates_.size()) updates_.resize(i + 1);
    if (!updates_[i]) {
      const std::string package = packages[i];
      TZopalXCallbacks callbacks;
      callbacks.OnInstalled = [this](TZopalXApp& app) { OnRatesInstalled(app); };
      callbacks.OnDownloaded = [this](TZopalXApp& app) { OnRatesDownloaded(app); };
      callbacks.OnUpToDate = [this](TZopalXApp& app) { OnRatesUpToDate(app); };
      callbacks.BuildText = [this, package] { return RatesBuildText(package); };
      callbacks.OnError = [this](TZopalXApp&, const std::string& message) { OnRatesError(message); };
      updates_[i] = makeUpdate_(package, std::move(callbacks));
    }
    updates_[i]->Update(silent);
  }
}

void TRateMenus::FirstActivationCheck() {
  if (ProgramKeys().Value(keys::kRatesHost).empty()) {
    // No server to ask, but the shipped files are local, and without them a
    // fresh install would offer no rate file at all.
    CopyShippedRates(folders_.shippedRatesFolder, folders_.libraryFolder, false);
    return;
  }
  CursorGuard busy;
  RatesConnection& con = Server().conRatesServer();
  const RatesConnection saved = con;
  con.connectTimeoutSeconds = std::min(con.connectTimeoutSeconds, kFirstCheckConnectSeconds);
  con.readTimeoutSeconds = std::min(con.readTimeoutSeconds, kFirstCheckIoSeconds);
  con.writeTimeoutSeconds = std::min(con.writeTimeoutSeconds, kFirstCheckIoSeconds);
  UpdateRates(true);
  RatesConnection& after = Server().conRatesServer();
  after.connectTimeoutSeconds = saved.connectTimeoutSeconds;
  after.readTimeoutSeconds = saved.readTimeoutSeconds;
  after.writeTimeoutSeconds = saved.writeTimeoutSeconds;
}

std::string TRateMenus::RatesBuildText(const std::string& package) const {
  const RatesLog log(RatesLogName(package, folders_.logFolder), RatesLogSection(package));
  const std::int64_t build = log.ReadInt("GetBestBuild", 0);
  const double stamp = log.ReadDateTime("LastGetBestStamp", 0);
  return "\r\n" + PackageTitle(package) + " - Build " + std::to_string(build) + " - as at " +
         FormatDateText(kBuildStampFormat, stamp, "/");
}

void TRateMenus::OnRatesInstalled(TZopalXApp& app) {
  MsgInfo("The following interest rates are installed:\r\n" + RatesBuildText(app.PackageCode()));
}

void TRateMenus::OnRatesDownloaded(TZopalXApp& app) {
  MsgInfo("New interest rates have been downloaded and installed.\r\n" + RatesBuildText(app.PackageCode()));
}

void TRateMenus::OnRatesUpToDate(TZopalXApp& app) {
  MsgInfo("You already have the latest rates.\r\n" + RatesBuildText(app.PackageCode()) +
          "\r\n\r\nIf you need to change a rate immediately then select it\r\n"
          "and click the button that shows the rate's name.");
}

void TRateMenus::OnRatesError(const std::string& message) {
  if (std::find(ratesErrorsShown_.begin(), ratesErrorsShown_.end(), message) != ratesErrorsShown_.end())
    return;
  ratesErrorsShown_.push_back(message);
  MsgError(message);
}

void TRateMenus::ShowRatesVersion() { MsgInfo(RatesBuildText("AU")); }

void TRateMenus::TestInternetAccess() {
  if (Server().ServerReachable())
    MsgInfo("Yes, can connect for interest updates.");
  else
    MsgError("No, cannot connect for interest updates.");
}

void TRateMenus::ProxyServer() {
  if (ShowOptionsDialog(&window_)) ApplyProxySettings();
}

void TRateMenus::ApplyProxySettings() {
  LoadProxySettings(20);
  const ProxySettings& p = ProgramProxySettings();
  webProxy_.useProxy = p.UseProxy;
  webProxy_.useProxyAuth = p.UseProxyAuth;
  webProxy_.name = p.ProxyName;
  webProxy_.password = p.ProxyPassword;
  webProxy_.port = p.ProxyPort;
  webProxy_.userName = p.ProxyUserName;
}

void TRateMenus::HandleCommandLine(const QStringList& args) {
  installCopies_ = 0;
  for (const QString& arg : args) {
    if (arg.compare(QLatin1String("/INSTALL"), Qt::CaseInsensitive) != 0) continue;
    installCopies_ += CopyShippedRates(folders_.shippedRatesFolder, folders_.libraryFolder, true);
    window_.HelpMenu().OpenQuickStart();
  }
}

}  // namespace zqt
