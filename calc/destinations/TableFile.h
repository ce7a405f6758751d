// The report as a table of text, for the destinations that take it in that
// form: the spreadsheet file (a comma-separated file, cells joined by the
// user's list separator), the document file (the report title, then the cells
// joined by tabs) and the clipboard (the heading and the rows, tab-joined).
// Every line ends in CR LF. The cells are those of TRepInt::LineToText: each
// kind of line leaves its own columns blank; in tab mode a repeated value is a
// repeat mark when the request abbreviates, and a tab inside a cell is a blank;
// in comma-separated mode a cell holding the separator, a double quote or a
// line break is quoted.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

class TRepInt;

// What the save dialog of each file destination offers ("Name (*.ext)|*.ext").
inline constexpr const char* kSpreadsheetFileName = "interest.csv";
inline constexpr const char* kSpreadsheetFilter = "Comma Separated Variables (*.csv)|*.csv";
inline constexpr const char* kDocumentFileName = "interest.doc";
inline constexpr const char* kDocumentFilter = "Document Files (*.doc)|*.doc";

// The name the user gave decides the kind, not the destination: ".csv" in any
// case makes a comma-separated file, anything else a tab file.
bool IsCsvFileName(std::string_view fileName);

// The whole content of a table file. A comma-separated file is the heading
// and the rows in comma-separated mode without the main window's instruction
// lines; a tab file is the request's title, the heading and every row in tab
// mode (repeat marks when the request abbreviates).
std::string TableFileText(TRepInt& engine, bool csv);

// Writes the table file of the engine's current request, replacing any file
// of that name; false with the reason in `error` when it could not be written.
bool WriteTableFile(TRepInt& engine, const std::string& fileName, std::string& error);

// The clipboard's text: the heading and every row in tab mode, each ending in CR LF.
std::string ClipboardReportText(TRepInt& engine);

}  // namespace zqt
