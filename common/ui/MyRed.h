// The program's rich-text editor. It is a plain rich-text edit under a class
// of its own, so that the form defaults, the shared styling and the value
// binding can tell it from other editors; beside the edit it keeps the few
// settings those treat it by: a maximum length in characters (0 for none),
// the paper size code and job name it prints with. Its text is rich text,
// loaded from and saved as the RTF of our files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>

#include "common/richtext/RichDocument.h"

namespace zqt {

// Paper size codes of the print settings.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA4 = 9;

class TMyRed : public QTextEdit {
  Q_OBJECT
  Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
  Q_PROPERTY(int PrintPageSize READ PrintPageSize WRITE setPrintPageSize)
  Q_PROPERTY(QString PrintJobName READ PrintJobName WRITE setPrintJobName)

 public:
  explicit TMyRed(QWidget* parent = nullptr);

  // The most characters the text may hold; 0 (or less) for no limit. Typing
  // or pasting beyond it keeps only what fits; a shorter limit cuts the text.
  int MaxLength() const { return maxLength_; }
  void setMaxLength(int length);

  int PrintPageSize() const { return printPageSize_; }
  void setPrintPageSize(int paperSize) { printPageSize_ = paperSize; }
  QString PrintJobName() const { return printJobName_; }
  void setPrintJobName(const QString& name) { printJobName_ = name; }

  // The number of characters of the text (paragraph breaks count one each).
  int TextLength() const;

  // Shows RTF bytes as formatted text and returns the reader's error text
  // (empty when all went well; the text read so far is shown even then).
  // Bytes that are not RTF are shown as plain text (UTF-8, or Windows-1252
  // when they are not UTF-8). The maximum length applies as to typing.
  QString LoadRtf(const QByteArray& bytes);
  // The text as RTF.
  QByteArray SaveRtf() const;
  RichDocument Document() const;
  void SetDocument(const RichDocument& doc);

 private:
  void OnContentsChange(int position, int removed, int added);
  void CutToMaxLength(int from, int to);

  int maxLength_ = 0;
  int printPageSize_ = kPaperA4;
  QString printJobName_;
  bool cutting_ = false;
  int pendingStart_ = -1;
  int pendingEnd_ = -1;
};

}  // namespace zqt
