// File search: a recursive walk of a folder tree with a depth limit, counters
// that the caller keeps (so several walks can add up), optional progress labels
// and call-backs per file and per folder; and the searches built on it: the files
// of one tree that match a mask, and the files of several folders with given
// extensions (the list the rate-file menus are made from). Entries of a folder are
// visited in name order (case ignored) so results do not depend on the order the
// file system keeps. A folder that is already being walked higher up (reached
// again through a symbolic link) is not entered a second time. While a label is
// updated the user interface may process its pending events through the hook set
// with SetSearchEventsHook; no thread is started.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// Flags of SearchFileTree.
inline constexpr int kSearchRecurse = 1;   // enter sub-folders
inline constexpr int kSearchFiles = 2;     // report the files of every folder
inline constexpr int kSearchTopFiles = 4;  // report the files of the starting folder only

// The caller's counters: current depth, folders entered, files counted.
struct SearchCounters {
  int depth = 0;
  int folders = 0;
  int files = 0;
};

// Called for a file or a folder: the folder being read, the full path of the
// entry, the current depth, the file count and the folder count.
using SearchCallback = std::function<void(const std::string& folder, const std::string& fullPath, int depth,
                                          int fileCount, int folderCount)>;
// A progress label: shows the text it is given ("Files: 12", "Directories: 3").
using SearchLabel = std::function<void(const std::string& text)>;

// Lets the user interface process pending events after a label changed; returns
// the hook it replaces. Without a hook nothing is processed.
std::function<void()> SetSearchEventsHook(std::function<void()> hook);

// Walks `folder` (see the flags). Returns at once when counters.depth is not
// below maxDepth; with maxDepth 1 only the starting folder is read. Exceptions
// of the call-backs pass to the caller with the depth restored.
void SearchFileTree(const std::string& folder, SearchCounters& counters, const SearchCallback& onFile,
                    const SearchCallback& onFolder, const SearchLabel& filesLabel,
                    const SearchLabel& foldersLabel, int flags, int maxDepth);

// Adds the full paths of the files under `folder` (sub-folders too when
// `recurse`) whose extension is "." + mask, case ignored; the mask "*" or "???"
// takes every file. The hourglass shows meanwhile.
void FindFilesToList(const std::string& folder, const std::string& mask, bool recurse,
                     std::vector<std::string>& list);
// The same, replacing the lines of `lines` with the files found.
void FindFilesToStrings(const std::string& folder, const std::string& mask, bool recurse,
                        std::vector<std::string>& lines);

// One file found by FindFilesInFolders and the searched folder it was found in.
struct FoundFile {
  std::string path;
  std::string folder;
};

// Searches each folder of `folderList` (split at ',' and ';', double quotes
// group) to `maxDepth` levels and keeps the files with one of the extensions of
// `extensionList` (split likewise, each without its dot, case ignored; an empty
// list keeps every file), each path once. Returns the number of files the walk
// counted (those the extension test rejected included).
int FindFilesInFolders(std::string_view folderList, std::string_view extensionList,
                       std::vector<FoundFile>& found, int maxDepth);
// The same with the text form of the result: one entry per file, path + "{}" +
// folder, the entries joined by JoinCsvDefault.
int FindFilesInFolders(std::string_view folderList, std::string_view extensionList, std::string& foundText,
                       int maxDepth);
// The text form of one found file.
std::string FoundFileEntry(const FoundFile& file);

// A sortable age text: (base - the file's modification date-time, 0 for a
// missing file) as "yyyymmddhhnnss" of a day number counted from 1899-12-30,
// padded with "0" to at least 14 characters. With base 0 the newest file gets
// the smallest text.
std::string FileAgeStamp(const std::string& fileName, double base);
// The same for a given modification date-time (day number), for callers that have it.
std::string AgeStampOf(double modified, double base);

}  // namespace zqt
