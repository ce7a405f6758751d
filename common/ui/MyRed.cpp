#include "common/ui/MyRed.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string_view>

#include "common/richtext/RtfReader.h"
#include "common/richtext/RtfWriter.h"
#include "common/ui/RichTextQt.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {

TMyRed::TMyRed(QWidget* parent) : QTextEdit(parent) {
  connect(document(), &QTextDocument::contentsChange, this, &TMyRed::OnContentsChange);
  // A new document (setDocument) must be watched too.
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (cutting_ || maxLength_ <= 0) return;
    const int excess = TextLength() - maxLength_;
    if (excess > 0) {
      // Keep the start of what came in and drop the rest of it; without a
      // known insertion the end of the text goes.
      int end = TextLength();
      if (pendingEnd_ > 0) end = std::min(pendingEnd_, end);
      const int from = std::max(pendingStart_ >= 0 ? pendingStart_ : 0, end - excess);
      CutToMaxLength(from, end);
      if (TextLength() > maxLength_) CutToMaxLength(maxLength_, TextLength());
    }
    pendingStart_ = -1;
    pendingEnd_ = -1;
  });
}

int TMyRed::TextLength() const {
  // The document always ends with one paragraph mark that is not text.
  return std::max(0, document()->characterCount() - 1);
}

QString TMyRed::LoadRtf(const QByteArray& bytes) {
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (!LooksLikeRtf(view)) {
    SetDocument(RichDocumentFromPlainText(IsValidUtf8(view) ? std::string(view) : Cp1252ToUtf8(view)));
    return {};
  }
  RtfReader reader;
  SetDocument(reader.Read(view));
  return QString::fromStdString(reader.ErrorString());
}

QByteArray TMyRed::SaveRtf() const {
  const std::string rtf = RtfWriter().Write(Document());
  return QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size()));
}

RichDocument TMyRed::Document() const { return RichDocumentFromQt(*document()); }

void TMyRed::SetDocument(const RichDocument& doc) { RichDocumentToQt(doc, *document()); }

void TMyRed::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  if (maxLength_ > 0 && TextLength() > maxLength_) CutToMaxLength(maxLength_, TextLength());
}

void TMyRed::OnContentsChange(int position, int /*removed*/, int added) {
  // The document is still being changed here: only note where text came in.
  if (cutting_ || added <= 0) return;
  pendingStart_ = position;
  pendingEnd_ = position + added;
}

void TMyRed::CutToMaxLength(int from, int to) {
  if (to <= from) return;
  cutting_ = true;
  QTextCursor c(document());
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  cutting_ = false;
}

}  // namespace zqt
