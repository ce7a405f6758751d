// Test support of the application globals: a desktop that records what the
// program asked of it instead of opening anything, and the reset of the
// globals' program-wide state before every test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/globals/DesktopHost.h"

namespace zqt::test {

class RecordingDesktop : public TDesktopHost {
 public:
  void SetClipboard(const std::string& text) override { clipboard.push_back(text); }
  bool OpenLink(const std::string& link) override {
    links.push_back(link);
    return true;
  }
  bool OpenLocal(const std::string& path) override {
    locals.push_back(path);
    return true;
  }

  std::vector<std::string> clipboard;
  std::vector<std::string> links;
  std::vector<std::string> locals;
};

// Installs a fresh recorder as the desktop host and returns it.
std::shared_ptr<RecordingDesktop> InstallRecordingDesktop();

// The links tool, built beside the program tree's root.
std::string MakeLinksToolPath();

}  // namespace zqt::test
