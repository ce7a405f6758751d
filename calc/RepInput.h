// The report request. TRepInput says what one report is to show and how: the
// style (a table of the result lines, or the narrative as lettered paragraphs),
// row shading, the repeated-value marks, which optional columns appear, the
// title and footer texts, and the files the web-page and e-mail destinations
// use. The main window fills one request for every report and hands it to
// TRepInt::Produce (calc/RepInt.h) with a destination code.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

class MemTable;

// Report styles (TRepInput::Style). Any other value gives pages that hold the
// title alone.
inline constexpr std::uint8_t kTableStyle = 0;  // one row per result line, in columns
inline constexpr std::uint8_t kTextStyle = 1;   // the narrative as lettered paragraphs

// Where TRepInt::Produce sends a report. Codes outside 1-8 do nothing.
enum TReportDestination : std::uint8_t {
  rdPrinter = 1,      // straight to the printer
  rdPreview = 2,      // the preview window
  rdPrintSetup = 3,   // the printer set-up, then the preview
  rdSpreadsheet = 4,  // a comma-separated file
  rdDocument = 5,     // a tab-separated document file
  rdClipboard = 6,    // the clipboard
  rdEmail = 7,        // an e-mail draft
  rdWebPage = 8,      // a web page shown in the browser
};

struct TRepInput {
  MemTable* DataSet = nullptr;    // the bulk table (read only by the bulk report)
  std::uint8_t Style = 0;         // kTableStyle, kTextStyle
  bool Bulk = false;              // report the bulk table instead of the result lines
  bool OnlySelected = false;      // the user's answer to "Only print selected record?"; kept, not read
  bool Shaded = false;            // shade every second table row
  std::uint8_t ShadePercent = 0;  // grey of shaded rows and of the column heading, in percent
  bool Abbreviate = false;        // a value repeating its column's last value becomes a quote sign
  bool PrincipalColumns = false;  // show "Cl Bal Principal" and "Cl Bal Interest"
  bool RateColumn = false;        // show "Rate"
  bool PrintTitle = false;        // print Title at the top of every page
  std::string Title;              // the report title
  std::string ProducedBy;         // the left part of every page footer
  std::string WebPage;            // file of the web page
  std::string TableTemplate;      // HTML template of the table style
  std::string MemoTemplate;       // HTML template of the text style
  std::string EmailTemplate;      // HTML template wrapped around an e-mail body
};

}  // namespace zqt
