#include "app/DesktopHostQt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <utility>

#include "common/files/OpenDocTexts.h"
#include "common/text/Messages.h"
#include "common/ui/Clipboard.h"
#include "common/ui/adapters/Shell.h"

namespace zqt {

namespace {

bool IsWebOrMail(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

}  // namespace

QUrl DesktopLinkUrl(const std::string& link) {
  // The shell layer refuses other schemes and trims a mail draft to its
  // address and plain fields; a local file is not a link.
  const QUrl url = ShellUrlFor(link);
  if (!url.isValid() || url.isEmpty() || !IsWebOrMail(url)) return {};
  return url;
}

QUrl DesktopLocalUrl(const std::string& path) {
  const QString text = QString::fromStdString(path).trimmed();
  if (text.isEmpty()) return {};
  // A folder shows in the file manager, which runs nothing by showing it.
  const QFileInfo info(text);
  if (info.isAbsolute() && info.isDir()) return QUrl::fromLocalFile(info.absoluteFilePath());
  // Anything else only as a document; a web address is not a local path.
  const QUrl url = ShellUrlFor(path);
  if (!url.isValid() || !url.isLocalFile()) return {};
  return url;
}

DesktopHostQt::DesktopHostQt(Opener opener) : opener_(std::move(opener)) {
  if (!opener_) opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void DesktopHostQt::SetClipboard(const std::string& text) { TextToClipboard(text); }

bool DesktopHostQt::OpenLink(const std::string& link) {
  const QUrl url = DesktopLinkUrl(link);
  return url.isValid() && !url.isEmpty() && Hand(url);
}

bool DesktopHostQt::OpenLocal(const std::string& path) {
  const QUrl url = DesktopLocalUrl(path);
  return url.isValid() && !url.isEmpty() && Hand(url);
}

bool DesktopHostQt::Hand(const QUrl& url) {
  if (opener_(url)) return true;
  // A new mail to the maker is a courtesy whose failure is not worth a box.
  if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0) return false;
  // Without the desktop's opener nothing opens and Qt only writes to stderr:
  // the user is told, and given the path to open it another way.
  const std::string shown =
      (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)).toStdString();
  SetClipboard(shown);
  MsgError(NotOpenedText(shown));
  return false;
}

void InstallDesktopHostQt() { SetDesktopHost(std::make_shared<DesktopHostQt>()); }

}  // namespace zqt
