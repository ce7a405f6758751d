#include "common/text/Html.h"

namespace zqt {

bool HtmlOutput = false;

namespace {

std::string WithAttributes(const char* tag, const std::string& attributes) {
  std::string open = "<";
  open += tag;
  if (!attributes.empty()) {
    open += ' ';
    open += attributes;
  }
  open += '>';
  return open;
}

std::string Wrap(const char* tag, const std::string& attributes, const std::string& text, bool html) {
  if (!html || text.empty()) return text;
  return WithAttributes(tag, attributes) + text + "</" + tag + ">";
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

std::string LineBreak(bool html) { return html ? "<br>" : CrLf; }

std::string HtmlTableIf(const std::string& attributes, const std::string& body, bool html) {
  if (!html || body.empty()) return body;
  return WithAttributes("table", attributes) + "<tbody>" + body + "</tbody></table>";
}

std::string HtmlTdIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("td", attributes, text, html);
}

std::string HtmlTdRightIf(const std::string& text, bool html) {
  return Wrap("td", "align=right", text, html);
}

std::string HtmlTrIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("tr", attributes, text, html);
}

std::string HtmlThIf(const std::string& attributes, const std::string& text, bool html) {
  return Wrap("th", attributes, text, html);
}

std::string HtmlTable(const std::string& attributes, const std::string& body) {
  return HtmlTableIf(attributes, body, HtmlOutput);
}
std::string HtmlTd(const std::string& attributes, const std::string& text) {
  return HtmlTdIf(attributes, text, HtmlOutput);
}
std::string HtmlTr(const std::string& attributes, const std::string& text) {
  return HtmlTrIf(attributes, text, HtmlOutput);
}
std::string HtmlTh(const std::string& attributes, const std::string& text) {
  return HtmlThIf(attributes, text, HtmlOutput);
}

void ResetHtmlOutput() { HtmlOutput = false; }

}  // namespace zqt
