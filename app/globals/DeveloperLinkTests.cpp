#include "app/globals/DeveloperLinkTests.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/globals/DesktopHost.h"
#include "common/text/Messages.h"

namespace zqt {

std::string MissingDocsReport(const TAppGlobals& g) {
  const std::pair<const char*, const std::string*> docs[] = {{"ExamplesDoc", &g.ExamplesDoc},
                                                             {"Manual1ADoc", &g.Manual1ADoc},
                                                             {"HlpFileName", &g.HlpFileName},
                                                             {"ChmFileName", &g.ChmFileName}};
  std::string report;
  for (const auto& [name, path] : docs) {
    std::error_code ec;
    if (!path->empty() && std::filesystem::exists(*path, ec)) continue;
    if (!report.empty()) report += "\r\n\r\n";
    report += std::string(name) + " does not exist:\r\n" + *path;
  }
  return report;
}

void TestDocLinks(const TAppGlobals& g) {
  const std::string report = MissingDocsReport(g);
  if (report.empty()) {
    MsgInfo("All links are working.");
    return;
  }
  DesktopSetClipboard(report);
  MsgError(report + "\r\n\r\nMessage copied to Clipboard.");
}

void TestWebLinks(const TAppGlobals& g) {
  std::string list;
  for (const std::string_view key : {kLinkExamplesDoc, kLinkManual, kLinkLicenceDoc}) {
    const std::string link = g.Links.GetLink(key);
    list += link + "\r\n";
    DesktopOpenLink(link);
  }
  DesktopSetClipboard(list);
  MsgInfo("Required Links:\r\n\r\n" + list + "\r\nMessage copied to Clipboard.");
}

}  // namespace zqt
