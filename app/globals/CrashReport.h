// The crash-report hook: when the program's crash handler builds a report
// (an exception that reached the event loop, or a terminate), it calls this
// to learn which files go into the report's "info.zip": the waypoint and
// error logs, the files the application's call-back names, and a listing of
// the files under the maker's folders and the program tree.
#pragma once

#include <string>
#include <vector>

#include "app/globals/AppIF.h"

namespace zqt {

struct TCrashReport {
  std::vector<std::string> infoZipFiles;  // files to pack into "info.zip"
  std::string listingText;                // the files listing, one line per file, sorted
  std::string listingAttachment;          // the listing file attached as "files.txt"; empty when none
};

struct TCrashReportPlaces {
  std::vector<std::string> listedFolders;  // empty: the maker's user and common folders, the program tree
  std::string listingFile;                 // where the listing is saved; empty: not saved, not attached
  std::size_t maxListed = 20000;           // a listing stops after this many files
};

// Adds the attachments to the report.
void AddCrashReportFiles(TCrashReport& report, const TAppIF& app, const TCrashReportPlaces& places = {});

// One listing line: the age stamp (base 0), a blank, the size padded on the
// right to 8 characters, a blank, the full name.
std::string CrashListingLine(const std::string& ageStamp, unsigned long long size,
                             const std::string& fullName);

}  // namespace zqt
