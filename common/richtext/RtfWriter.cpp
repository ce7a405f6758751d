#include "common/richtext/RtfWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnicode(std::string& out, char32_t unit) {
  // \u takes a signed 16-bit number.
  const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
  out += "\\u";
  out += std::to_string(value);
  out += '?';
}

void AppendText(std::string& out, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Char ch = Utf8At(text, pos);
    const std::string_view bytes = text.substr(pos, ch.size);
    pos += ch.size;
    const char32_t code = ch.code;
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\t') {
      out += "\\tab ";
    } else if (code == '\n') {
      out += "\\line ";
    } else if (code < 0x20 || code == 0x7F) {
      // Other control characters are not text.
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      const std::string single = Utf8ToCp1252(ch.valid ? bytes : std::string_view("\xEF\xBF\xBD"));
      if (single.size() == 1 && single != "?") {
        const auto byte = static_cast<unsigned char>(single[0]);
        out += "\\'";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
      } else if (code > 0xFFFF) {
        const char32_t v = code - 0x10000;
        AppendUnicode(out, 0xD800 + (v >> 10));
        AppendUnicode(out, 0xDC00 + (v & 0x3FF));
      } else {
        AppendUnicode(out, code);
      }
    }
  }
}

std::string ColorEntry(const RgbColor& c) {
  return "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
         std::to_string(c.blue) + ";";
}

}  // namespace

std::string RtfWriter::Write(const RichDocument& doc) const {
  std::vector<RgbColor> colors;
  for (const auto& paragraph : doc.paragraphs) {
    for (const auto& run : paragraph.runs) {
      if (run.format.color && std::find(colors.begin(), colors.end(), *run.format.color) == colors.end()) {
        colors.push_back(*run.format.color);
      }
    }
  }
  auto colorIndex = [&colors](const std::optional<RgbColor>& color) -> std::size_t {
    if (!color) return 0;  // entry 0 is the automatic colour
    return static_cast<std::size_t>(std::find(colors.begin(), colors.end(), *color) - colors.begin()) + 1;
  };

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ";
  AppendText(out, fontName_);
  out += ";}}\r\n{\\colortbl ;";
  for (const auto& color : colors) out += ColorEntry(color);
  out += "}\r\n\\uc1\\pard\\f0 ";

  CharFormat current;
  for (const auto& paragraph : doc.paragraphs) {
    for (const auto& run : paragraph.runs) {
      const CharFormat& next = run.format;
      std::string words;
      // No word sets the default size again; \plain returns to it (and to
      // every other default, which the words below then set anew).
      if (current.fontSize != 0 && next.fontSize == 0) {
        words += "\\plain";
        current = CharFormat{};
      }
      if (current.bold != next.bold) words += next.bold ? "\\b" : "\\b0";
      if (current.italic != next.italic) words += next.italic ? "\\i" : "\\i0";
      if (current.underline != next.underline) words += next.underline ? "\\ul" : "\\ulnone";
      if (current.fontSize != next.fontSize) words += "\\fs" + std::to_string(next.fontSize);
      if (current.color != next.color) words += "\\cf" + std::to_string(colorIndex(next.color));
      if (!words.empty()) out += words + " ";
      current = next;
      AppendText(out, run.text);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace zqt
