#include "app/globals/AccessSelfTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

#include "app/globals/DesktopHost.h"
#include "app/globals/RunParams.h"
#include "common/files/Paths.h"
#include "common/system/OperatingSystem.h"
#include "common/system/Waypoints.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& fileName) {
  const auto slash = fileName.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

std::string NameOf(const std::string& fileName) {
  const auto slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string ExtensionOf(const std::string& fileName) {
  const std::string name = NameOf(fileName);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : AnsiLowerCase(name.substr(dot));
}

std::string JoinFile(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A new GUID text, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string NewGuidText() {
  static const char kHex[] = "0123456789ABCDEF";
  std::random_device device;
  std::string guid = "{";
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
    guid += kHex[device() & 0xFu];
  }
  return guid + "}";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The entries of a request, split at ',' and ';'.
std::vector<std::string> SplitEntries(const std::string& request) {
  std::vector<std::string> entries;
  std::string current;
  for (const char c : request) {
    if (c == ',' || c == ';') {
      entries.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  entries.push_back(current);
  return entries;
}

}  // namespace

bool TAccessProbe::FolderExists(const std::string& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

void TAccessProbe::CreateFolder(const std::string& folder) { fs::create_directories(folder); }

bool TAccessProbe::FileExists(const std::string& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

bool TAccessProbe::CreateNewFile(const std::string& file) {
  // O_EXCL: a file that appeared meanwhile is never truncated.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void TAccessProbe::RemoveFile(const std::string& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

std::string TAccessProbe::WriteReadIni(const std::string& file, const std::string& section,
                                       const std::string& key, const std::string& value) {
  IniFile ini(file);
  if (!ini.WriteString(section, key, value)) return {};
  return IniFile(file).ReadString(section, key, "");
}

void TAccessProbe::EraseIniSection(const std::string& file, const std::string& section) {
  IniFile(file).EraseSection(section);
}

bool TAccessProbe::ReadWholeFile(const std::string& file) {
  std::string bytes;
  return ReadFileBytes(file, bytes);
}

int TestFileAccess(const std::string& fileName, const std::string& mode, const std::string& programFolder,
                   TAccessProbe& probe, TAccessTestResult& result) {
  const bool readWanted = mode.find('r') != std::string::npos;
  const bool writeWanted = mode.find('w') != std::string::npos;
  std::string folder = FolderOf(fileName);
  if (folder.empty()) folder = programFolder;
  const std::string name = NameOf(fileName);
  const std::string file = JoinFile(folder, name);
  int flags = 0;

  if (!probe.FolderExists(folder)) {
    try {
      probe.CreateFolder(folder);
    } catch (const std::exception&) {
      LogLine("dmSys.TestWin7.TestFileAccess Exception - DirExists: " + folder);
    }
    if (!probe.FolderExists(folder)) {
      flags |= kCannotCreateFolder;
      result.folderProblems.push_back(folder);
    }
  }

  if ((flags & kCannotCreateFolder) == 0) {
    try {
      const bool existed = probe.FileExists(file);
      if ((readWanted || writeWanted) && !existed && !name.empty()) {
        if (probe.CreateNewFile(file)) {
          probe.RemoveFile(file);
        } else if (!probe.FileExists(file)) {
          flags |= kCannotCreateFile;
          if (readWanted) flags |= kCannotReadFile;
          if (writeWanted) flags |= kCannotWriteFile;
          result.createProblems.push_back(file);
        }
      }
      if (writeWanted && existed && ExtensionOf(name) == ".ini") {
        const std::string guid = NewGuidText();
        bool written = false;
        try {
          written = probe.WriteReadIni(file, guid, guid, guid) == guid;
          if (written) probe.EraseIniSection(file, guid);
        } catch (const std::exception&) {
          written = false;
        }
        if (!written) {
          flags |= kCannotWriteFile;
          result.writeProblems.push_back(file);
        }
      }
      if (readWanted && existed) {
        bool read = false;
        try {
          read = probe.ReadWholeFile(file);
        } catch (const std::exception&) {
          read = false;
        }
        if (!read) {
          flags |= kCannotReadFile;
          result.readProblems.push_back(file);
        }
      }
    } catch (const std::exception&) {
      LogLine("dmSys.TestWin7.TestFileAccess Exception: " + file);
    }
  }

  if (flags != 0) {
    std::vector<std::string> lines;
    if ((flags & kCannotCreateFolder) != 0) lines.push_back("Cannot Create Folder: " + Quoted(folder));
    if ((flags & kCannotCreateFile) != 0) lines.push_back("Cannot Create File: " + Quoted(file));
    if ((flags & kCannotWriteFile) != 0) lines.push_back("Cannot Create Write File: " + Quoted(file));
    if ((flags & kCannotReadFile) != 0) lines.push_back("Cannot Read File: " + Quoted(file));
    for (const std::string& line : lines) {
      if (!result.report.empty()) result.report += "\r\n";
      result.report += line;
    }
  }
  return flags;
}

std::string AccessProblemsMessage(const std::string& report) {
  return "There appear to be file/folder access problems that will\r\n"
         "intefere with the program's ability to function correctly.\r\n"
         "This is probably due to inadequate Permissions in Windows.\r\n"
         "The specific problems follow:\r\n"
         "\r\n" +
         report;
}

TAccessTestResult TestWin7(const std::string& request, const TAccessTestOptions& options) {
  TAccessTestResult result;
  if (HasRunParam(TRunParam::rpXWin7)) return result;
  LogLine("sysed.sysed.TestWin7 for " + request);
  try {
    TAccessProbe fileSystem;
    TAccessProbe& probe = options.probe != nullptr ? *options.probe : fileSystem;
    const std::string programFolder = options.programFolder.empty() ? ProgramFolder() : options.programFolder;
    for (const std::string& entry : SplitEntries(request)) {
      const auto bar = entry.find('|');
      if (bar == std::string::npos || entry.find('|', bar + 1) != std::string::npos) continue;
      TestFileAccess(Trim(entry.substr(0, bar)), AnsiLowerCase(Trim(entry.substr(bar + 1))), programFolder,
                     probe, result);
    }

    if (!result.report.empty() && options.showReport) {
      std::string message = AccessProblemsMessage(result.report);
      // A copy the user can keep open while answering; any failure is ignored.
      const std::string reportFile = CreateTempFile();
      if (!reportFile.empty() && WriteFileAtomic(reportFile, message)) DesktopOpenLocal(reportFile);

      message += "\r\n\r\nOpen folders and also show website information?";
      DesktopSetClipboard(message);
      if (MsgYesNo(message)) {
        std::set<std::string> opened;
        for (const auto* list : {&result.readProblems, &result.writeProblems, &result.createProblems}) {
          for (const std::string& file : *list) {
            const std::string folder = FolderOf(file);
            if (folder.empty() || !opened.insert(AnsiLowerCase(folder)).second) continue;
            DesktopOpenLocal(folder);
          }
        }
        DesktopOpenLink(options.supportSite +
                        "/index.cfm?id=68&winver=" + std::to_string(static_cast<int>(WindowsGeneration())) +
                        "&appcode=" + options.appCode);
      }
      if (options.askToContinue) result.continueRun = MsgYesNo("Try to continue with the program?");
      if (!result.continueRun && options.terminate) {
        MsgInfo("Application will now terminate.");
        if (options.terminateNow) {
          options.terminateNow();
        } else {
          std::_Exit(1);
        }
      }
    }
    LogLine("sysed.sysed.TestWin7");
  } catch (const std::exception&) {
    LogLine("sysed.TestWin7 Exception");
  }
  return result;
}

}  // namespace zqt
