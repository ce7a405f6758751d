#include "common/ui/adapters/LocaleReader.h"

#include <QString>
#include <algorithm>
#include <string>
#include <utility>

namespace zqt {
namespace {

QLocale Effective(const QLocale& locale) {
  if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

bool IsSpaceLike(QChar c) {
  return c == QChar(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

bool IsDirectionMark(QChar c) { return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C); }

// The currency text of a locale with the symbol written "$", the amount "1.1"
// and every blank as " ", so that it can be matched against the patterns.
QString CurrencyShape(const QString& text, const QString& symbol, const QString& amount) {
  QString t;
  for (QChar c : text) {
    if (IsDirectionMark(c)) continue;
    t.append(c == QChar(0x2212) ? QChar('-') : c);
  }
  const auto at = t.indexOf(amount);
  if (at < 0) return {};
  QString shaped = t.left(at) + QChar(0x1) + t.mid(at + amount.size());
  if (!symbol.isEmpty()) {
    const auto s = shaped.indexOf(symbol);
    if (s < 0) return {};
    shaped = shaped.left(s) + QChar(0x2) + shaped.mid(s + symbol.size());
  }
  QString out;
  for (QChar c : shaped) {
    if (c == QChar(0x1))
      out += QStringLiteral("1.1");
    else if (c == QChar(0x2))
      out += QChar('$');
    else if (IsSpaceLike(c))
      out += QChar(' ');
    else
      out += c;
  }
  return out;
}

int PositivePattern(const QString& shape) {
  static const char* const kPatterns[] = {"$1.1", "1.1$", "$ 1.1", "1.1 $"};
  for (int i = 0; i < 4; ++i) {
    if (shape == QLatin1String(kPatterns[i])) return i;
  }
  return -1;
}

int NegativePattern(const QString& shape) {
  static const char* const kPatterns[] = {"($1.1)", "-$1.1",  "$-1.1",   "$1.1-",  "(1.1$)", "-1.1$",
                                          "1.1-$",  "1.1$-",  "-1.1 $",  "-$ 1.1", "1.1 $-", "$ 1.1-",
                                          "$ -1.1", "1.1- $", "($ 1.1)", "(1.1 $)"};
  for (int i = 0; i < 16; ++i) {
    if (shape == QLatin1String(kPatterns[i])) return i;
  }
  return -1;
}

bool IsParenthesised(int pattern) { return pattern == 0 || pattern == 4 || pattern == 14 || pattern == 15; }

// The ordinary minus form of negative amounts for a symbol position.
int MinusPatternFor(int position) {
  switch (position) {
    case 1:
      return 5;  // -1.1$
    case 2:
      return 9;  // -$ 1.1
    case 3:
      return 8;  // -1.1 $
    default:
      return 1;  // -$1.1
  }
}

}  // namespace

int32_t DiallingCodeOf(QLocale::Territory territory) {
  struct Entry {
    QLocale::Territory territory;
    int32_t code;
  };
  static const Entry kCodes[] = {
      {QLocale::Australia, 61},
      {QLocale::UnitedStates, 1},
      {QLocale::Canada, 2},
      {QLocale::UnitedKingdom, 44},
      {QLocale::NewZealand, 64},
      {QLocale::SouthAfrica, 27},
      {QLocale::Ireland, 353},
      {QLocale::Germany, 49},
      {QLocale::France, 33},
      {QLocale::Italy, 39},
      {QLocale::Spain, 34},
      {QLocale::Netherlands, 31},
      {QLocale::Belgium, 32},
      {QLocale::Switzerland, 41},
      {QLocale::Austria, 43},
      {QLocale::Sweden, 46},
      {QLocale::Norway, 47},
      {QLocale::Denmark, 45},
      {QLocale::Finland, 358},
      {QLocale::Japan, 81},
      {QLocale::China, 86},
      {QLocale::India, 91},
      {QLocale::Singapore, 65},
      {QLocale::HongKong, 852},
      {QLocale::Malaysia, 60},
      {QLocale::Philippines, 63},
      {QLocale::Indonesia, 62},
      {QLocale::Brazil, 55},
      {QLocale::Mexico, 52},
      {QLocale::Russia, 7},
      {QLocale::Poland, 48},
      {QLocale::Portugal, 351},
      {QLocale::Greece, 30},
      {QLocale::Israel, 972},
      {QLocale::UnitedArabEmirates, 971},
      {QLocale::SouthKorea, 82},
      {QLocale::Taiwan, 886},
      {QLocale::Thailand, 66},
      {QLocale::Vietnam, 84},
      {QLocale::Argentina, 54},
      {QLocale::Chile, 56},
      {QLocale::Colombia, 57},
      {QLocale::PapuaNewGuinea, 675},
      {QLocale::Fiji, 679},
  };
  for (const auto& e : kCodes) {
    if (e.territory == territory) return e.code;
  }
  return 0;
}

std::string StoredDateFormatFromQt(const QString& qtFormat, const QString& dateSeparator) {
  std::string out;
  const QString& f = qtFormat;
  qsizetype i = 0;
  while (i < f.size()) {
    const QChar c = f[i];
    if (c == QChar('\'')) {
      // Qt's quoted text ('' is a quote) becomes the stored notation's quoted text.
      QString literal;
      ++i;
      while (i < f.size()) {
        if (f[i] == QChar('\'')) {
          if (i + 1 < f.size() && f[i + 1] == QChar('\'')) {
            literal += QChar('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal += f[i++];
      }
      if (!literal.isEmpty()) out += "\"" + literal.toStdString() + "\"";
      continue;
    }
    if (!dateSeparator.isEmpty() && f.mid(i, dateSeparator.size()) == dateSeparator) {
      out += '/';
      i += dateSeparator.size();
      continue;
    }
    switch (c.unicode()) {
      case 'd':
        out += 'd';
        break;
      case 'M':
        out += 'm';
        break;
      case 'y':
        out += 'y';
        break;
      case 'h':
      case 'H':
        out += 'h';
        break;
      case 'm':
        out += 'n';
        break;
      case 's':
        out += 's';
        break;
      case 'z':
        out += 'z';
        break;
      default:
        if (c.isLetter() || c == QChar('/') || c == QChar('"')) {
          out += std::string("'") + QString(c).toStdString() + "'";
        } else {
          out += QString(c).toStdString();
        }
        break;
    }
    ++i;
  }
  return out;
}

TProgramShortDate ProgramShortDateFromQt(const QString& qtFormat) {
  // The day, month and year fields in their order, and what stands between
  // the first two of them.
  std::string fields[3];
  int count = 0;
  QString between;
  bool seen[3] = {false, false, false};
  qsizetype i = 0;
  while (i < qtFormat.size()) {
    const QChar c = qtFormat[i];
    if (c == QChar('\'')) {
      // Quoted text (an era, a word) is no part of the program's notation.
      ++i;
      while (i < qtFormat.size() && qtFormat[i] != QChar('\'')) ++i;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < qtFormat.size() && qtFormat[i + run] == c) ++run;
    int field = -1;
    std::string text;
    if (c == QChar('d') && run <= 2) {
      field = 0;
      text = std::string(static_cast<std::size_t>(run), 'd');
    } else if (c == QChar('M')) {
      // A month written as a name is read as digits here.
      field = 1;
      text = std::string(static_cast<std::size_t>(std::min<qsizetype>(run, 2)), 'm');
    } else if (c == QChar('y')) {
      field = 2;
      text = run == 2 ? "yy" : "yyyy";
    }
    if (field >= 0 && !seen[field]) {
      seen[field] = true;
      fields[count++] = text;
    } else if (field < 0 && count == 1) {
      between += qtFormat.mid(i, run);
    }
    i += run;
  }
  TProgramShortDate out;
  if (count < 3) {
    out.Separator = "/";
    out.Format = "dd/mm/yyyy";
    return out;
  }
  // The separator is the first mark between the first two fields; blanks and
  // invisible direction marks around it are no part of it.
  QString separator;
  bool blank = false;
  for (QChar c : between) {
    if (IsDirectionMark(c)) continue;
    if (IsSpaceLike(c)) {
      blank = true;
      continue;
    }
    if (c.isLetterOrNumber()) continue;
    separator = c;
    break;
  }
  if (separator.isEmpty()) separator = blank ? QStringLiteral(" ") : QStringLiteral("/");
  out.Separator = separator.toStdString();
  out.Format = fields[0] + "/" + fields[1] + "/" + fields[2];
  return out;
}

TIntlSource IntlSourceFromLocale(const QLocale& given) {
  const QLocale locale = Effective(given);
  TIntlSource src;
  const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
  const QString decimal = locale.decimalPoint();
  src["sCurrency"] = symbol.toStdString();
  src["sDecimal"] = decimal.toStdString();
  src["sThousand"] = locale.groupSeparator().toStdString();
  src["sList"] = decimal == QLatin1String(",") ? ";" : ",";
  src["iDigits"] = "2";

  // Currency decimals: what the locale shows of an amount with cents.
  const double probe = 1234.56;
  const QString positive = locale.toCurrencyString(probe);
  QString bare = positive;
  if (!symbol.isEmpty()) bare.remove(symbol);
  int digits = 0;
  const auto point = bare.indexOf(decimal);
  if (point >= 0) {
    for (qsizetype k = point + decimal.size(); k < bare.size() && bare[k].isDigit(); ++k) ++digits;
  }
  src["iCurrDigits"] = std::to_string(digits);

  const QString amount = locale.toString(probe, 'f', digits);
  int position = PositivePattern(CurrencyShape(positive, symbol, amount));
  if (position < 0) position = 0;
  int negative = NegativePattern(CurrencyShape(locale.toCurrencyString(-probe), symbol, amount));
  if (negative < 0 || IsParenthesised(negative)) negative = MinusPatternFor(position);
  src["iCurrency"] = std::to_string(position);
  src["iNegCurr"] = std::to_string(negative);

  // Dates the program writes must read back: the locale's short format is
  // taken down to day, month and year with one separator.
  const TProgramShortDate shortDate = ProgramShortDateFromQt(locale.dateFormat(QLocale::ShortFormat));
  src["sDate"] = shortDate.Separator;
  src["sShortDate"] = shortDate.Format;
  src["iCountry"] = std::to_string(DiallingCodeOf(locale.territory()));
  return src;
}

void InstallLocaleReader() {
  SetIntlSourceProvider([] { return IntlSourceFromLocale(QLocale::system()); });
  StartIntlSettings();
}

}  // namespace zqt
