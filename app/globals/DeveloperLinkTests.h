// The developer's link tests (help items of the main window shown in
// developer mode only): whether the help documents the globals name exist,
// and which web links the links table gives for the documents.
#pragma once

#include <string>

#include "app/globals/AppGlobals.h"

namespace zqt {

// The report of missing documents (ExamplesDoc, Manual1ADoc, HlpFileName,
// ChmFileName in this order): per missing one its name, " does not exist:",
// a line break and the path, entries separated by an empty line; empty when
// all exist.
std::string MissingDocsReport(const TAppGlobals& globals);

// Shows the report: with missing documents it goes to the clipboard and an
// error box; else an information box says "All links are working.".
void TestDocLinks(const TAppGlobals& globals);

// Looks up the examples, manual and licence links, opens each (web and mail
// addresses only), puts the list on the clipboard and shows it.
void TestWebLinks(const TAppGlobals& globals);

}  // namespace zqt
