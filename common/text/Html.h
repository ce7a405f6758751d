// HTML snippets of calculator output: the table, row, header and cell tags that
// the extra calculators wrap around their figures when they write HTML, and the
// line break of every produced text. Each snippet returns the text unchanged
// when HTML output is off or the text is empty, so one routine writes both the
// HTML and the plain form of a result; attributes, when there are any, follow
// the tag name after one blank.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

// Program-wide switch of the snippets without a flag; false at start. A caller
// that sets it for one output puts the old value back afterwards.
extern bool HtmlOutput;

// The plain line break of every produced text.
inline constexpr const char* CrLf = "\r\n";

// The text with "&", "<", ">", '"' and "'" written as entities, so any text
// (a cell, a narrative, a rate file's comment) can stand in a page.
std::string EscapeHtml(std::string_view text);

// "<br>" with the flag, else CR LF.
std::string LineBreak(bool html);

std::string HtmlTableIf(const std::string& attributes, const std::string& body, bool html);
std::string HtmlTdIf(const std::string& attributes, const std::string& text, bool html);
std::string HtmlTdRightIf(const std::string& text, bool html);
std::string HtmlTrIf(const std::string& attributes, const std::string& text, bool html);
std::string HtmlThIf(const std::string& attributes, const std::string& text, bool html);

// The same with HtmlOutput as the flag.
std::string HtmlTable(const std::string& attributes, const std::string& body);
std::string HtmlTd(const std::string& attributes, const std::string& text);
std::string HtmlTr(const std::string& attributes, const std::string& text);
std::string HtmlTh(const std::string& attributes, const std::string& text);

// Switches HtmlOutput off again; the test environment calls it before every test.
void ResetHtmlOutput();

}  // namespace zqt
