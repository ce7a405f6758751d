#include "common/ui/adapters/QtDateFormat.h"

#include <string>

#include "common/dates/DateFormat.h"
#include "common/dates/IntlSettings.h"

namespace zqt {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
  using Kind = DateFormatPart::Kind;
  const QString separator = SeparatorOf(dateSeparator);
  QString out;
  for (const DateFormatPart& part : SplitDateFormat(format)) {
    const auto run = static_cast<qsizetype>(part.count);
    switch (part.kind) {
      case Kind::Quoted:
        if (!part.quoted.empty()) out += QtLiteral(FromUtf8(part.quoted));
        break;
      case Kind::AmPm:
      case Kind::AP:
        out += part.upper ? QStringLiteral("AP") : QStringLiteral("ap");
        break;
      case Kind::Separator:
        out += FormatLiteral(separator);
        break;
      case Kind::Other:
        out += FormatLiteral(FromUtf8(part.text));  // as it stands
        break;
      case Kind::Letters:
        switch (part.letter) {
          case 'd':
            out += QString(run < 4 ? run : 4, QChar('d'));
            break;
          case 'm':
            out += QString(run < 4 ? run : 4, QChar('M'));
            break;
          case 'y':
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
          case 'h':
            out += run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            break;
          case 'n':
            out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            break;
          case 's':
            out += run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            break;
          default:
            out += run == 1 ? QStringLiteral("z") : QStringLiteral("zzz");
            break;
        }
        break;
    }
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
      case '!':
        break;  // leading blanks trimmed: Qt has no such flag
      case '>':
        out += QChar('>');
        break;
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
      case '0':
        out += QChar('9');
        break;
      case '9':
        out += QChar('0');
        break;
      case 'L':
        out += QChar('A');
        break;
      case 'l':
        out += QChar('a');
        break;
      case 'A':
        out += QChar('N');
        break;
      case 'a':
        out += QChar('n');
        break;
      case 'C':
        out += QChar('X');
        break;
      case 'c':
        out += QChar('x');
        break;
      case '#':
        out += QChar('#');
        break;
      case '/':
        out += MaskLiteral(separator);
        break;
      case '_':
        out += QChar(' ');
        break;
      default:
        out += MaskLiteral(QString(QChar(c)));
        break;
    }
  }
  out += QChar(';');
  out += QChar(blank);
  return out;
}

QString ToQtInputMask(std::string_view editMask) { return ToQtInputMask(editMask, QString()); }

}  // namespace zqt
