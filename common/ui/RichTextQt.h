// Rich text between our document model (common/richtext) and Qt's text
// documents, for the editors that show and edit it. Formats map one to one:
// bold, italic, underline, the point size (half points in the model) and the
// text colour; a run without a size or colour leaves the document's default.
// A line break inside a paragraph is Qt's line separator.
#pragma once

#include "common/richtext/RichDocument.h"

class QTextDocument;

namespace zqt {

// Replaces the content of `target` by the document.
void RichDocumentToQt(const RichDocument& doc, QTextDocument& target);
// The content of a Qt document. A document holding one empty paragraph (what
// an empty editor holds) gives an empty document; images and other objects
// are left out.
RichDocument RichDocumentFromQt(const QTextDocument& source);

}  // namespace zqt
