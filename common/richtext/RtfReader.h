// Reads the subset of RTF that our rich text uses into a RichDocument: text,
// paragraphs (\par), line breaks (\line), tabs (\tab), bold, italic,
// underline, font size and colour (\b \i \ul \ulnone \fs \cf with the colour
// table), Windows-1252 escapes (\'hh), Unicode characters (\uN, skipping the
// \ucN fallback characters that follow) and the usual symbol words (quotes,
// dashes, bullets). Everything else is passed over: unknown control words,
// and whole groups that hold no text of the body (the font table, the style
// sheet, document information, pictures, headers, any {\*\...} group), and
// hidden text (\v). Bytes (\'hh and raw ones) are read as Windows-1252,
// whatever code page the header names. Text that is not RTF is refused. The input's size and the depth of its
// groups are limited, so a hostile file costs neither the stack nor much
// memory. The reader never throws: like the program's other readers it keeps
// an error text that is empty when all went well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/richtext/RichDocument.h"

namespace zqt {

class RtfReader {
 public:
  static constexpr std::size_t kDefaultMaxSize = 16u * 1024u * 1024u;
  static constexpr int kDefaultMaxDepth = 100;

  // Reads RTF bytes. A document that is too big, too deeply nested or not RTF
  // at all gives an empty document and an error; one that ends inside a group
  // gives what was read and an error.
  RichDocument Read(std::string_view rtf);

  bool HasError() const { return !error_.empty(); }
  const std::string& ErrorString() const { return error_; }

  void SetMaxSize(std::size_t bytes) { maxSize_ = bytes; }
  void SetMaxDepth(int depth) { maxDepth_ = depth; }

 private:
  std::string error_;
  std::size_t maxSize_ = kDefaultMaxSize;
  int maxDepth_ = kDefaultMaxDepth;
};

// True when the bytes start (after blanks) with "{\rtf", as every RTF file does.
bool LooksLikeRtf(std::string_view bytes);

}  // namespace zqt
