// The proxy settings of options.ini: read with their defaults, texts cut to 80
// characters, the password written protected and read back (an older plain
// value as it stands), re-read only when older than the age asked for, and
// copied into a connection only when the proxy is in use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/rates/ProxySettings.h"
#include "app/rates/RatesTime.h"
#include "common/system/KeyFile.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

class ProxySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramKeys().Set(keys::kOptionsKey, "the users options key");
    fs::create_directories(fs::path(DefaultOptionsIniFile()).parent_path());
    SetNowSecondsSource([this] { return now_; });
  }
  void WriteOptions(const std::string& text) {
    std::ofstream(DefaultOptionsIniFile(), std::ios::binary) << text;
  }
  double now_ = 5000;
};

TEST_F(ProxySettingsTest, OptionsIniLiesInTheProductsDataFolder) {
  EXPECT_EQ(fs::path(DefaultOptionsIniFile()),
            test::TestHome() / ".local" / "share" / "Brenmor" / "VUK" / "ZQT" / "options.ini");
}

TEST_F(ProxySettingsTest, MissingFileGivesTheDefaults) {
  ProxySettings r;
  r.UseProxy = true;
  r.ProxyName = "stale";
  LoadProxySettings(0, {}, {}, &r);
  EXPECT_TRUE(r.loaded);
  EXPECT_FALSE(r.UseProxy);
  EXPECT_FALSE(r.UseProxyAuth);
  EXPECT_EQ(r.ProxyName, "");
  EXPECT_EQ(r.ProxyPassword, "");
  EXPECT_EQ(r.ProxyUserName, "");
  EXPECT_EQ(r.ProxyPort, 0);
  EXPECT_EQ(r.passwordError, "");
  EXPECT_EQ(ProxySettingsLoadTime(), 5000);
}

TEST_F(ProxySettingsTest, ReadsTheSixKeysAndCutsLongTexts) {
  const std::string hundred(100, 'n');
  // 90 characters of two bytes each: cut by characters, never inside one.
  std::string wide;
  for (int i = 0; i < 90; ++i) wide += "\xC3\xA9";
  WriteOptions("[Internet]\nUseProxy=1\nUseProxyAuth=1\nProxyName=" + hundred + "\nProxyUserName=" + wide +
               "\nProxyPassword=older plain value\nProxyPort=8080\n");
  LoadProxySettings(0);
  const ProxySettings& r = ProgramProxySettings();
  EXPECT_TRUE(r.loaded);
  EXPECT_TRUE(r.UseProxy);
  EXPECT_TRUE(r.UseProxyAuth);
  EXPECT_EQ(r.ProxyName, std::string(80, 'n'));
  EXPECT_EQ(r.ProxyUserName, wide.substr(0, 160));
  EXPECT_EQ(r.ProxyPassword, "older plain value");
  EXPECT_EQ(r.ProxyPort, 8080);
}

TEST_F(ProxySettingsTest, PasswordIsWrittenProtectedAndReadBack) {
  ProxySettings r;
  r.UseProxy = true;
  r.UseProxyAuth = true;
  r.ProxyName = "proxy.example.net";
  r.ProxyUserName = "alice";
  r.ProxyPassword = "pr0xy secret";
  r.ProxyPort = 3128;
  std::string error = "left over";
  ASSERT_TRUE(SaveProxySettings(r, &error)) << error;
  EXPECT_EQ(error, "");

  std::string text;
  ASSERT_TRUE(ReadFileBytes(DefaultOptionsIniFile(), text));
  EXPECT_EQ(text.find("pr0xy secret"), std::string::npos) << text;
  const IniFile ini(DefaultOptionsIniFile());
  EXPECT_TRUE(ini.ReadString("Internet", "ProxyPassword", "").starts_with("enc1:")) << text;
  EXPECT_EQ(ini.ReadString("Internet", "ProxyName", ""), "proxy.example.net");

  ProxySettings back;
  LoadProxySettings(0, {}, {}, &back);
  EXPECT_EQ(back.ProxyPassword, "pr0xy secret");
  EXPECT_EQ(back.passwordError, "");
  EXPECT_TRUE(back.UseProxy);
  EXPECT_TRUE(back.UseProxyAuth);
  EXPECT_EQ(back.ProxyName, "proxy.example.net");
  EXPECT_EQ(back.ProxyUserName, "alice");
  EXPECT_EQ(back.ProxyPort, 3128);
  EXPECT_EQ(ProgramProxySettings().ProxyPassword, "pr0xy secret") << "copied into the program-wide record";
}

TEST_F(ProxySettingsTest, EmptyPasswordIsStoredEmpty) {
  ProxySettings r;
  r.UseProxy = true;
  ASSERT_TRUE(SaveProxySettings(r));
  EXPECT_EQ(IniFile(DefaultOptionsIniFile()).ReadString("Internet", "ProxyPassword", "x"), "");
}

TEST_F(ProxySettingsTest, PasswordOfAnotherUsersKeyIsDroppedWithAReason) {
  ProxySettings r;
  r.ProxyPassword = "secret";
  r.ProxyName = "kept";
  ASSERT_TRUE(SaveProxySettings(r));
  ProgramKeys().Set(keys::kOptionsKey, "somebody else's key");
  ProxySettings back;
  LoadProxySettings(0, {}, {}, &back);
  EXPECT_EQ(back.ProxyPassword, "");
  EXPECT_EQ(back.ProxyName, "kept");
  EXPECT_NE(back.passwordError.find("enter it again"), std::string::npos) << back.passwordError;
}

TEST_F(ProxySettingsTest, NoOptionsKeyWritesNoPassword) {
  ProgramKeys().Set(keys::kOptionsKey, "");
  ProxySettings r;
  r.ProxyPassword = "secret";
  std::string error;
  EXPECT_FALSE(SaveProxySettings(r, &error));
  EXPECT_NE(error.find("OptionsKey is missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(DefaultOptionsIniFile()));

  // A plain older value still reads without the key.
  WriteOptions("[Internet]\nProxyPassword=plain\n");
  ProxySettings back;
  LoadProxySettings(0, {}, {}, &back);
  EXPECT_EQ(back.ProxyPassword, "plain");
  EXPECT_EQ(back.passwordError, "");
}

// A text the file cannot hold is refused as a whole: the answer is false
// with the field's name, and the file keeps every old value.
TEST_F(ProxySettingsTest, ATextTheFileCannotHoldIsRefusedAndNothingIsWritten) {
  ProxySettings old;
  old.UseProxy = false;
  old.ProxyName = "old.example.net";
  old.ProxyUserName = "old user";
  old.ProxyPort = 1;
  ASSERT_TRUE(SaveProxySettings(old));
  std::string before;
  ASSERT_TRUE(ReadFileBytes(DefaultOptionsIniFile(), before));

  struct Case {
    const char* name;
    std::string proxyName, userName, field;
  };
  const Case cases[] = {{"LineBreakInName", "proxy\nevil=1", "alice", "Proxy Name"},
                        {"CrInName", "proxy\r", "alice", "Proxy Name"},
                        {"NulInUserName", "proxy", std::string("al\0ice", 6), "Proxy User Name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProxySettings r;
    r.UseProxy = true;
    r.ProxyName = c.proxyName;
    r.ProxyUserName = c.userName;
    r.ProxyPassword = "pw";
    r.ProxyPort = 3128;
    std::string error;
    EXPECT_FALSE(SaveProxySettings(r, &error));
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    std::string after;
    ASSERT_TRUE(ReadFileBytes(DefaultOptionsIniFile(), after));
    EXPECT_EQ(after, before);
  }
}

// options.ini holds the proxy login: it is written private to the user
// whatever the umask, and an older file readable by others is made private.
TEST_F(ProxySettingsTest, OptionsIniIsPrivateToTheUser) {
  // The usual umask, put back however the test ends.
  struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } umask;
  ProxySettings r;
  r.ProxyUserName = "alice";
  r.ProxyPassword = "secret";
  ASSERT_TRUE(SaveProxySettings(r));
  EXPECT_EQ(fs::status(DefaultOptionsIniFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::permissions(DefaultOptionsIniFile(), fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(SaveProxySettings(r));
  EXPECT_EQ(fs::status(DefaultOptionsIniFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProxySettingsTest, OtherFileAndSection) {
  const fs::path file = test::TestHome() / "elsewhere.ini";
  ProxySettings r;
  r.ProxyPort = 81;
  ASSERT_TRUE(SaveProxySettings(r, nullptr, file.string(), "Net"));
  ProxySettings back;
  LoadProxySettings(0, file.string(), "Net", &back);
  EXPECT_EQ(back.ProxyPort, 81);
  EXPECT_FALSE(fs::exists(DefaultOptionsIniFile()));
}

struct AgeCase {
  const char* name;
  double later;  // seconds after the first load
  int maxAge;
  bool reread;
};
void PrintTo(const AgeCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.later, c.maxAge, c.reread);
}

class ProxySettingsAge : public ProxySettingsTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(ProxySettingsAge, RereadsOnlyWhenOlderThanAllowed) {
  const AgeCase& c = GetParam();
  WriteOptions("[Internet]\nProxyPort=1\n");
  LoadProxySettings(0);
  ASSERT_EQ(ProgramProxySettings().ProxyPort, 1);
  WriteOptions("[Internet]\nProxyPort=2\n");
  now_ += c.later;
  LoadProxySettings(c.maxAge);
  EXPECT_EQ(ProgramProxySettings().ProxyPort, c.reread ? 2 : 1);
  EXPECT_EQ(ProxySettingsLoadTime(), c.reread ? now_ : 5000);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProxySettingsAge,
                         ::testing::Values(AgeCase{"5 seconds of 10", 5, 10, false},
                                           AgeCase{"9.9 seconds of 10", 9.9, 10, false},
                                           AgeCase{"10 seconds of 10", 10, 10, true},
                                           AgeCase{"25 seconds of 20", 25, 20, true},
                                           AgeCase{"age 0 always", 0, 0, true}),
                         test::TestNames());

TEST_F(ProxySettingsTest, UnloadedRecordIsAlwaysRead) {
  WriteOptions("[Internet]\nProxyPort=7\n");
  ProxySettings r;
  LoadProxySettings(1000, {}, {}, &r);
  EXPECT_EQ(r.ProxyPort, 7);
}

struct ConnectionCase {
  const char* name;
  bool loaded;
  bool useProxy;
  bool changed;
};
void PrintTo(const ConnectionCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.loaded, c.useProxy, c.changed);
}

class ConnectionProxyOptions : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionProxyOptions, AreSetOnlyWhenTheProxyIsInUse) {
  const ConnectionCase& c = GetParam();
  ProxySettings r;
  r.loaded = c.loaded;
  r.UseProxy = c.useProxy;
  r.UseProxyAuth = false;  // not consulted
  r.ProxyName = "proxy";
  r.ProxyPassword = "pw";
  r.ProxyUserName = "user";
  r.ProxyPort = 3128;
  ConnectionProxy con{"before", "before pw", "before user", 1};
  SetConnectionProxy(con, &r);
  if (c.changed) {
    EXPECT_EQ(con.host, "proxy");
    EXPECT_EQ(con.password, "pw");
    EXPECT_EQ(con.userName, "user");
    EXPECT_EQ(con.port, 3128);
  } else {
    EXPECT_EQ(con.host, "before");
    EXPECT_EQ(con.password, "before pw");
    EXPECT_EQ(con.userName, "before user");
    EXPECT_EQ(con.port, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionProxyOptions,
                         ::testing::Values(ConnectionCase{"in use", true, true, true},
                                           ConnectionCase{"not in use", true, false, false},
                                           ConnectionCase{"not loaded", false, true, false}),
                         test::TestNames());

TEST_F(ProxySettingsTest, RefreshReadsOptionsIniIntoTheConnection) {
  WriteOptions("[Internet]\nUseProxy=1\nProxyName=px\nProxyPort=8080\n");
  ConnectionProxy con;
  RefreshConnectionProxy(con);
  EXPECT_EQ(con.host, "px");
  EXPECT_EQ(con.port, 8080);

  WriteOptions("[Internet]\nUseProxy=0\nProxyName=other\n");
  ConnectionProxy untouched{"mine", "", "", 9};
  now_ += 11;
  RefreshConnectionProxy(untouched);
  EXPECT_EQ(untouched.host, "mine") << "UseProxy 0 leaves the connection's options";
  EXPECT_EQ(untouched.port, 9);
}

}  // namespace
}  // namespace zqt
