#include "common/richtext/RichDocument.h"

namespace zqt {

void RichDocument::AppendText(std::string_view text, const CharFormat& format) {
  if (text.empty()) return;
  if (paragraphs.empty()) paragraphs.emplace_back();
  auto& runs = paragraphs.back().runs;
  if (!runs.empty() && runs.back().format == format) {
    runs.back().text += text;
  } else {
    runs.push_back(TextRun{std::string(text), format});
  }
}

std::string RichDocument::PlainText() const {
  std::string out;
  bool first = true;
  for (const auto& paragraph : paragraphs) {
    if (!first) out += "\r\n";
    first = false;
    for (const auto& run : paragraph.runs) {
      for (const char c : run.text) {
        if (c == '\n') {
          out += "\r\n";
        } else {
          out += c;
        }
      }
    }
  }
  return out;
}

RichDocument RichDocumentFromPlainText(std::string_view text) {
  RichDocument doc;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    doc.NewParagraph();
    doc.AppendText(text.substr(start, end - start), CharFormat{});
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return doc;
}

}  // namespace zqt
