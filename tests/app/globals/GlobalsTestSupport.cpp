#include "GlobalsTestSupport.h"

#include <filesystem>

#include "app/globals/AppGlobals.h"
#include "app/globals/AppIF.h"
#include "app/globals/ProductRecord.h"
#include "common/text/Strings.h"
#include "support/TestEnv.h"

namespace zqt::test {
namespace {

const bool kResetRegistered = [] {
  AddResetHook([] {
    Product() = BuiltInProductRecord();
    AppIF() = TAppIF{};
    AppGlobals() = TAppGlobals{};
    SetDesktopHost(nullptr);
    ResetProgramCommandLine();
  });
  return true;
}();

}  // namespace

std::shared_ptr<RecordingDesktop> InstallRecordingDesktop() {
  auto desktop = std::make_shared<RecordingDesktop>();
  SetDesktopHost(desktop);
  return desktop;
}

std::string MakeLinksToolPath() {
  return (std::filesystem::path(ZQT_ROOT_DIR).parent_path() / "make_links").string();
}

}  // namespace zqt::test
