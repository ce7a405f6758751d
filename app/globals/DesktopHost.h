// What the globals and the start-up checks ask of the desktop: the clipboard,
// the browser or mail program for a link, the file manager for a folder, the
// viewer for a file. The Qt layer installs its implementation at start-up;
// without one, nothing is opened and the clipboard stays untouched. Tests
// install a recorder.
#pragma once

#include <memory>
#include <string>

namespace zqt {

class TDesktopHost {
 public:
  virtual ~TDesktopHost() = default;
  virtual void SetClipboard(const std::string& text) = 0;
  // A web or mail address; only called for addresses IsOpenableLink accepts.
  virtual bool OpenLink(const std::string& link) = 0;
  // A local folder or file, with the desktop's handler.
  virtual bool OpenLocal(const std::string& path) = 0;
};

// Installs the host and returns the one it replaces (may be null).
std::shared_ptr<TDesktopHost> SetDesktopHost(std::shared_ptr<TDesktopHost> host);
TDesktopHost* CurrentDesktopHost();

// The calls through the installed host; nothing, and false, without one.
void DesktopSetClipboard(const std::string& text);
// Opens the link only when IsOpenableLink accepts it.
bool DesktopOpenLink(const std::string& link);
bool DesktopOpenLocal(const std::string& path);

}  // namespace zqt
