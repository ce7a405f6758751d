// The file and folder access self-test that guards the reading of the system
// file: for each requested file it checks that the folder exists (making it
// when missing), that a missing file could be created, that an existing
// settings file can be written and that an existing file can be read. The
// problems are reported in the user's words and, when asked, shown with an
// offer to open the folders concerned and the maker's support page; the
// user may then stop the program.
//
// The probes never harm what they did not make: a missing file is created
// exclusively and removed again, an existing file is never opened for
// writing (a settings file gets a section of its own that is erased again).
// A stop after a failed self-test exits with a non-zero code.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zqt {

// Problem flags of one entry.
enum AccessProblem : int {
  kCannotCreateFolder = 1,
  kCannotCreateFile = 2,
  kCannotWriteFile = 4,
  kCannotReadFile = 8,
};

// The file-system operations of the probes; tests override them to inject
// failures (the test machines run as root, where file modes deny nothing).
class TAccessProbe {
 public:
  virtual ~TAccessProbe() = default;
  virtual bool FolderExists(const std::string& folder);
  // Makes the folder with its missing parents; may throw.
  virtual void CreateFolder(const std::string& folder);
  virtual bool FileExists(const std::string& file);
  // Creates an empty file only where none exists; true when this call made it.
  virtual bool CreateNewFile(const std::string& file);
  virtual void RemoveFile(const std::string& file);
  // Writes the value under the section and key of a settings file and returns
  // what reads back; may throw.
  virtual std::string WriteReadIni(const std::string& file, const std::string& section,
                                   const std::string& key, const std::string& value);
  virtual void EraseIniSection(const std::string& file, const std::string& section);
  // Reads the whole file; false (or a throw) when it cannot.
  virtual bool ReadWholeFile(const std::string& file);
};

struct TAccessTestOptions {
  bool showReport = false;     // show problems to the user
  bool askToContinue = false;  // ask whether to go on after problems
  bool terminate = false;      // end the process when the user says no
  std::string programFolder;   // for file names without a folder; empty: the running program's
  std::string supportSite = "https://brenmor.example.com";  // the maker's web address
  std::string appCode = "ZQT";
  TAccessProbe* probe = nullptr;       // null: the file system
  std::function<void()> terminateNow;  // null: ends the process at once with exit code 1
};

struct TAccessTestResult {
  std::string report;       // one line per problem, CR LF between; empty when all is well
  bool continueRun = true;  // false only when the user answered No
  std::vector<std::string> folderProblems, createProblems, writeProblems, readProblems;
};

// Runs the self-test over a request: entries separated by ',' or ';', each
// a file name and a mode ("r", "w" or both) joined by '|'; an entry that does
// not split into exactly two parts is ignored. With "/xwin7" on the command
// line nothing is tested.
TAccessTestResult TestWin7(const std::string& request, const TAccessTestOptions& options);

// Probes one file and its folder, adds its problems to the result and
// returns its flags.
int TestFileAccess(const std::string& fileName, const std::string& mode, const std::string& programFolder,
                   TAccessProbe& probe, TAccessTestResult& result);

// The text shown for a report, before the question to open the folders.
std::string AccessProblemsMessage(const std::string& report);

}  // namespace zqt
