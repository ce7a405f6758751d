// The report as an HTML page, for the web-page and e-mail destinations. The
// body is the table style's rows (one "<tr>" per result line, alternately of
// class row1 and row2 when shading is on, cells aligned by column; the
// template gives the table element and the heading) or the text style's
// narrative as plain paragraphs. Every text from the report is escaped before
// "÷" and "±" become their entities, so no rate comment or description can add
// markup. The page is a template of our own with its marker replaced by the
// body; without the template it is the body alone.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

class TRepInt;
struct TRepInput;

// The markers the templates hold (found without regard to case).
inline constexpr const char* kBodyMarker = "<!---%BodyAsHtml%--->";
inline constexpr const char* kMailBodyMarker = "<!---%HtmlBody%--->";
// Markers of our own templates: the report title and the table's heading row
// (a template can't know which columns a report has).
inline constexpr const char* kTitleMarker = "<!---%Title%--->";
inline constexpr const char* kHeadingMarker = "<!---%HeadingAsHtml%--->";

// Names of the templates in the program's resource folder.
inline constexpr const char* kTableTemplateName = "TableTemplate.html";
inline constexpr const char* kMemoTemplateName = "MemoTemplate.html";
inline constexpr const char* kEmailTemplateName = "EmailTemplate.html";
// The web page's name in the program's data folder when the request gives none.
inline constexpr const char* kWebPageName = "webpage.html";

// A template's full name: the resource folder beside the program ("rsc/eng").
std::string ReportTemplateFile(const std::string& name);
// The web page the request names, else webpage.html in the program's data folder.
std::string WebPageFileOf(const TRepInput& request);
// The page template of the request's style: TableTemplate for the table
// style, MemoTemplate for the text style, none for any other.
std::string PageTemplateOf(const TRepInput& request);

// The HTML body of the engine's current request (empty without one, or for a
// style other than table and text).
std::string HtmlBody(TRepInt& engine);

// The heading row of the table style: "<tr class=heading>" and a "<th>" per
// column of the report, aligned as its cells.
std::string HtmlHeadingRow(const TRepInt& engine);

// The page of the engine's current request: the template of its style with
// the title, the heading row and the body put in, or the body alone when the
// template is not named or cannot be read.
std::string HtmlPageText(TRepInt& engine);

// The text with every marker (without regard to case) replaced by the body.
std::string FillTemplate(std::string templateText, std::string_view marker, const std::string& body);

// The text of a template file with its marker replaced by `body`; `body`
// alone when no template is named or it cannot be read.
std::string FillTemplateFile(const std::string& templateFile, std::string_view marker,
                             const std::string& body);

// Saves a page, making its folder when needed and replacing an older page of
// that name only once the new one is complete. True when this page was saved;
// false with the reason in `error` otherwise, also when an old page is left.
bool WriteHtmlPage(const std::string& page, const std::string& outputFile, std::string& error);

}  // namespace zqt
