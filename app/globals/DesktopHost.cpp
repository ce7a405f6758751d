#include "app/globals/DesktopHost.h"

#include <utility>

#include "common/links/VukLink.h"

namespace zqt {
namespace {

std::shared_ptr<TDesktopHost>& Installed() {
  static std::shared_ptr<TDesktopHost> host;
  return host;
}

}  // namespace

std::shared_ptr<TDesktopHost> SetDesktopHost(std::shared_ptr<TDesktopHost> host) {
  return std::exchange(Installed(), std::move(host));
}

TDesktopHost* CurrentDesktopHost() { return Installed().get(); }

void DesktopSetClipboard(const std::string& text) {
  if (TDesktopHost* host = CurrentDesktopHost()) host->SetClipboard(text);
}

bool DesktopOpenLink(const std::string& link) {
  TDesktopHost* host = CurrentDesktopHost();
  return host != nullptr && IsOpenableLink(link) && host->OpenLink(link);
}

bool DesktopOpenLocal(const std::string& path) {
  TDesktopHost* host = CurrentDesktopHost();
  return host != nullptr && !path.empty() && host->OpenLocal(path);
}

}  // namespace zqt
