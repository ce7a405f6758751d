// The desktop host of the running program: the clipboard, the browser or mail
// program for a link, the file manager for a folder and the viewer for a
// document, all through Qt. What may be opened is narrowed here, whatever the
// caller checked: links only as http, https or mailto addresses, local paths
// only as an existing folder or a document the shell layer accepts (a regular
// file of a document type that nobody may execute). A page or file that the
// desktop could not open (no opener installed) is named in an error box and
// put on the clipboard. The opener that hands an address to the desktop is
// injectable, so tests see what would be opened without a browser starting.
#pragma once

#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "app/globals/DesktopHost.h"

namespace zqt {

class DesktopHostQt : public TDesktopHost {
 public:
  // Hands the address to the desktop; true when it was opened.
  using Opener = std::function<bool(const QUrl&)>;

  // Without an opener, QDesktopServices opens the address.
  explicit DesktopHostQt(Opener opener = {});

  void SetClipboard(const std::string& text) override;
  bool OpenLink(const std::string& link) override;
  bool OpenLocal(const std::string& path) override;

 private:
  // Hands an accepted address to the desktop. When the desktop cannot open a
  // page or file, an error box names it and it goes to the clipboard.
  bool Hand(const QUrl& url);

  Opener opener_;
};

// The address OpenLink would hand on; empty (invalid) when it is refused.
QUrl DesktopLinkUrl(const std::string& link);
// The address OpenLocal would hand on; empty (invalid) when it is refused.
QUrl DesktopLocalUrl(const std::string& path);

// Installs a DesktopHostQt with the desktop's own opener; the program calls
// it once its application object exists.
void InstallDesktopHostQt();

}  // namespace zqt
