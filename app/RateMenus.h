// The main window's rate files and rates update: the rate button's menu with
// its recent and found files, the rate-file editor calls, the check for new
// rates and its companions, and the command line's install switch.
//
// The current rate file itself lives in TZopalInputs (it drives the
// calculation); this part keeps the name it was last chosen by, the
// recent-files list and the folders searched for rate files, and builds the
// rate button's menu from them each time it opens. Names keep the case they
// came with (a path is never re-cased before it is opened) and are compared
// without regard to case.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/rates/RatesFolders.h"
#include "calc/RateFile.h"
#include "calc/rateeditor/RunParams2.h"

class QAction;
class QMenu;
class QWidget;

namespace zqt {

class TFZopal;
class TZopalXApp;
class TdmZopalXMySql;
struct TZopalXCallbacks;

// What the rate menus' items carry: the file they stand for and their caption.
// An item is taken as one of ours only when its marker is there.
struct TRateMenuStub {
  std::string fileName;  // full path, at most 255 characters
  std::string marker;    // kRateMenuMarker
  std::string caption;   // at most 64 characters
};
inline constexpr const char* kRateMenuMarker = "ZopalRateMenuStub19";

// The proxy options the rates update's web access works with.
struct TWebProxyOptions {
  bool useProxy = false;
  bool useProxyAuth = false;
  std::string name;
  std::string password;
  std::int32_t port = 0;
  std::string userName;
};

class TRateMenus : public QObject {
  Q_OBJECT

 public:
  explicit TRateMenus(TFZopal& window);
  ~TRateMenus() override;

  // The window calls these after its settings were read and before they are
  // written, so that what this part shows and what is stored agree.
  void SettingsLoaded();
  void SettingsSaving();

  // --- The current rate file ---
  // Makes the image (none: null) the current rate file of the inputs.
  void SetCurrentRateFile(TIntFileImagePtr image);
  // Expands the name's path macros and keeps it as the current name; loads it
  // and makes it current unless the same file is current already.
  void LoadCurrentRateFile(const std::string& name);
  const std::string& CurrentRateFileName() const { return currentName_; }
  // Puts the name first in the recent-files list (at most 8, no duplicates)
  // and rebuilds that section of the menu.
  void AddToMru(const std::string& name);
  const std::vector<std::string>& Mru() const { return mru_; }

  // --- The rate button's menu ---
  QMenu* RateMenu() const { return pumTst_; }
  // Rebuilds the folder section, then the recent-files section (the menu's
  // opening does this).
  void RateMenuPopup();
  void RefreshRateFolders();
  void RefreshMru();
  void OtherFile();
  void ApplyNoRates();
  void ClearRecentHistory();
  void InterestHelp();
  // The stub of a menu item; none when the item is not one of ours.
  static std::optional<TRateMenuStub> StubOf(const QAction* item);

  // The folders searched for rate files: the library folder, then the help folder.
  void SetRateSearchPath();
  const std::vector<std::string>& SearchPath() const { return searchPath_; }
  void SetSearchPathForTest(std::vector<std::string> folders) { searchPath_ = std::move(folders); }
  // The open and save dialogs' filters and first folder.
  void SetRateDialogFilter();
  const QString& OpenFilter() const { return openFilter_; }
  const QString& SaveFilter() const { return saveFilter_; }
  const QString& OtherFolder() const { return otherFolder_; }

  // --- The rate-file editor ---
  void FillRunParams();
  const TRunParams_2& RunParams() const { return runParams_; }
  void NewFile();
  void OpenRatesEditor();
  const std::string& LastEditedFile() const { return lastEdited_; }

  // --- The rates update ---
  // Copies the shipped rate files, applies the proxy settings and checks each
  // rates package for newer rates; silent: no boxes but the call-backs'.
  void UpdateRates(bool silent);
  // The silent check the window runs when it is first activated: only when
  // the rates server is configured, with short time-outs.
  void FirstActivationCheck();
  bool UpdatesOffered() const;
  std::vector<std::string> RatePackages();
  // The rates version of a package, from its rates log, after a line break.
  std::string RatesBuildText(const std::string& package = "AU") const;
  void ShowRatesVersion();
  void TestInternetAccess();
  void ProxyServer();
  void ApplyProxySettings();
  const TWebProxyOptions& WebProxy() const { return webProxy_; }
  // "/INSTALL" (any case), once per time given: copies the shipped rate files
  // over the library's and opens the post-installation page.
  void HandleCommandLine(const QStringList& args);
  int LastInstallCopies() const { return installCopies_; }
  // True while a rates check runs: the window must not close then.
  bool Updating() const { return updating_; }
  // The update objects made so far, by package position.
  const std::vector<std::unique_ptr<TZopalXApp>>& UpdateObjects() const { return updates_; }

  // --- Seams: the program's defaults unless replaced ---
  using OpenDialogHook =
      std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;
  using EditorHook = std::function<std::string(TRunParams_2& params, int mode, QWidget* parent)>;
  using UpdateMaker =
      std::function<std::unique_ptr<TZopalXApp>(const std::string& package, TZopalXCallbacks callbacks)>;
  void SetOpenDialogHook(OpenDialogHook hook) { openDialog_ = std::move(hook); }
  void SetEditorHook(EditorHook hook) { editor_ = std::move(hook); }
  void SetAltHeldHook(std::function<bool()> hook) { altHeld_ = std::move(hook); }
  void SetUpdateMaker(UpdateMaker maker) { makeUpdate_ = std::move(maker); }
  void SetRatesFolders(const RatesFolders& folders) { folders_ = folders; }
  const RatesFolders& Folders() const { return folders_; }

 private:
  void BuildMenu();
  void RebuildMruItems();
  void ChooseFile(QAction* item);
  void ChooseRecent(QAction* item);
  std::string LibraryFolder() const;
  TdmZopalXMySql& Server();
  void OnRatesInstalled(TZopalXApp& app);
  void OnRatesDownloaded(TZopalXApp& app);
  void OnRatesUpToDate(TZopalXApp& app);
  // An error box, once per text in one check (the packages share a server).
  void OnRatesError(const std::string& message);

  TFZopal& window_;
  QMenu* pumTst_ = nullptr;
  QAction* aboveBarMru_ = nullptr;
  QAction* aboveBarFolder_ = nullptr;
  std::string currentName_;
  std::vector<std::string> mru_;
  std::vector<std::string> searchPath_;
  QString otherFolder_;
  QString openFilter_;
  QString saveFilter_;
  QString dialogFolder_;
  TRunParams_2 runParams_;
  std::string lastEdited_;
  std::vector<std::string> packages_;
  std::vector<std::unique_ptr<TZopalXApp>> updates_;
  std::vector<std::string> ratesErrorsShown_;
  std::unique_ptr<TdmZopalXMySql> server_;
  RatesFolders folders_;
  TWebProxyOptions webProxy_;
  bool updating_ = false;
  int installCopies_ = 0;
  unsigned connectTimeout_ = 10;
  OpenDialogHook openDialog_;
  EditorHook editor_;
  std::function<bool()> altHeld_;
  UpdateMaker makeUpdate_;
};

}  // namespace zqt

Q_DECLARE_METATYPE(zqt::TRateMenuStub)
