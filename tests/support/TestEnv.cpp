#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/dates/Clock.h"
#include "common/dates/DateDisplayFormat.h"
#include "common/files/PathMacros.h"
#include "common/forms/LookupLists.h"
#include "common/system/DeveloperMode.h"
#include "common/system/OperatingSystem.h"
#include "common/system/Waypoints.h"
#include "common/table/DataSetPos.h"
#include "common/text/Html.h"
#include "common/text/ValueStack.h"
#include "support/AustralianIntlSettings.h"
#include "support/ScriptedMessages.h"

namespace zqt::test {
namespace {

std::filesystem::path g_home;

std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

class EnvListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // The base is taken once: later tests see TMPDIR pointing into a removed home.
    static const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string tmpl = (base / "zqt-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    g_home = buf.data();
    auto set = [](const char* name, const std::filesystem::path& p) {
      std::filesystem::create_directories(p);
      setenv(name, p.c_str(), 1);
    };
    set("HOME", g_home);
    set("XDG_DATA_HOME", g_home / ".local/share");
    set("XDG_CONFIG_HOME", g_home / ".config");
    set("XDG_STATE_HOME", g_home / ".local/state");
    set("XDG_CACHE_HOME", g_home / ".cache");
    set("TMPDIR", g_home / "tmp");
    ResetMessagesForTest();
    InstallAustralianIntlSettings();
    zqt::SetClock(nullptr);
    zqt::ResetHtmlOutput();
    zqt::ResetWaypoints();
    zqt::ResetDeveloperMode();
    zqt::ResetOperatingSystem();
    zqt::ResetDateDisplayFormat();
    zqt::SetMacroList({});
    zqt::ResetValueStack();
    zqt::ResetDataSetPosStack();
    zqt::ResetLookupLists();
    for (auto& h : Hooks()) h();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    VerifyMessagesAfterTest();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
  }
};

}  // namespace

std::filesystem::path TestHome() { return g_home; }

void AddResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void InstallTestEnvironment() { ::testing::UnitTest::GetInstance()->listeners().Append(new EnvListener); }

}  // namespace zqt::test
