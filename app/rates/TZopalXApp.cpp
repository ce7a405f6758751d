// The per-package rates update.
#include "app/rates/TZopalXApp.h"

#include <filesystem>
#include <system_error>

#include "app/rates/TK7QWriter.h"
#include "common/files/FileCopy.h"
#include "common/text/CursorStack.h"
#include "common/text/Messages.h"
#include "common/text/Numbers.h"
#include "platform/SafePath.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// The copy of the rates-data file in a folder; empty when the package code
// does not make a plain file name.
std::string CopyIn(const std::string& folder, const std::string& fileName) {
  return SafeJoin(folder, fileName).value_or(std::string());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

void MakeFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
}

// A text fit for one INI line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// Why CopyFileChecked could not make the download copy.
std::string CopyFailure(int code, const std::string& source, const std::string& target) {
  const std::string folder = fs::path(target).parent_path().string();
  switch (code) {
    case kCopyNoSource:
      return "The downloaded copy " + source + " could not be read again.";
    case kCopyNoFolder:
      return "The download folder " + folder + " could not be made.";
    case kCopyCannotSave:
      return "No copy could be written in the download folder " + folder +
             " (the disk may be full or the folder read-only).";
    default:
      return "The copy " + target + " could not be replaced.";
  }
}

// How many series the export could not write, where, and why; at most a few
// of the reasons, the log holds them all.
std::string ExportFailure(int notWritten, int selected, const std::string& folder,
                          const std::vector<std::string>& problems, const std::string& logFile) {
  constexpr std::size_t kShown = 5;
  std::string text = notWritten > 0
                         ? std::to_string(notWritten) + " of " + std::to_string(selected) +
                               " rate series could not be written as interest rate files to " + folder + ":"
                         : "The interest rate files written to " + folder + " may be incomplete:";
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) text += "\r\n" + problems[i];
  if (problems.size() > kShown)
    text +=
        "\r\n... and " + std::to_string(problems.size() - kShown) + " more, all listed in " + logFile + ".";
  return text;
}

}  // namespace

TZopalXApp::TZopalXApp(std::string packageCode, const RatesFolders& folders, PackKey key, RatesFetcher fetch,
                       TZopalXCallbacks callbacks, std::uint8_t exportMode, bool countryLevel)
    : code_(std::move(packageCode)),
      folders_(folders),
      key_(std::move(key)),
      fetch_(std::move(fetch)),
      callbacks_(std::move(callbacks)),
      exportMode_(exportMode),
      countryLevel_(countryLevel),
      fileName_(RatesDataFileName(code_)),
      reader_(code_, key_) {
  MakeFolder(folders_.logFolder);
  log_ = std::make_unique<RatesLog>(RatesLogName(code_, folders_.logFolder), RatesLogSection(code_));
  localCopy_ = CopyIn(folders_.programFolder, fileName_);
  MakeFolder(folders_.dataFolder);
  downloadCopy_ = CopyIn(folders_.dataFolder, fileName_);
  tempCopy_ = CopyIn(folders_.tempFolder, fileName_);
  log_->WriteText("LocDat", localCopy_);
  log_->WriteBool("LocDatExists", Exists(localCopy_));
  log_->WriteText("WinTempPath", folders_.tempFolder);
  log_->WriteBool("WinTempPathExists", Exists(folders_.tempFolder));
  log_->WriteText("aDownloadFolder", folders_.dataFolder);
  log_->WriteBool("aDownloadFolderExists", Exists(folders_.dataFolder));
}

void TZopalXApp::ShowError(const std::string& message) {
  lastMessage_ = message;
  if (silent_) return;
  if (callbacks_.OnError)
    callbacks_.OnError(*this, message);
  else
    MsgError(message);
}

void TZopalXApp::Update(bool silent) {
  silent_ = silent;
  if (key_.passphrase.empty()) {
    // Without the passphrase no copy can be read, and a fetched one would
    // only be thrown away.
    ShowError(kRatesKeyMissing);
    return;
  }
  DownloadLatest();
}

void TZopalXApp::DownloadLatest() {
  CursorGuard hourglass;
  lastMessage_.clear();
  notKept_ = false;
  log_->WriteDateTime("LastDownloadDat", NowDateTime());
  GetBest();
  if (tempCopy_.empty()) return;
  // A copy left by an earlier fetch must not pass for this one's.
  std::error_code ec;
  fs::remove(tempCopy_, ec);
  // The private temporary folder made again (a cleaner may have removed it)
  // stays private.
  if (fs::create_directories(folders_.tempFolder, ec))
    fs::permissions(folders_.tempFolder, fs::perms::owner_all, ec);
  RatesFetchResult result;
  if (fetch_) {
    try {
      result = fetch_(tempCopy_);
    } catch (const std::exception&) {
      result = RatesFetchResult{true, false, kFetchConnectionError};
    }
  }
  if (!result.message.empty()) {
    ShowError(result.message);
    return;
  }
  if (!result.saved) {
    ShowError(result.reached ? kFetchNoFile : kFetchUnreachable);
    return;
  }
  if (!Exists(tempCopy_)) {
    ShowError(kFetchNoFile);
    return;
  }
  InstallDownloaded();
}

bool TZopalXApp::DownloadUsable() const {
  std::error_code ec;
  if (tempCopy_.empty() || !fs::is_regular_file(tempCopy_, ec)) return false;
  const std::uintmax_t size = fs::file_size(tempCopy_, ec);
  return !ec && size > 1000;
}

void TZopalXApp::InstallDownloaded() {
  const bool usable = DownloadUsable();
  log_->WriteBool("TmpDatExists", usable);
  std::string notKept;  // why a fetched build was not kept
  if (!usable) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(tempCopy_, ec);
    notKept =
        ec ? "The downloaded rates data could not be read."
           : "The downloaded rates data is too short to be rates data (" + std::to_string(size) + " bytes).";
  } else {
    TdmZQU fetched(code_, key_);
    fetched.Open(tempCopy_);
    const double now = NowDateTime();
    log_->WriteDateTime("LastOnDownloadRates", now);
    log_->WriteFloat("lastdl", now);
    log_->WriteDateTime("lastdlh", now);
    log_->WriteText("TmpDat", tempCopy_);
    log_->WriteText("AppDat", downloadCopy_);
    // A fetched copy that does not read whole is no copy at all: it never
    // replaces the download copy, however new its record says it is.
    log_->WriteBool("TmpDatReadable", fetched.HoldsRates());
    if (fetched.hasError()) log_->WriteText("TmpDatError", OneLine(fetched.errorString()));
    if (!fetched.HoldsRates()) {
      notKept = fetched.hasError() ? "The downloaded rates data could not be read: " + fetched.errorString()
                                   : "The downloaded rates data holds no rates.";
    } else if (CutDecimals(8, fetched.Version()) > best_.version && !downloadCopy_.empty()) {
      MakeFolder(fs::path(downloadCopy_).parent_path().string());
      log_->WriteDateTime("LastMyFileCopyAttempt", NowDateTime());
      const int copied = CopyFileChecked(tempCopy_, downloadCopy_);
      log_->WriteInt("LastMyFileCopyResult", copied);
      if (copied != kCopyDone) notKept = CopyFailure(copied, tempCopy_, downloadCopy_);
    }
    std::error_code ec;
    fs::remove(tempCopy_, ec);
  }
  log_->WriteBool("AppDatExists", Exists(downloadCopy_));
  log_->WriteText("TmpDatNotKept", OneLine(notKept));
  if (!notKept.empty()) {
    notKept_ = true;
    ShowError(std::string(kRatesNotKept) + "\r\n" + notKept);
  }
  ExportIfNewer();
}

BestRatesCopy TZopalXApp::CompareCopies() const {
  BestRatesCopy best;
  BestRatesCopy local;
  local.file = localCopy_;
  local.source = 1;
  if (Exists(localCopy_)) {
    TdmZQU reader(code_, key_);
    reader.Open(localCopy_);
    if (reader.HoldsRates()) {
      local.version = reader.Version();
      local.build = reader.Build();
      local.header = reader.HH();
    }
  }
  best = local;
  if (Exists(downloadCopy_)) {
    TdmZQU reader(code_, key_);
    reader.Open(downloadCopy_);
    if (reader.HoldsRates() && reader.Version() > local.version) {
      best.version = reader.Version();
      best.build = reader.Build();
      best.header = reader.HH();
      best.file = downloadCopy_;
      best.source = 2;
    }
  }
  best.version = CutDecimals(8, best.version);
  return best;
}

void TZopalXApp::GetBest() {
  best_ = CompareCopies();
  log_->WriteDateTime("LastGetBestStamp", best_.version);
  log_->WriteText("GetBest", best_.file);
  log_->WriteInt("GetBestBuild", best_.build);
  log_->WriteInt("GetBestSrc", best_.source);
}

void TZopalXApp::ExportIfNewer() {
  GetBest();
  const double exported = CutDecimals(8, log_->ReadFloat("ver", 0));
  const bool newer = exported < best_.version || exported == 0;
  if (!newer) {
    // After a newer build was lost the copy in use is not the latest.
    if (!silent_ && !notKept_ && callbacks_.OnUpToDate) callbacks_.OnUpToDate(*this);
    return;
  }
  K7QWriterSetup setup;
  setup.packageCode = code_;
  setup.dataFile = best_.file;
  setup.outputFolder = folders_.libraryFolder;
  setup.exportMode = exportMode_;
  setup.reader = &reader_;
  setup.countryLevel = countryLevel_;
  setup.programFolder = folders_.programFolder;
  setup.tempFolder = folders_.tempFolder;
  setup.key = key_;
  TK7QWriter writer(setup);
  exportCount_ = writer.Export();
  exportProblems_ = writer.Problems();
  log_->WriteDateTime("LastExportAll", NowDateTime());
  log_->WriteInt("ExportAllCount", exportCount_);
  log_->WriteInt("ExportSelected", writer.Selected());
  log_->WriteInt("ExportProblemCount", static_cast<std::int64_t>(exportProblems_.size()));
  std::string problems;
  for (const std::string& problem : exportProblems_) problems += (problems.empty() ? "" : " | ") + problem;
  log_->WriteText("ExportProblems", OneLine(problems));
  const int selected = writer.Selected();
  // A version whose series were not all written is exported again next time.
  if (exportProblems_.empty() && exportCount_ == selected) {
    log_->WriteFloat("ver", best_.version);
    log_->WriteDateTime("verh", best_.version);
  }
  log_->WriteText("FBestFile", best_.file);
  log_->WriteText("FOutFolder", folders_.libraryFolder);
  writer.ReleaseReader();
  if (exportCount_ >= 1) {
    if (best_.source == 1 && callbacks_.OnInstalled) callbacks_.OnInstalled(*this);
    if (best_.source == 2 && callbacks_.OnDownloaded) callbacks_.OnDownloaded(*this);
    if (callbacks_.BuildText) MsgInfo("Updated Rates:" + callbacks_.BuildText());
  }
  if (exportCount_ < selected || !exportProblems_.empty())
    ShowError(ExportFailure(selected - exportCount_, selected, folders_.libraryFolder, exportProblems_,
                            log_->FileName()));
}

}  // namespace zqt
