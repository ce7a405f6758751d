// ProductRecord, the program's built-in product texts: names, the edition
// suffix of the version, the base name of the help files, and the version
// texts that start-up fills in. The texts are data of this program, kept in
// one place so that captions, reports and mails read one source.
#pragma once

#include <string>

namespace zqt {

struct ProductRecord {
  std::string EditionSuffix;     // appended to the version number
  std::string ShortName;         // captions, settings sections
  std::string ProductName;       // the full name
  std::string VersionText;       // at most 16 characters, filled at start-up
  std::string HelpBase;          // base name of the help files
  std::string ShortCaption;      // at most 24 characters, filled at start-up
  std::string ProfessionalName;  // the professional sibling's name (main window's website item)
  std::string ContactAddress;    // the maker's contact address (main window's "Ask" item)
};

// The record's texts as shipped, with the version fields empty.
ProductRecord BuiltInProductRecord();

// The program's record: the built-in texts until InitAppGlobals fills the
// version fields.
ProductRecord& Product();

// "V" + the version (ExeVersionStr code 7) + the edition suffix, cut to 16 characters.
std::string MakeVersionText(const std::string& versionCode7, const std::string& editionSuffix);

}  // namespace zqt
