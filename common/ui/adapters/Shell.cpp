#include "common/ui/adapters/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace zqt {
namespace {

// The kinds of file the program writes or the user picks to read: pages,
// reports, exports, mail drafts, manuals and pictures. A type outside this list
// (a program, a script, a desktop entry) could run something when the desktop
// "opens" it.
bool IsDocumentName(const QString& fileName) {
  static const QStringList kDocumentSuffixes = {
      QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("pdf"), QStringLiteral("txt"),
      QStringLiteral("csv"),  QStringLiteral("eml"), QStringLiteral("rtf"), QStringLiteral("doc"),
      QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("xls"), QStringLiteral("xlsx"),
      QStringLiteral("ods"),  QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
      QStringLiteral("gif"),
  };
  return kDocumentSuffixes.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

// A local file is handed on only when it is an existing regular file of a
// document type that nobody may execute, under its own name and under the
// name a link leads to.
QUrl LocalDocumentUrl(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || !IsDocumentName(info.fileName())) return {};
  const QFileInfo target(info.canonicalFilePath());
  if (!target.isFile() || !IsDocumentName(target.fileName())) return {};
  const auto anyExecute =
      QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  if ((target.permissions() & anyExecute) != 0) return {};
  return QUrl::fromLocalFile(info.absoluteFilePath());
}

// A mail draft carries an address and at most these fields; anything else
// (an attachment of a local file above all) is dropped.
QUrl MailUrl(const QUrl& url) {
  static const QStringList kMailFields = {QStringLiteral("to"), QStringLiteral("cc"),
                                          QStringLiteral("subject"), QStringLiteral("body")};
  QUrlQuery kept;
  const QUrlQuery query(url);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded)) {
    if (kMailFields.contains(key, Qt::CaseInsensitive)) kept.addQueryItem(key, value);
  }
  QUrl out(url);
  out.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded));
  out.setFragment(QString());
  return out;
}

}  // namespace

QUrl ShellUrlFor(const std::string& target) {
  const QString text = QString::fromStdString(target).trimmed();
  if (text.isEmpty()) return {};
  // A scheme is letters, digits, '+', '-' or '.' after a first letter, then ':'.
  static const QRegularExpression schemeRe(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
  const auto match = schemeRe.match(text);
  if (!match.hasMatch()) return LocalDocumentUrl(QDir::current().absoluteFilePath(text));
  const QString scheme = match.captured(1).toLower();
  QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid()) return {};
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return url;
  if (scheme == QLatin1String("mailto")) return MailUrl(url);
  if (scheme == QLatin1String("file")) {
    // A file on another machine (file://host/...) is never reached through us.
    if (!url.host().isEmpty() || !url.isLocalFile()) return {};
    return LocalDocumentUrl(url.toLocalFile());
  }
  return {};
}

bool ShellOpen(const std::string& target) {
  const QUrl url = ShellUrlFor(target);
  if (!url.isValid() || url.isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace zqt
