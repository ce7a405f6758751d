// The report engine. TRepInt is the interest engine (calc/IntObj.h) that also
// reports its result lines: cut into a fixed table of 14 columns for a printed
// table, a comma-separated or tab-separated text, or told as the lettered
// narrative for a text-style report. A report is asked for with a request
// (TRepInput, calc/RepInput.h) and a destination code. Everything a page shows
// is decided here against an abstract page canvas (TReportCanvas: section
// edges, a write position, tab stops, fonts by style name, rules and wrapped
// text, in millimetres), so the layout runs without a printer; the Qt layer
// (calc/ui/) supplies the canvas over a printer and the report system that runs
// the printer, the preview and the printer set-up. The other destinations
// (files, clipboard, e-mail, web page) plug in through TReportDestinations.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/IntObj.h"
#include "calc/RepInput.h"

namespace zqt {

class StringList;
class TRp;
class TRepInt;

// ---- Columns ----

enum class TJustify : std::uint8_t { Left, Center, Right };

struct TReportColumn {
  const char* Caption;
  TJustify Justify;
  double Width;  // millimetres
};

inline constexpr int kReportColumnCount = 14;

// The fixed column table, by column code.
inline constexpr std::array<TReportColumn, kReportColumnCount> kReportColumns = {{
    {"Date", TJustify::Left, 19},
    {"Description", TJustify::Left, 80},
    {"Days", TJustify::Right, 10},
    {"Op Bal", TJustify::Right, 29},
    {"Interest", TJustify::Right, 20},
    {"Cl Bal", TJustify::Right, 29},
    {"Rate", TJustify::Right, 12},
    {"Op Principal", TJustify::Right, 29},
    {"Cl Bal Principal", TJustify::Right, 29},
    {"Cl Bal Interest", TJustify::Right, 29},
    {"First Day", TJustify::Left, 19},
    {"Last Day", TJustify::Left, 19},
    {"Principal", TJustify::Left, 29},
    {"Result (Dates are Inclusive)", TJustify::Left, 200},
}};

// Column codes of the result lines' cells.
enum TReportColumnCode : int {
  rcDate = 0,
  rcDescription = 1,
  rcDays = 2,
  rcOpBal = 3,
  rcInterest = 4,
  rcClBal = 5,
  rcRate = 6,
  rcOpPrincipal = 7,
  rcClBalPrincipal = 8,
  rcClBalInterest = 9,
  rcFirstDay = 10,
  rcLastDay = 11,
  rcPrincipal = 12,
  rcResult = 13,
};

// The full orders before the optional columns are taken out. "Op Bal" comes
// before "Days"; "Op Principal" is never shown.
inline constexpr std::array<int, 9> kResultColumnOrder = {0, 1, 3, 2, 6, 4, 5, 8, 9};
inline constexpr std::array<int, 4> kBulkColumnOrder = {10, 11, 12, 13};

// The columns a line leaves empty: bit c set for column c, joined over every
// flag of the line that is on.
std::uint16_t BlankColumns(std::uint16_t flags);

// LineToText and HeadingText modes.
inline constexpr int kTabMode = 0;  // cells separated by tabs, repeat marks allowed
inline constexpr int kCsvMode = 1;  // cells separated by the list separator, never a repeat mark

// The repeat mark of an abbreviated cell.
inline constexpr const char* kRepeatMark = "\"";

// ---- Page set-up ----

enum class TOrientation : std::uint8_t { Portrait, Landscape };

// A sheet in one orientation: its size and the printer's unprintable edges (mm).
struct TPageGeometry {
  double Width = 0;
  double Height = 0;
  double UnprintableLeft = 0;
  double UnprintableTop = 0;
  double UnprintableRight = 0;
  double UnprintableBottom = 0;
};

// What the page set-up decided (mm). The section is the printable frame.
struct TPagePlan {
  TOrientation Orientation = TOrientation::Portrait;
  double PageWidth = 0;
  double PageHeight = 0;
  double MarginLeft = 0;
  double MarginTop = 0;
  double MarginRight = 0;
  double MarginBottom = 0;
  double SectionLeft = 0;
  double SectionTop = 0;
  double SectionRight = 0;
  double SectionBottom = 0;
};

// Smallest margins whatever the printer allows.
inline constexpr double kMinSideMargin = 20;
inline constexpr double kMinTopBottomMargin = 10;

// The page set-up of a report whose columns are `columnsWidth` wide: the
// table style goes landscape with the table centred, every other style goes
// portrait. Margins are the unprintable edges of the chosen orientation, at
// least 20 mm at the sides and 10 mm at top and bottom.
TPagePlan PlanPage(std::uint8_t style, double columnsWidth, const TPageGeometry& portrait,
                   const TPageGeometry& landscape);

// ---- The page canvas ----

// What a report draws on, in millimetres from the sheet's top-left corner. The
// write position is the top of the next line; printing a line moves it down
// by the line height of the current font. The canvas also knows the body's
// bottom: the section's bottom less the room kept for the footer.
class TReportCanvas {
 public:
  virtual ~TReportCanvas() = default;

  virtual double SectionLeft() const = 0;
  virtual double SectionRight() const = 0;
  virtual double SectionTop() const = 0;
  virtual double SectionBottom() const = 0;
  // The room at the bottom of the section that the body leaves to the footer.
  virtual void SetFooterReserve(double height) = 0;

  virtual double YPos() const = 0;
  virtual void SetYPos(double y) = 0;
  // Whole lines of the current font that fit between the write position and
  // the body's bottom.
  virtual int LinesLeft() const = 0;
  virtual double LineHeight() const = 0;
  virtual double FontHeight() const = 0;
  // Width of a text in the current font.
  virtual double TextWidth(std::string_view text) const = 0;

  // Sets the font of a named report font style; a missing style leaves the font.
  virtual void ApplyStyle(std::string_view style) = 0;
  virtual void SaveFont() = 0;
  virtual void RestoreFont() = 0;
  // A black, solid pen of the given width in inches.
  virtual void SetPen(double widthInch) = 0;

  virtual void ClearTabs() = 0;
  // A tab stop from `left`, `width` wide; `shadePercent` greys the cell (0:
  // none), `boxLines` rules it above and below.
  virtual void SetTab(double left, double width, TJustify justify, int shadePercent, bool boxLines) = 0;
  // One line: the text before the first tab at the section's left edge, each
  // further part in the next tab stop (cells are drawn with their shade and
  // rules even when empty); then the write position moves one line down.
  virtual void PrintTabbedLine(std::string_view text) = 0;
  // One line of text between `left` and `right`, justified; then one line down.
  virtual void PrintLine(std::string_view text, double left, double right, TJustify justify) = 0;
  // A text on the footer line (the last line of the section), justified
  // across the section; the write position stays.
  virtual void PrintFooterText(std::string_view text, TJustify justify) = 0;
  virtual void DrawRule(double left, double right, double y) = 0;

  // Starts the next sheet: the write position goes to the section's top.
  virtual void NextSheet() = 0;
  virtual int PageNumber() const = 0;
};

// Splits a text into lines no wider than `width` (by `measure`): paragraphs at
// line breaks, lines at blanks, a word wider than a line cut between
// characters. An empty paragraph gives an empty line.
std::vector<std::string> WrapTextLines(std::string_view text, double width,
                                       const std::function<double(std::string_view)>& measure);

// ---- Report system and destinations ----

// Runs the printer, the preview and the printer set-up (destinations 1-3) of
// the engine's current request; the Qt layer supplies it.
class TReportSystem {
 public:
  virtual ~TReportSystem() = default;
  virtual void Run(TRepInt& engine, std::uint8_t destination) = 0;
};

// The destinations 4-8 (files, clipboard, e-mail draft, web page).
class TReportDestinations {
 public:
  virtual ~TReportDestinations() = default;
  virtual void Produce(TRepInt& engine, std::uint8_t destination) = 0;
};

// What a table row's tab stops look like.
struct TRowTabs {
  int ShadePercent = 0;
  bool BoxLines = false;
};

// ---- The engine ----

class TRepInt : public TIntObj {
 public:
  TRepInt();
  ~TRepInt() override;

  // Clears a request (texts empty, flags off, numbers 0), then shaded rows on
  // at 15 percent.
  static void InitRepInput(TRepInput& request);

  // Makes the report of `request` at a destination: 1 printer, 2 preview, 3
  // printer set-up then preview (the report system), 4-8 the destinations
  // handler; any other code does nothing. The request is the current one
  // while the report is made. An error that escapes the report system is shown.
  void Produce(TRepInput& request, std::uint8_t destination);

  // The cells of one result line joined (kTabMode: tabs, a tab inside a cell
  // a blank; kCsvMode: the list separator, cells holding it quoted), in the
  // column order, with repeated values of columns 0 and 6-9 abbreviated in
  // tab mode when the request asks.
  std::string LineToText(const TIntLine& line, int mode);
  // The same cells one by one, before they are joined (a cell may hold the
  // separator itself, such as a rate comment holding a tab).
  std::vector<std::string> LineCells(const TIntLine& line, int mode);
  // The captions of the columns in order, joined as in LineToText.
  std::string HeadingText(int mode) const;
  // The raw text of one cell of a line (no blanking, no abbreviation); empty
  // for codes outside 0-9.
  std::string CellText(const TIntLine& line, int code) const;
  // The plain-text form of the result lines: LineToText in tab mode with the
  // leading tabs removed, one entry per line of text, the heading first on
  // request. Replaces the list's lines.
  void TextToStrings(StringList& list, bool withHeading);
  // The narrative of a text-style report, paragraphs lettered "(a) ", "(b) ", ...
  std::string ReportNarrative();

  // Sets the column order for a request (bulk or result lines, then the
  // optional columns the request leaves out).
  void ArrangeColumns(const TRepInput& request);
  // Sum of the widths of the columns in order.
  double ColumnsWidth() const;

  // A rendering starts: remembered column values empty, row shading toggle on.
  void StartRendering();
  // Forgets the remembered column values only.
  void ClearRemembered();
  // The next table row: flips the shading toggle and gives the row's tabs.
  TRowTabs NextRow(const TIntLine& line);

  // Page set-up for the current request on a sheet.
  TPagePlan BeforePrint(const TPageGeometry& portrait, const TPageGeometry& landscape) const;
  // Draws the whole current request on a canvas whose first sheet has begun.
  void Render(TReportCanvas& canvas);
  // The page events and pieces of a rendering.
  void NewPage(TReportCanvas& canvas);
  void PrintFooter(TReportCanvas& canvas);
  // Footer of this sheet, next sheet, page head of the next.
  void BreakPage(TReportCanvas& canvas);
  void PrintResult(TReportCanvas& canvas);
  void PrintBulk(TReportCanvas& canvas);
  void SetColumnTabs(TReportCanvas& canvas, double start, int shadePercent, bool boxLines) const;
  void SetLineTabs(TReportCanvas& canvas, const TIntLine& line);
  void PrintTextBlock(TReportCanvas& canvas, std::string_view text, double left, double right);

  // The request being made (null outside Produce).
  TRepInput* Request() const { return request_; }
  // Makes `request` the current one without producing (for renderings driven directly).
  void SetRequest(TRepInput* request) { request_ = request; }

  void SetReportSystem(std::unique_ptr<TReportSystem> system);
  TReportSystem* ReportSystem() const { return system_.get(); }
  void SetDestinations(std::unique_ptr<TReportDestinations> destinations);
  TReportDestinations* Destinations() const { return destinations_.get(); }

  // The column codes of the report, in order (at most 14). Open to the
  // caller: the main window sets it to {1} before writing its instructions.
  std::vector<int> ColumnOrder;
  // The report font styles (not owned; set by the main window).
  TRp* Rp = nullptr;

 private:
  std::string JoinCells(const std::vector<std::string>& cells, int mode) const;
  std::string BulkLineText();
  TRowTabs RowTabs(const TIntLine& line) const;

  bool shadeToggle_ = true;
  std::array<std::string, kReportColumnCount> remembered_;
  TRepInput* request_ = nullptr;
  std::unique_ptr<TReportSystem> system_;
  std::unique_ptr<TReportDestinations> destinations_;
};

// The "Report Style" dialog's decisions without the window: a style button
// sets the copy's style and closes with OK; on OK the shading and percent of
// the dialog go into the copy, which replaces the request.
void ApplyReportStyleChoice(TRepInput& request, std::uint8_t style, bool shaded, int shadePercent);

}  // namespace zqt
