#include "calc/destinations/HtmlPage.h"

#include <string>
#include <vector>

#include "calc/IntObj.h"
#include "calc/Narrative.h"
#include "calc/RepInt.h"
#include "common/files/Paths.h"
#include "common/text/Html.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace zqt {

namespace {

constexpr const char* kCrLf = "\r\n";

// The cell alignment of a column: the date and description on the left, days
// and rate centred, amounts on the right.
const char* AlignOf(int code) {
  switch (code) {
    case rcDate:
    case rcDescription:
      return "align=\"left\"";
    case rcDays:
    case rcRate:
      return "align=\"center\"";
    default:
      return "align=\"right\"";
  }
}

// Lower case of the ASCII letters only, so positions in the text stay those
// of the original (the markers are ASCII).
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string TableBody(TRepInt& engine) {
  const bool shaded = engine.Request() && engine.Request()->Shaded;
  engine.ClearRemembered();
  std::string body;
  bool even = false;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    // The cells themselves, not the tab-joined line: a rate comment may hold a tab.
    const std::vector<std::string> cells = engine.LineCells(*l, kTabMode);
    std::string row = even && shaded ? "<tr class=row2>" : "<tr class=row1>";
    row += kCrLf;
    for (std::size_t i = 0; i < engine.ColumnOrder.size(); ++i) {
      row += kCrLf;
      row += "<td ";
      row += AlignOf(engine.ColumnOrder[i]);
      row += ">";
      if (i < cells.size()) row += EscapeHtml(cells[i]);
      row += "</td>";
    }
    row += "</tr>";
    body += kCrLf;
    body += row;
    even = !even;
  }
  return body;
}

std::string TextBody(TRepInt& engine) {
  const std::uint8_t compound = engine.Input ? engine.Input->CompoundStyle : std::uint8_t{csNo};
  return EscapeHtml(engine.BuildNarrative(StandardNarrativeTemplates(compound), true, false));
}

}  // namespace

std::string ReportTemplateFile(const std::string& name) { return ProgramFolder() + "/rsc/eng/" + name; }

std::string WebPageFileOf(const TRepInput& request) {
  if (!request.WebPage.empty()) return request.WebPage;
  return GetProductDataFolder() + "/" + kWebPageName;
}

std::string PageTemplateOf(const TRepInput& request) {
  switch (request.Style) {
    case kTableStyle:
      return request.TableTemplate;
    case kTextStyle:
      return request.MemoTemplate;
    default:
      return {};
  }
}

std::string HtmlBody(TRepInt& engine) {
  const TRepInput* rq = engine.Request();
  if (!rq) return {};
  std::string body;
  if (rq->Style == kTableStyle)
    body = TableBody(engine);
  else if (rq->Style == kTextStyle)
    body = TextBody(engine);
  ReplaceAll(body, "÷", "&divide;");
  ReplaceAll(body, "±", "&plusmn;");
  return body;
}

std::string HtmlHeadingRow(const TRepInt& engine) {
  std::string row = "<tr class=heading>";
  for (int code : engine.ColumnOrder) {
    if (code < 0 || code >= kReportColumnCount) continue;
    row += kCrLf;
    row += "<th ";
    row += AlignOf(code);
    row += ">";
    row += EscapeHtml(kReportColumns[static_cast<std::size_t>(code)].Caption);
    row += "</th>";
  }
  row += "</tr>";
  return row;
}

std::string HtmlPageText(TRepInt& engine) {
  const TRepInput* rq = engine.Request();
  if (!rq) return {};
  const std::string body = HtmlBody(engine);
  const std::string templateFile = PageTemplateOf(*rq);
  std::string text;
  if (templateFile.empty() || !ReadFileBytes(templateFile, text)) return body;
  text = FillTemplate(std::move(text), kTitleMarker, EscapeHtml(rq->Title));
  text = FillTemplate(std::move(text), kHeadingMarker, HtmlHeadingRow(engine));
  // The body last, so no text of the report is searched for a marker.
  return FillTemplate(std::move(text), kBodyMarker, body);
}

std::string FillTemplate(std::string templateText, std::string_view marker, const std::string& body) {
  // The marker is found without regard to case; the body is put in as it is.
  std::string out;
  const std::string lowerText = AsciiLower(templateText);
  const std::string lowerMarker = AsciiLower(marker);
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = lowerMarker.empty() ? std::string::npos : lowerText.find(lowerMarker, from);
    if (at == std::string::npos) break;
    out.append(templateText, from, at - from);
    out += body;
    from = at + lowerMarker.size();
  }
  out.append(templateText, from, std::string::npos);
  return out;
}

std::string FillTemplateFile(const std::string& templateFile, std::string_view marker,
                             const std::string& body) {
  std::string text;
  if (templateFile.empty() || !ReadFileBytes(templateFile, text)) return body;
  return FillTemplate(std::move(text), marker, body);
}

bool WriteHtmlPage(const std::string& page, const std::string& outputFile, std::string& error) {
  error.clear();
  if (outputFile.empty()) {
    error = "No file was named for the page.";
    return false;
  }
  ForceFileFolder(outputFile);
  AtomicError failure;
  if (!WriteFileAtomic(outputFile, page, &failure)) {
    error = failure.message.empty() ? "Cannot write \"" + outputFile + "\"" : failure.message;
    return false;
  }
  return true;
}

}  // namespace zqt
