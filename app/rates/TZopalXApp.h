// The rates update of one rates package ("AU"): picks the best of the copies
// of the package's rates-data file on disk (the copy shipped in the program
// folder and the last download), fetches the newest published build from the
// rates server into the private temporary folder, keeps it as the download
// copy when it reads and is newer, and has the rate series exported as
// interest-rate files when the best copy is newer than the last export. Every
// step is recorded in the package's rates log; the main window hears of the
// outcome through call-backs. A copy that cannot be read (damaged, another
// passphrase) counts as absent and never replaces a good copy; the previous
// download copy survives a failed copy; the exported version is recorded only
// when every selected series was written.
//
// An update the user asked for never passes a failure off as success: a server
// that does not answer, a fetched build that could not be kept (unreadable, or
// the download folder refused it) and series that could not be written each
// get an error box naming the cause, and "up to date" is not claimed after a
// newer build was lost. The silent check stays silent; the log has it all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/rates/RatesFolders.h"
#include "app/rates/RatesLog.h"
#include "app/rates/TdmZQU.h"

namespace zqt {

class TZopalXApp;

// The messages of a failed fetch.
inline constexpr const char* kFetchConnectionError =
    "Sorry, connection error (firewall?) - please try again later.";
inline constexpr const char* kFetchNoBuild = "Internal error - no matching build data found.";
inline constexpr const char* kFetchNoFile = "Internal error - could not find download file.";
inline constexpr const char* kFetchUnreachable =
    "Sorry, the rates server could not be reached - please try again later.";
// The first line of the message of a fetched build that could not be kept;
// the cause follows on the next line.
inline constexpr const char* kRatesNotKept =
    "New interest rates were downloaded but could not be kept; the rates you had stay in use.";
// The message of an update asked for without the rates-data passphrase.
inline constexpr const char* kRatesKeyMissing =
    "The rates update is not configured: RatesPassphrase is missing from the key file.";

// What one fetch of the newest published build gave.
// A server that does not answer the reachability check ends the update, with
// kFetchUnreachable when the fetch gave no message of its own; a fetch that
// cannot even start (no login configured) gives its message without having
// reached the server.
struct RatesFetchResult {
  bool reached = false;  // the server answered the reachability check
  bool saved = false;    // the build's rates data was saved to the target file
  std::string message;   // why the fetch failed; empty when saved
};
// Fetches the newest published build into `targetFile` (its folder exists).
using RatesFetcher = std::function<RatesFetchResult(const std::string& targetFile)>;

struct TZopalXCallbacks {
  std::function<void(TZopalXApp&)> OnInstalled;   // the shipped copy was exported
  std::function<void(TZopalXApp&)> OnDownloaded;  // a downloaded copy was exported
  std::function<void(TZopalXApp&)> OnUpToDate;    // nothing newer (asked-for updates only)
  std::function<std::string()> BuildText;         // the text after "Updated Rates:"
  // Shows a failure of an asked-for update; unset: an error box.
  std::function<void(TZopalXApp&, const std::string& message)> OnError;
};

// The result of comparing the copies on disk. Source 1 is the local copy
// (also when neither counts: the local path with version 0), 2 the download.
struct BestRatesCopy {
  double version = 0;  // cut to 8 decimals
  std::int32_t build = 0;
  std::string file;
  std::array<std::uint8_t, kRatesHHSize> header{};
  int source = 0;
};

class TZopalXApp {
 public:
  // Local copy: the program folder; output: the library folder; download
  // copy: the data folder; log: the log folder; the temporary copy in the
  // temporary folder. Creates the log and download folders (errors ignored)
  // and records where the copies are.
  TZopalXApp(std::string packageCode, const RatesFolders& folders, PackKey key, RatesFetcher fetch,
             TZopalXCallbacks callbacks = {}, std::uint8_t exportMode = 5, bool countryLevel = false);
  TZopalXApp(const TZopalXApp&) = delete;
  TZopalXApp& operator=(const TZopalXApp&) = delete;

  // Sets silent and runs DownloadLatest.
  void Update(bool silent);
  // Best copy, fetch, then InstallDownloaded when a build was saved. A failed
  // fetch, an unreachable server included, shows its message unless silent.
  void DownloadLatest();
  // The temporary copy exists and is larger than 1000 bytes.
  bool DownloadUsable() const;
  // Keeps the fetched copy as the download copy when it reads and is newer,
  // deletes it, then ExportIfNewer. A fetched copy that is too short or does
  // not read, or a newer one that could not be copied, is shown (kRatesNotKept
  // and the cause) unless silent, and OnUpToDate is then not called.
  void InstallDownloaded();
  // Exports the best copy when it is newer than the last export (log "ver").
  // Series that could not be written are shown, with how many and where,
  // unless silent.
  void ExportIfNewer();
  // CompareCopies, kept and logged.
  void GetBest();
  BestRatesCopy CompareCopies() const;

  const std::string& PackageCode() const { return code_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& LocalCopy() const { return localCopy_; }
  const std::string& DownloadCopy() const { return downloadCopy_; }
  const std::string& TempCopy() const { return tempCopy_; }
  const std::string& OutputFolder() const { return folders_.libraryFolder; }
  const BestRatesCopy& Best() const { return best_; }
  bool Silent() const { return silent_; }
  RatesLog& Log() { return *log_; }
  TdmZQU& Reader() { return reader_; }

  // The message of the last failure of an update (empty when none; a later
  // one replaces an earlier), and the series the last export skipped or could
  // not write.
  const std::string& LastMessage() const { return lastMessage_; }
  const std::vector<std::string>& LastExportProblems() const { return exportProblems_; }
  int LastExportCount() const { return exportCount_; }

 private:
  void ShowError(const std::string& message);

  std::string code_;
  RatesFolders folders_;
  PackKey key_;
  RatesFetcher fetch_;
  TZopalXCallbacks callbacks_;
  std::uint8_t exportMode_;
  bool countryLevel_;
  std::string fileName_;
  std::string localCopy_;
  std::string downloadCopy_;
  std::string tempCopy_;
  std::unique_ptr<RatesLog> log_;
  TdmZQU reader_;
  BestRatesCopy best_;
  bool silent_ = false;
  bool notKept_ = false;  // this update fetched a build it could not keep
  std::string lastMessage_;
  std::vector<std::string> exportProblems_;
  int exportCount_ = 0;
};

}  // namespace zqt
