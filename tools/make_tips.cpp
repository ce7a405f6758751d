// Builds the tips file of the tips dialog from its source text: each tip a
// title and paragraphs of plain text, written as a memory-table stream of the
// tips table with each tip's text as rich text.
//
//   make_tips <tips.txt> <k8ttips.dat>
//
// In the source, a line "== Title" starts a tip ("== [skip] Title" one that
// the dialog passes over), the lines that follow are its text, a blank line
// starts a new paragraph, and lines starting with '#' are comments. A title
// is stored as Windows-1252 in a field of 80 characters: a title holding a
// character outside Windows-1252, or a longer one, is refused with its line
// rather than stored changed. The text itself is rich text, which holds any
// character.
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/support/TipsTable.h"
#include "common/richtext/RichDocument.h"
#include "common/richtext/RtfWriter.h"
#include "common/table/MemTableStream.h"
#include "platform/Cp1252.h"

namespace {

// The characters the tips table keeps of a title.
constexpr std::size_t kTitleMax = 80;

struct SourceTip {
  std::string title;
  bool skip = false;
  std::vector<std::string> paragraphs;
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The tips of the source; `error` names the first line it cannot use.
std::vector<SourceTip> ReadSource(std::istream& in, std::string& error) {
  std::vector<SourceTip> tips;
  bool paragraphOpen = false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind('#', 0) == 0) continue;
    if (line.rfind("==", 0) == 0) {
      SourceTip tip;
      std::string title = Trimmed(line.substr(2));
      if (title.rfind("[skip]", 0) == 0) {
        tip.skip = true;
        title = Trimmed(title.substr(6));
      }
      if (title.empty()) {
        error = "line " + std::to_string(number) + ": a tip without a title";
        return {};
      }
      if (!zqt::FitsCp1252(title)) {
        error = "line " + std::to_string(number) +
                ": a title holding a character that the tips table cannot hold (Windows-1252 only)";
        return {};
      }
      if (zqt::Utf8ToCp1252(title).size() > kTitleMax) {
        error = "line " + std::to_string(number) + ": a title longer than " + std::to_string(kTitleMax) +
                " characters";
        return {};
      }
      tip.title = title;
      tips.push_back(tip);
      paragraphOpen = false;
      continue;
    }
    const std::string text = Trimmed(line);
    if (text.empty()) {
      paragraphOpen = false;
      continue;
    }
    if (tips.empty()) {
      error = "line " + std::to_string(number) + ": text before the first tip's title";
      return {};
    }
    auto& paragraphs = tips.back().paragraphs;
    if (paragraphOpen) {
      paragraphs.back() += ' ' + text;
    } else {
      paragraphs.push_back(text);
      paragraphOpen = true;
    }
  }
  if (tips.empty() && error.empty()) error = "the source holds no tips";
  return tips;
}

std::string TipRtf(const SourceTip& tip) {
  zqt::RichDocument doc;
  for (const std::string& paragraph : tip.paragraphs) {
    doc.NewParagraph();
    doc.AppendText(paragraph, zqt::CharFormat{});
  }
  return zqt::RtfWriter().Write(doc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_tips <tips.txt> <k8ttips.dat>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_tips: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string error;
  const std::vector<SourceTip> tips = ReadSource(in, error);
  if (!error.empty()) {
    std::cerr << "make_tips: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  try {
    zqt::MemTable table("taTips");
    zqt::DefineTipsFields(table);
    table.Open();
    for (const SourceTip& tip : tips) zqt::AppendTip(table, tip.title, TipRtf(tip), tip.skip);
    zqt::SaveMemTableToFile(table, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "make_tips: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
