// The rich text of our files (tips, wizard pages, the agreement, notes typed
// into the rich editor): paragraphs, each a list of runs of text that share
// one character format (bold, italic, underline, font size and colour). A run's
// text is UTF-8; a tab is '\t' and a line break inside a paragraph is '\n', so
// the model needs no separate kinds of element for them. RtfReader and
// RtfWriter move it to and from RTF; the rich editor moves it to and from Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // In half points, as RTF counts them (24 is 12 pt); 0 is the document's default size.
  int fontSize = 0;
  // No colour: the text takes the default (automatic) colour.
  std::optional<RgbColor> color;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct TextRun {
  std::string text;
  CharFormat format;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Paragraph {
  std::vector<TextRun> runs;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

class RichDocument {
 public:
  std::vector<Paragraph> paragraphs;

  bool Empty() const { return paragraphs.empty(); }

  // Appends text in a format to the last paragraph (making one when there is
  // none), joining it to the last run when that has the same format. Empty
  // text adds nothing.
  void AppendText(std::string_view text, const CharFormat& format);
  // Starts a new, empty paragraph.
  void NewParagraph() { paragraphs.emplace_back(); }

  // The text without formats: paragraphs and line breaks as "\r\n", tabs kept.
  std::string PlainText() const;

  friend bool operator==(const RichDocument&, const RichDocument&) = default;
};

// A document of plain text in the default format: each line ("\r\n", "\n" or
// a lone "\r" ends one) a paragraph; a final line break adds no paragraph.
RichDocument RichDocumentFromPlainText(std::string_view text);

}  // namespace zqt
