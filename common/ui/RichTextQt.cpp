#include "common/ui/RichTextQt.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace zqt {

namespace {

QTextCharFormat ToQtFormat(const CharFormat& format) {
  QTextCharFormat out;
  out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  out.setFontItalic(format.italic);
  out.setFontUnderline(format.underline);
  if (format.fontSize > 0) out.setFontPointSize(format.fontSize / 2.0);
  if (format.color) out.setForeground(QColor(format.color->red, format.color->green, format.color->blue));
  return out;
}

CharFormat FromQtFormat(const QTextCharFormat& format) {
  CharFormat out;
  out.bold = format.fontWeight() >= QFont::DemiBold;
  out.italic = format.fontItalic();
  out.underline = format.fontUnderline();
  if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0) {
    out.fontSize = static_cast<int>(std::lround(format.fontPointSize() * 2.0));
  }
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
    const QColor c = format.foreground().color();
    out.color = RgbColor{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue())};
  }
  return out;
}

}  // namespace

void RichDocumentToQt(const RichDocument& doc, QTextDocument& target) {
  target.clear();
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  bool first = true;
  for (const auto& paragraph : doc.paragraphs) {
    if (!first) cursor.insertBlock();
    first = false;
    for (const auto& run : paragraph.runs) {
      QString text = QString::fromStdString(run.text);
      // insertText would start a new paragraph at a '\n'.
      text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
      text.remove(QLatin1Char('\r'));
      cursor.insertText(text, ToQtFormat(run.format));
    }
  }
  cursor.endEditBlock();
}

RichDocument RichDocumentFromQt(const QTextDocument& source) {
  RichDocument doc;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    doc.NewParagraph();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QString text = fragment.text();
      text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
      text.remove(QChar(QChar::ObjectReplacementCharacter));
      doc.AppendText(text.toStdString(), FromQtFormat(fragment.charFormat()));
    }
  }
  if (doc.paragraphs.size() == 1 && doc.paragraphs[0].runs.empty()) doc.paragraphs.clear();
  return doc;
}

}  // namespace zqt
