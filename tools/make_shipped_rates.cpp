// make_shipped_rates: writes the interest-rate files delivered with the
// program (the "Rates" folder beside the program folder, from which a fresh
// install fills its rates library) from the rates-data text source that
// make_rates_data reads (calc/ratesdata/RatesDataSource.h; see
// resources/rates/sample-rates.txt).
//
//   make_shipped_rates SOURCE OUTPUT-FOLDER
//
// Each published rate series of every package the source names becomes one
// ".ci2" file below OUTPUT-FOLDER, written by the same export, with the same
// folder tree and names, as the rates update uses when it installs rates data
// into the library folder; so a later update replaces exactly the files that
// were shipped. Series that are not published are left out, as the update
// keeps them out of the library. Exits 0 when every series was written; a
// source that does not read, or a series that could not be written, gives a
// message and exit code 1 (the series that could be written still are).
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/rates/TK7QWriter.h"
#include "calc/ratesdata/RatesDataFile.h"
#include "calc/ratesdata/RatesDataSource.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "make_shipped_rates";

// The export reads its series from a rates-data file, so the parsed source
// goes through one in a private folder. Its passphrase only has to match
// between this write and the export's read: the file never leaves the tool.
const zqt::PackKey kScratchKey{"make_shipped_rates scratch", 0x5EED5EEDu};

// A fresh private folder below the system's temporary folder, removed when
// the tool ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
      const fs::path candidate = base / (std::string(kTool) + "-" + std::to_string(random()));
      if (fs::create_directory(candidate, ec) && !ec) path_ = candidate;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << kTool << " SOURCE OUTPUT-FOLDER\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];

  std::string text;
  if (!zqt::ReadFileBytes(source, text)) {
    std::cerr << kTool << ": cannot read " << source << "\n";
    return 1;
  }
  zqt::RatesDataSysh sysh;
  zqt::RatesDataBody body;
  const std::string error = zqt::ParseRatesDataSource(text, sysh, body);
  if (!error.empty()) {
    std::cerr << kTool << ": " << source << ", " << error << "\n";
    return 1;
  }
  const std::vector<std::string> packages = zqt::SplitPackageCodes(sysh.packages);
  if (packages.empty()) {
    std::cerr << kTool << ": " << source << " names no rates package\n";
    return 1;
  }

  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    std::cerr << kTool << ": cannot make a temporary folder\n";
    return 1;
  }
  const fs::path dataFile = scratch.Path() / zqt::RatesDataFileName(sysh.packages);
  const std::string written = zqt::WriteRatesDataFile(dataFile, kScratchKey, sysh, body);
  if (!written.empty()) {
    std::cerr << kTool << ": " << written << "\n";
    return 1;
  }

  std::error_code ec;
  fs::create_directories(output, ec);
  if (!fs::is_directory(output, ec)) {
    std::cerr << kTool << ": cannot make the folder " << output << "\n";
    return 1;
  }
  const bool customExisted = fs::exists(fs::path(output) / "Custom", ec);

  // One export per package, as the rates update runs them; a series of two
  // packages is written by both, to the same file with the same content.
  std::string counts;
  std::vector<std::string> problems;
  for (const std::string& package : packages) {
    zqt::K7QWriterSetup setup;
    setup.packageCode = package;
    setup.dataFile = dataFile.string();
    setup.outputFolder = output;
    setup.exportMode = 5;
    setup.countryLevel = false;
    setup.tempFolder = (scratch.Path() / "unpublished").string();
    setup.key = kScratchKey;
    zqt::TK7QWriter writer(setup);
    const int exported = writer.Export();
    counts += (counts.empty() ? "" : ", ") + package + " " + std::to_string(exported);
    problems.insert(problems.end(), writer.Problems().begin(), writer.Problems().end());
    writer.ReleaseReader();
  }
  // The export makes the library's "Custom" folder; the shipped tree holds
  // rate files only (the library gets its own at the first update).
  if (!customExisted) fs::remove(fs::path(output) / "Custom", ec);

  for (const std::string& problem : problems) std::cerr << kTool << ": " << problem << "\n";
  std::cout << output << ": series written by package: " << counts << " (from " << source << ", build "
            << sysh.build << ")\n";
  return problems.empty() ? 0 : 1;
}
