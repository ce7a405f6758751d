#include "calc/RepInt.h"

#include <algorithm>
#include <exception>

#include "calc/Narrative.h"
#include "common/dates/Dates.h"
#include "common/dates/IntlSettings.h"
#include "common/table/FieldGetters.h"
#include "common/table/MemTable.h"
#include "common/text/Messages.h"
#include "common/text/MyStringList.h"
#include "common/text/Numbers.h"
#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

constexpr std::uint16_t Cols(std::initializer_list<int> codes) {
  std::uint16_t bits = 0;
  for (int c : codes) bits = static_cast<std::uint16_t>(bits | (1u << c));
  return bits;
}

// Columns whose repeated values may become a repeat mark.
constexpr std::uint16_t kAbbreviated = Cols({0, 6, 7, 8, 9});

// The list separator of comma-separated texts; a locale without one would
// leave the cells run together, so the comma stands in.
std::string ListSeparator() {
  const std::string& sep = IntlSettings().ListSeparator;
  return sep.empty() ? std::string(",") : sep;
}

// A cell of a comma-separated line. A cell holding the separator is quoted;
// so is one holding a quote or a line break, which would otherwise break the
// row apart in a spreadsheet, and quotes inside a quoted cell are doubled.
std::string CsvCell(const std::string& cell, const std::string& sep) {
  if (cell.find(sep) == std::string::npos && cell.find_first_of("\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string_view TrimLeadingBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

void WrapParagraph(std::string_view para, double width,
                   const std::function<double(std::string_view)>& measure, std::vector<std::string>& out) {
  std::string_view rest = para;
  while (!rest.empty() && measure(rest) > width) {
    // The longest run of whole words that fits.
    std::size_t best = std::string_view::npos;
    for (std::size_t p = rest.find_first_of(" \t", 1); p != std::string_view::npos;
         p = rest.find_first_of(" \t", p + 1)) {
      if (measure(rest.substr(0, p)) <= width)
        best = p;
      else
        break;
    }
    std::size_t cut;
    if (best != std::string_view::npos && !TrimLeadingBlanks(rest.substr(0, best)).empty()) {
      cut = best;
    } else {
      // The first word alone is too wide: as many characters as fit, at least one.
      cut = Utf8At(rest, 0).size;
      while (cut < rest.size()) {
        const std::size_t next = cut + Utf8At(rest, cut).size;
        if (rest[cut] == ' ' || measure(rest.substr(0, next)) > width) break;
        cut = next;
      }
    }
    out.emplace_back(rest.substr(0, cut));
    rest = TrimLeadingBlanks(rest.substr(cut));
  }
  if (!rest.empty() || para.empty()) out.emplace_back(rest);
}

std::string TrimTabs(std::string_view s) {
  std::size_t a = s.find_first_not_of('\t');
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of('\t');
  return std::string(s.substr(a, b - a + 1));
}

std::string TrimTrailingBreaks(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

void MarginsFor(const TPageGeometry& g, TPagePlan& plan, TOrientation orientation) {
  plan.Orientation = orientation;
  plan.PageWidth = g.Width;
  plan.PageHeight = g.Height;
  plan.MarginTop = std::max(g.UnprintableTop, kMinTopBottomMargin);
  plan.MarginLeft = std::max(g.UnprintableLeft, kMinSideMargin);
  plan.MarginRight = std::max(g.UnprintableRight, kMinSideMargin);
  plan.MarginBottom = std::max(g.UnprintableBottom, kMinTopBottomMargin);
  plan.SectionLeft = plan.MarginLeft;
  plan.SectionRight = g.Width - plan.MarginRight;
  plan.SectionTop = plan.MarginTop;
  plan.SectionBottom = g.Height - plan.MarginBottom;
}

// Restores the engine's current request when a Produce ends, however it ends.
class RequestScope {
 public:
  RequestScope(TRepInt& engine, TRepInput* request) : engine_(engine) { engine_.SetRequest(request); }
  ~RequestScope() { engine_.SetRequest(nullptr); }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  TRepInt& engine_;
};

}  // namespace

std::uint16_t BlankColumns(std::uint16_t flags) {
  std::uint16_t blank = 0;
  if (flags & lfRate) blank |= Cols({2, 3, 4, 5, 7, 8, 9});
  if (flags & lfCompounded) blank |= Cols({2, 3, 4, 6});
  if (flags & (lfPayment | lfPaidOff)) blank |= Cols({2, 4, 6, 7});
  if (flags & lfTotal) blank |= Cols({0, 3, 6, 7, 8, 9});
  if (flags & (1u << 7)) blank |= Cols({0, 2, 3, 4, 5, 6, 7, 8, 9});
  if (flags & (lfNarrativeText | lfText)) blank |= Cols({2, 3, 4, 5, 6, 7, 8, 9});
  return blank;
}

TPagePlan PlanPage(std::uint8_t style, double columnsWidth, const TPageGeometry& portrait,
                   const TPageGeometry& landscape) {
  TPagePlan plan;
  MarginsFor(portrait, plan, TOrientation::Portrait);
  if (columnsWidth > plan.PageWidth - plan.MarginLeft - plan.MarginRight)
    MarginsFor(landscape, plan, TOrientation::Landscape);
  if (style == kTableStyle) {
    MarginsFor(landscape, plan, TOrientation::Landscape);
    plan.MarginLeft = (plan.PageWidth - columnsWidth) / 2;
    plan.MarginRight = plan.MarginLeft;
    plan.SectionLeft = plan.MarginLeft;
    plan.SectionRight = plan.MarginLeft + columnsWidth;
  } else {
    // The margins follow the sheet that is printed: a landscape sheet's
    // unprintable edges are not those of the portrait sheet.
    MarginsFor(portrait, plan, TOrientation::Portrait);
  }
  return plan;
}

std::vector<std::string> WrapTextLines(std::string_view text, double width,
                                       const std::function<double(std::string_view)>& measure) {
  std::vector<std::string> out;
  for (const std::string& para : TextLines(text)) WrapParagraph(para, width, measure, out);
  return out;
}

// ---- TRepInt ----

TRepInt::TRepInt() = default;
TRepInt::~TRepInt() = default;

void TRepInt::InitRepInput(TRepInput& request) {
  request = TRepInput{};
  request.Shaded = true;
  request.ShadePercent = 15;
}

void TRepInt::SetReportSystem(std::unique_ptr<TReportSystem> system) { system_ = std::move(system); }

void TRepInt::SetDestinations(std::unique_ptr<TReportDestinations> destinations) {
  destinations_ = std::move(destinations);
}

void TRepInt::Produce(TRepInput& request, std::uint8_t destination) {
  if (destination < rdPrinter || destination > rdWebPage) return;
  RequestScope scope(*this, &request);
  ArrangeColumns(request);
  try {
    if (destination <= rdPrintSetup) {
      if (!system_) {
        MsgError("Printing is not available.");
        return;
      }
      system_->Run(*this, destination);
    } else if (destinations_) {
      destinations_->Produce(*this, destination);
    }
  } catch (const std::exception& e) {
    MsgError(std::string("The report could not be made.\r\n") + e.what());
  }
}

void TRepInt::ArrangeColumns(const TRepInput& request) {
  if (request.Bulk)
    ColumnOrder.assign(kBulkColumnOrder.begin(), kBulkColumnOrder.end());
  else
    ColumnOrder.assign(kResultColumnOrder.begin(), kResultColumnOrder.end());
  auto drop = [this](int code) { std::erase(ColumnOrder, code); };
  if (!request.RateColumn) drop(rcRate);
  if (!request.PrincipalColumns) {
    drop(rcClBalPrincipal);
    drop(rcClBalInterest);
  }
}

double TRepInt::ColumnsWidth() const {
  double w = 0;
  for (int code : ColumnOrder)
    if (code >= 0 && code < kReportColumnCount) w += kReportColumns[static_cast<std::size_t>(code)].Width;
  return w;
}

std::string TRepInt::CellText(const TIntLine& line, int code) const {
  switch (code) {
    case rcDate:
      return DateStrCentury(IntToDate(line.Day));
    case rcDescription:
      return Pool.Text(line.Text);
    case rcDays:
      return IntToShortStr(line.Days);
    case rcOpBal:
      return FormatMoney(line.PrevBalance);
    case rcInterest:
      return FormatMoney(line.Amount);
    case rcClBal:
      return FormatMoney(line.Balance);
    case rcRate:
      return FloatToGroupedText(2, ParseFloat(Pool.Text(line.RateText)) * 100) + "%";
    case rcOpPrincipal:
      return FormatMoney(line.OpenPrincipal);
    case rcClBalPrincipal:
      return FormatMoney(line.Principal);
    case rcClBalInterest:
      return FormatMoney(line.Accrued);
    default:
      return {};
  }
}

std::string TRepInt::JoinCells(const std::vector<std::string>& cells, int mode) const {
  const bool csv = mode == kCsvMode;
  const std::string sep = csv ? ListSeparator() : std::string("\t");
  std::string out;
  bool first = true;
  for (const std::string& cell : cells) {
    if (!first) out += sep;
    first = false;
    if (csv) {
      out += CsvCell(cell, sep);
      continue;
    }
    // Whatever takes a tab row (the canvas, a spreadsheet the clipboard is
    // pasted into, a tab file) starts a new cell at every tab, so a tab inside
    // a cell (a rate comment is the user's own text) becomes the blank it
    // would be on one line of text instead of pushing every later cell one
    // column to the right. In a comma-separated cell it is just a character.
    for (char c : cell) out += c == '\t' ? ' ' : c;
  }
  return out;
}

std::string TRepInt::LineToText(const TIntLine& line, int mode) {
  return JoinCells(LineCells(line, mode), mode);
}

std::vector<std::string> TRepInt::LineCells(const TIntLine& line, int mode) {
  const std::uint16_t blank = BlankColumns(line.Flags);
  std::array<std::string, 10> cells;
  for (int c = 0; c < 10; ++c)
    if (!(blank & (1u << c))) cells[static_cast<std::size_t>(c)] = CellText(line, c);
  const bool abbreviate = mode == kTabMode && request_ && request_->Abbreviate;
  for (int c = 0; c < 10; ++c) {
    if (!(kAbbreviated & (1u << c)) || (blank & (1u << c))) continue;
    std::string& cell = cells[static_cast<std::size_t>(c)];
    std::string& last = remembered_[static_cast<std::size_t>(c)];
    // An empty cell (the date of a text line) is remembered like any other
    // value, so the value after it shows again; it never becomes a mark
    // itself, which would stand for a value that was never shown.
    if (cell != last)
      last = cell;
    else if (abbreviate && !cell.empty())
      cell = kRepeatMark;
  }
  std::vector<std::string> ordered;
  ordered.reserve(ColumnOrder.size());
  for (int code : ColumnOrder)
    ordered.push_back(code >= 0 && code < 10 ? cells[static_cast<std::size_t>(code)] : std::string());
  return ordered;
}

std::string TRepInt::HeadingText(int mode) const {
  const std::string sep = mode == kCsvMode ? ListSeparator() : std::string("\t");
  std::string out;
  for (std::size_t i = 0; i < ColumnOrder.size(); ++i) {
    const int code = ColumnOrder[i];
    if (i) out += sep;
    if (code >= 0 && code < kReportColumnCount) out += kReportColumns[static_cast<std::size_t>(code)].Caption;
  }
  return out;
}

void TRepInt::TextToStrings(StringList& list, bool withHeading) {
  ClearRemembered();
  list.Clear();
  if (withHeading) list.Add(HeadingText(kTabMode));
  for (const TIntLine* l = Lines.First(); l; l = l->Next) {
    std::string text = LineToText(*l, kTabMode);
    text.erase(0, std::min(text.find_first_not_of('\t'), text.size()));
    const std::vector<std::string> parts = TextLines(text);
    if (parts.empty()) list.Add("");
    for (const std::string& part : parts) list.Add(part);
  }
}

std::string TRepInt::ReportNarrative() {
  const std::uint8_t compound = Input ? Input->CompoundStyle : std::uint8_t{csNo};
  return NarrativeToStrings(nullptr, StandardNarrativeTemplates(compound));
}

void TRepInt::StartRendering() {
  ClearRemembered();
  shadeToggle_ = true;
}

void TRepInt::ClearRemembered() {
  for (std::string& s : remembered_) s.clear();
}

TRowTabs TRepInt::NextRow(const TIntLine& line) {
  shadeToggle_ = !shadeToggle_;
  return RowTabs(line);
}

TRowTabs TRepInt::RowTabs(const TIntLine& line) const {
  TRowTabs tabs;
  const bool total = (line.Flags & lfTotal) != 0;
  tabs.BoxLines = total;
  if (!total && request_ && request_->Shaded && shadeToggle_) tabs.ShadePercent = request_->ShadePercent;
  return tabs;
}

TPagePlan TRepInt::BeforePrint(const TPageGeometry& portrait, const TPageGeometry& landscape) const {
  const std::uint8_t style = request_ ? request_->Style : kTableStyle;
  return PlanPage(style, ColumnsWidth(), portrait, landscape);
}

void TRepInt::SetColumnTabs(TReportCanvas& canvas, double start, int shadePercent, bool boxLines) const {
  canvas.ClearTabs();
  double x = start;
  for (int code : ColumnOrder) {
    if (code < 0 || code >= kReportColumnCount) continue;
    const TReportColumn& col = kReportColumns[static_cast<std::size_t>(code)];
    canvas.SetTab(x, col.Width, col.Justify, shadePercent, boxLines);
    x += col.Width;
  }
}

void TRepInt::SetLineTabs(TReportCanvas& canvas, const TIntLine& line) {
  const TRowTabs tabs = RowTabs(line);
  SetColumnTabs(canvas, canvas.SectionLeft(), tabs.ShadePercent, tabs.BoxLines);
}

void TRepInt::Render(TReportCanvas& canvas) {
  if (!request_) return;
  StartRendering();
  const std::uint8_t style = request_->Style;
  double reserve = 0;
  if (style == kTableStyle || style == kTextStyle) {
    // The footer's line is kept free of body text.
    canvas.SaveFont();
    canvas.ApplyStyle("Footer");
    reserve = canvas.LineHeight();
    canvas.RestoreFont();
  }
  canvas.SetFooterReserve(reserve);
  NewPage(canvas);
  if (request_->Bulk)
    PrintBulk(canvas);
  else
    PrintResult(canvas);
  PrintFooter(canvas);
}

void TRepInt::NewPage(TReportCanvas& canvas) {
  if (!request_) return;
  const TRepInput& rq = *request_;
  canvas.SetPen(0.01);
  if (rq.PrintTitle) {
    canvas.ClearTabs();
    canvas.ApplyStyle("Report Title");
    canvas.PrintLine(rq.Title, canvas.SectionLeft(), canvas.SectionRight(), TJustify::Center);
  }
  if (rq.Style == kTableStyle) {
    canvas.ApplyStyle("Column Heading");
    canvas.PrintLine("", canvas.SectionLeft(), canvas.SectionRight(), TJustify::Left);
    canvas.SetYPos(canvas.YPos() + 1);
    SetColumnTabs(canvas, canvas.SectionLeft(), rq.ShadePercent, true);
    canvas.PrintTabbedLine("\t" + HeadingText(kTabMode));
    canvas.SetYPos(canvas.YPos() + 1);
    SetColumnTabs(canvas, canvas.SectionLeft(), 0, false);
    canvas.ApplyStyle("Grid Text");
  } else if (rq.Style == kTextStyle) {
    canvas.ApplyStyle("Body Text");
    canvas.PrintLine("", canvas.SectionLeft(), canvas.SectionRight(), TJustify::Left);
    canvas.SetYPos(canvas.YPos() + 1.5);
    canvas.SaveFont();
    canvas.ApplyStyle("Footer");
    canvas.DrawRule(canvas.SectionLeft(), canvas.SectionRight(), canvas.YPos() - canvas.LineHeight());
    canvas.RestoreFont();
    canvas.SetYPos(canvas.YPos() + canvas.FontHeight() / 2);
  }
}

void TRepInt::PrintFooter(TReportCanvas& canvas) {
  if (!request_ || (request_->Style != kTableStyle && request_->Style != kTextStyle)) return;
  canvas.SaveFont();
  canvas.ApplyStyle("Footer");
  canvas.SetPen(0.02);
  canvas.DrawRule(canvas.SectionLeft(), canvas.SectionRight(), canvas.SectionBottom() - canvas.LineHeight());
  canvas.PrintFooterText(request_->ProducedBy, TJustify::Left);
  canvas.PrintFooterText("Page " + IntToShortStr(canvas.PageNumber()), TJustify::Right);
  canvas.RestoreFont();
}

void TRepInt::BreakPage(TReportCanvas& canvas) {
  PrintFooter(canvas);
  canvas.NextSheet();
  NewPage(canvas);
}

void TRepInt::PrintResult(TReportCanvas& canvas) {
  if (!request_) return;
  if (request_->Style == kTableStyle) {
    shadeToggle_ = true;
    for (const TIntLine* l = Lines.First(); l; l = l->Next) {
      NextRow(*l);
      if (canvas.LinesLeft() < 2) BreakPage(canvas);
      SetLineTabs(canvas, *l);
      const bool textLine = (l->Flags & (lfNarrativeText | lfText)) != 0;
      canvas.SaveFont();
      if (textLine) canvas.ApplyStyle("Body Text");
      if (l->Flags & lfText) {
        PrintTextBlock(canvas, TrimTabs(LineToText(*l, kTabMode)), canvas.SectionLeft(),
                       canvas.SectionRight());
      } else {
        canvas.PrintTabbedLine("\t" + LineToText(*l, kTabMode));
      }
      canvas.RestoreFont();
    }
  } else if (request_->Style == kTextStyle) {
    PrintTextBlock(canvas, TrimTrailingBreaks(ReportNarrative()), canvas.SectionLeft(),
                   canvas.SectionRight());
  }
}

std::string TRepInt::BulkLineText() {
  const MemTable* ds = request_ ? request_->DataSet : nullptr;
  std::vector<std::string> cells;
  for (int code : ColumnOrder) {
    switch (code) {
      case rcFirstDay:
        cells.push_back(DateStrCentury(GetFieldDate(ds, "FirstDay")));
        break;
      case rcLastDay:
        cells.push_back(DateStrCentury(GetFieldDate(ds, "LastDay")));
        break;
      case rcPrincipal:
        cells.push_back(FormatMoney(GetFieldFloat(ds, "Principal")));
        break;
      case rcResult:
        cells.push_back(GetFieldStr(ds, "Interest"));
        break;
      default:
        cells.emplace_back();
        break;
    }
  }
  return JoinCells(cells, kTabMode);
}

void TRepInt::PrintBulk(TReportCanvas& canvas) {
  if (!request_ || !request_->DataSet) return;
  if (request_->Style != kTableStyle && request_->Style != kTextStyle) return;
  MemTable& ds = *request_->DataSet;
  if (!ds.Active()) return;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    if (canvas.LinesLeft() < 2) BreakPage(canvas);
    SetColumnTabs(canvas, canvas.SectionLeft(), 0, false);
    canvas.PrintTabbedLine("\t" + BulkLineText());
  }
}

void TRepInt::PrintTextBlock(TReportCanvas& canvas, std::string_view text, double left, double right) {
  const std::vector<std::string> lines =
      WrapTextLines(text, right - left, [&canvas](std::string_view s) { return canvas.TextWidth(s); });
  std::size_t i = 0;
  bool freshPage = false;
  while (i < lines.size()) {
    int fit = canvas.LinesLeft();
    // A line taller than a whole page still goes out, one a page, so the
    // block always comes to an end.
    if (fit < 1 && freshPage) fit = 1;
    for (int k = 0; k < fit && i < lines.size(); ++k)
      canvas.PrintLine(lines[i++], left, right, TJustify::Left);
    if (i >= lines.size()) break;
    // The page head leaves the font of the table rows; the block goes on in
    // the font it was wrapped in.
    canvas.SaveFont();
    BreakPage(canvas);
    canvas.RestoreFont();
    freshPage = true;
  }
}

void ApplyReportStyleChoice(TRepInput& request, std::uint8_t style, bool shaded, int shadePercent) {
  request.Style = style;
  request.Shaded = shaded;
  request.ShadePercent = static_cast<std::uint8_t>(std::clamp(shadePercent, 0, 100));
}

}  // namespace zqt
