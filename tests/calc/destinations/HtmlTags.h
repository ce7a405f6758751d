// A small tag scan of the pages the destinations write: the table rows with
// their start tags and cell texts (entities decoded), enough to compare a
// page's table with the report's lines without a browser.
#pragma once

#include <string>
#include <vector>

namespace zqt::test {

// The text with the entities the pages use decoded.
inline std::string DecodeEntities(const std::string& text) {
  static const std::vector<std::pair<std::string, std::string>> kEntities = {
      {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""}, {"&#39;", "'"},
      {"&divide;", "÷"}, {"&plusmn;", "±"}, {"&amp;", "&"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool done = false;
    if (text[i] == '&') {
      for (const auto& [entity, character] : kEntities) {
        if (text.compare(i, entity.size(), entity) == 0) {
          out += character;
          i += entity.size();
          done = true;
          break;
        }
      }
    }
    if (!done) out += text[i++];
  }
  return out;
}

struct HtmlCell {
  std::string tag;   // the start tag, e.g. <td align="right">
  std::string text;  // decoded
};

struct HtmlRow {
  std::string tag;  // the start tag, e.g. <tr class=row1>
  std::vector<HtmlCell> cells;
};

// Every <tr> of the text with its <td> and <th> cells; a cell's text runs to
// its end tag and holds no markup of its own (a '<' inside one fails the scan).
inline std::vector<HtmlRow> ScanTableRows(const std::string& html) {
  std::vector<HtmlRow> rows;
  std::size_t at = 0;
  for (;;) {
    at = html.find("<tr", at);
    if (at == std::string::npos) break;
    const std::size_t tagEnd = html.find('>', at);
    const std::size_t rowEnd = html.find("</tr>", at);
    if (tagEnd == std::string::npos || rowEnd == std::string::npos) break;
    HtmlRow row;
    row.tag = html.substr(at, tagEnd + 1 - at);
    std::size_t c = tagEnd + 1;
    for (;;) {
      const std::size_t td = html.find("<t", c);
      if (td == std::string::npos || td > rowEnd) break;
      const std::size_t cellTagEnd = html.find('>', td);
      const std::string name = html.substr(td + 1, 2);
      const std::size_t close = html.find("</" + name + ">", cellTagEnd);
      HtmlCell cell;
      cell.tag = html.substr(td, cellTagEnd + 1 - td);
      cell.text = html.substr(cellTagEnd + 1, close - cellTagEnd - 1);
      if (cell.text.find('<') != std::string::npos) cell.text = "<markup in a cell>";
      cell.text = DecodeEntities(cell.text);
      row.cells.push_back(cell);
      c = close + name.size() + 3;
    }
    rows.push_back(row);
    at = rowEnd + 5;
  }
  return rows;
}

}  // namespace zqt::test
