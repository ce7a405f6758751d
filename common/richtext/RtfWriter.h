// Writes a RichDocument as RTF that RtfReader and the common word processors
// read: a header with one font and a colour table of the colours the text
// uses, then the paragraphs, each ended by \par. Formats are written as they
// change from run to run; a return to the default size or colour goes through
// \plain, so that a document read back has the same runs. Text beyond ASCII is
// written as \'hh when Windows-1252 holds the character, otherwise as \uN
// with '?' for readers that do not know \u.
#pragma once

#include <string>

#include "common/richtext/RichDocument.h"

namespace zqt {

class RtfWriter {
 public:
  // The font of the whole document. Its size is left to the reader's
  // default, so that runs of the default size stay so when read back.
  void SetFontName(std::string name) { fontName_ = std::move(name); }

  std::string Write(const RichDocument& doc) const;

 private:
  std::string fontName_ = "Arial";
};

}  // namespace zqt
