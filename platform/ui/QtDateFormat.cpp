#include "platform/ui/QtDateFormat.h"

#include <string>

#include "common/IntlSettings.h"

namespace zqt {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view what) {
  if (pos + what.size() > text.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (Lower(text[pos + i]) != Lower(what[i])) return false;
  }
  return true;
}

// Text that Qt shows as it stands: quoted, a quote doubled.
QString QtLiteral(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("'"), QStringLiteral("''"));
  return QStringLiteral("'") + t + QStringLiteral("'");
}

// A character Qt reads as itself in a date format.
bool PlainInQtFormat(QChar c) { return !c.isLetter() && c != QChar('\''); }

QString FormatLiteral(const QString& text) {
  for (QChar c : text) {
    if (!PlainInQtFormat(c)) return QtLiteral(text);
  }
  return text;
}

QString SeparatorOf(const QString& given) {
  if (!given.isEmpty()) return given;
  const std::string& s = IntlSettings().DateSeparator;
  return s.empty() ? QStringLiteral("/") : QString::fromStdString(s);
}

bool IsMaskMeta(QChar c) {
  static const QString kMeta = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
  return kMeta.contains(c);
}

QString MaskLiteral(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (IsMaskMeta(c)) out += QChar('\\');
    out += c;
  }
  return out;
}

}  // namespace

QString ToQtDateFormat(std::string_view format, const QString& dateSeparator) {
  const QString separator = SeparatorOf(dateSeparator);
  QString out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      std::size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) end = format.size();
      const QString literal = QString::fromUtf8(format.data() + i + 1, static_cast<qsizetype>(end - i - 1));
      if (!literal.isEmpty()) out += QtLiteral(literal);
      i = end < format.size() ? end + 1 : end;
      continue;
    }
    if (StartsWithNoCase(format, i, "am/pm")) {
      out += format[i] == 'A' ? QStringLiteral("AP") : QStringLiteral("ap");
      i += 5;
      continue;
    }
    if (StartsWithNoCase(format, i, "a/p")) {
      out += format[i] == 'A' ? QStringLiteral("AP") : QStringLiteral("ap");
      i += 3;
      continue;
    }
    const char l = Lower(c);
    if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'z') {
      std::size_t run = 1;
      while (i + run < format.size() && Lower(format[i + run]) == l) ++run;
      switch (l) {
        case 'd': out += QString(static_cast<qsizetype>(run < 4 ? run : 4), QChar('d')); break;
        case 'm': out += QString(static_cast<qsizetype>(run < 4 ? run : 4), QChar('M')); break;
        case 'y': out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': out += run == 1 ? QStringLiteral("h") : QStringLiteral("hh"); break;
        case 'n': out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm"); break;
        case 's': out += run == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        default: out += run == 1 ? QStringLiteral("z") : QStringLiteral("zzz"); break;
      }
      i += run;
      continue;
    }
    if (c == '/') {
      out += FormatLiteral(separator);
      ++i;
      continue;
    }
    // Any other character, a whole UTF-8 sequence at a time, as it stands.
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(c);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    if (i + len > format.size()) len = format.size() - i;
    out += FormatLiteral(QString::fromUtf8(format.data() + i, static_cast<qsizetype>(len)));
    i += len;
  }
  return out;
}

QString ToQtDateFormat(std::string_view format) { return ToQtDateFormat(format, QString()); }

QString ToQtInputMask(std::string_view editMask, const QString& dateSeparator) {
  const QString separator = SeparatorOf(dateSeparator);
  std::string_view mask = editMask;
  char blank = '_';
  // Sections: the mask, whether literals are kept (Qt always keeps them), the blank.
  const auto first = editMask.find(';');
  if (first != std::string_view::npos) {
    mask = editMask.substr(0, first);
    const auto second = editMask.find(';', first + 1);
    if (second != std::string_view::npos && second + 1 < editMask.size()) blank = editMask[second + 1];
  }
  QString out;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    switch (c) {
      case '!': break;  // leading blanks trimmed: Qt has no such flag
      case '>': out += QChar('>'); break;
      case '<':
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          out += QChar('!');
          ++i;
        } else {
          out += QChar('<');
        }
        break;
      case '\\':
        if (i + 1 < mask.size()) {
          ++i;
          out += MaskLiteral(QString(QChar(mask[i])));
        }
        break;
      case '0': out += QChar('9'); break;
      case '9': out += QChar('0'); break;
      case 'L': out += QChar('A'); break;
      case 'l': out += QChar('a'); break;
      case 'A': out += QChar('N'); break;
      case 'a': out += QChar('n'); break;
      case 'C': out += QChar('X'); break;
      case 'c': out += QChar('x'); break;
      case '#': out += QChar('#'); break;
      case '/': out += MaskLiteral(separator); break;
      case '_': out += QChar(' '); break;
      default: out += MaskLiteral(QString(QChar(c))); break;
    }
  }
  out += QChar(';');
  out += QChar(blank);
  return out;
}

QString ToQtInputMask(std::string_view editMask) { return ToQtInputMask(editMask, QString()); }

}  // namespace zqt
