#include "common/ui/adapters/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

namespace zqt {

QUrl ShellUrlFor(const std::string& target) {
  const QString text = QString::fromStdString(target).trimmed();
  if (text.isEmpty()) return {};
  // A scheme is letters, digits, '+', '-' or '.' after a first letter, then ':'.
  static const QRegularExpression schemeRe(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
  const auto match = schemeRe.match(text);
  if (!match.hasMatch()) {
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  }
  const QString scheme = match.captured(1).toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
      scheme != QLatin1String("mailto") && scheme != QLatin1String("file")) {
    return {};
  }
  QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid()) return {};
  if (scheme == QLatin1String("file") && !url.isLocalFile()) return {};
  return url;
}

bool ShellOpen(const std::string& target) {
  const QUrl url = ShellUrlFor(target);
  if (!url.isValid() || url.isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace zqt
