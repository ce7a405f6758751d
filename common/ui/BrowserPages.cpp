#include "common/ui/BrowserPages.h"

#include <stdlib.h>
#include <unistd.h>

#include <QTextBrowser>
#include <QUrl>
#include <vector>

#include "common/files/Paths.h"
#include "common/files/TextFiles.h"
#include "common/ui/adapters/Shell.h"
#include "platform/Folders.h"

namespace zqt {
namespace {

// A new, unique "*.html" file in the private temporary folder; empty on failure.
std::string NewTempHtmlFile() {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return {};
  std::string pattern = folder + "/zqt-XXXXXX.html";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemps(buf.data(), 5);
  if (fd < 0) return {};
  close(fd);
  return std::string(buf.data());
}

}  // namespace

void WebBrowserCopyAll(QTextBrowser* browser) {
  if (!browser) return;
  browser->selectAll();
  browser->copy();
}

std::string ShowHtmlInBrowser(QTextBrowser* browser, const std::string& html, const std::string& fileName) {
  static bool running = false;
  if (running) return fileName;
  running = true;
  std::string file = fileName.empty() ? NewTempHtmlFile() : fileName;
  if (!file.empty()) {
    ForceFileFolder(file);
    if (SaveTextFile(html, file)) {
      const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
      if (browser) {
        // The same page name is shown again after each new calculation.
        if (browser->source() == url)
          browser->reload();
        else
          browser->setSource(url);
      } else {
        ShellOpen(file);
      }
    }
  }
  running = false;
  return file;
}

}  // namespace zqt
