// The key file holds the program's secrets and the rates server's login: values
// read as written (names without regard to case, the first of duplicates), a
// missing file or key "not configured" with a message that names the key but
// never a value, and the rates server's login checked as a whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/system/KeyFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

fs::path WriteKeys(const std::string& text) {
  const fs::path dir = fs::path(KeyFile::DefaultPath()).parent_path();
  fs::create_directories(dir);
  const fs::path file = dir / "keys.ini";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

TEST(KeyFile, DefaultPathIsInTheUsersConfigurationFolder) {
  EXPECT_EQ(fs::path(KeyFile::DefaultPath()), test::TestHome() / ".config" / "Brenmor" / "VUK" / "keys.ini");
}

TEST(KeyFile, ReadsValuesByNameWithoutRegardToCase) {
  WriteKeys(
      "; made by hand\r\n[Other]\r\nLinkSecret=not this one\r\n[keys]\r\nlinksecret = s3cr=t \r\n"
      "LINKSECRET=second\r\nRatesPassphrase=\"quoted\"\r\nCipherCheck=$12AB34cd\r\n");
  KeyFile keys;
  ASSERT_TRUE(keys.Load());
  EXPECT_EQ(keys.errorString(), "");
  EXPECT_EQ(keys.Value(keys::kLinkSecret), "s3cr=t");
  EXPECT_EQ(keys.Value(keys::kRatesPassphrase), "quoted");
  EXPECT_TRUE(keys.Has("CIPHERCHECK"));
  EXPECT_EQ(keys.CipherCheck(), 0x12AB34CDu);
  EXPECT_FALSE(keys.Has(keys::kSystemPassphrase));
  EXPECT_EQ(keys.Value(keys::kSystemPassphrase), "");
}

TEST(KeyFile, MissingFileIsNotConfiguredAndSaysSo) {
  KeyFile keys;
  keys.Set(keys::kLinkSecret, "left from before");
  EXPECT_FALSE(keys.Load());
  EXPECT_FALSE(keys.Has(keys::kLinkSecret)) << "a load starts afresh";
  EXPECT_NE(keys.errorString().find("does not exist"), std::string::npos) << keys.errorString();
  EXPECT_NE(keys.errorString().find(KeyFile::DefaultPath()), std::string::npos);
  std::string missing;
  EXPECT_FALSE(keys.RatesServer(&missing).has_value());
  EXPECT_EQ(missing, "RatesHost");
  EXPECT_EQ(keys.NotConfiguredMessage("The rates server", missing),
            "The rates server is not configured: RatesHost is missing from the key file " +
                KeyFile::DefaultPath() + ".");
}

TEST(KeyFile, ClearForgetsEverything) {
  const fs::path file = WriteKeys("[Keys]\nLinkSecret=abc\n");
  KeyFile keys;
  ASSERT_TRUE(keys.Load(file.string()));
  EXPECT_EQ(keys.path(), file.string());
  keys.Clear();
  EXPECT_FALSE(keys.Has(keys::kLinkSecret));
  EXPECT_EQ(keys.path(), "");
}

TEST(KeyFile, AssignmentReplacesEveryValue) {
  KeyFile target;
  target.Set(keys::kLinkSecret, "old secret");
  target.Set(keys::kOptionsKey, "old options key");
  KeyFile source;
  source.Set(keys::kLinkSecret, "new secret");
  target = source;
  EXPECT_EQ(target.Value(keys::kLinkSecret), "new secret");
  EXPECT_FALSE(target.Has(keys::kOptionsKey));
  const KeyFile& same = target;
  target = same;
  EXPECT_EQ(target.Value(keys::kLinkSecret), "new secret");
}

struct CheckCase {
  const char* name;
  const char* text;
  bool valid;
  std::uint32_t value;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.text, c.valid, c.value);
}

class CipherCheckValue : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CipherCheckValue, IsReadAsHexadecimal) {
  const CheckCase& c = GetParam();
  KeyFile keys;
  keys.Set(keys::kCipherCheck, c.text);
  const auto v = keys.CipherCheck();
  ASSERT_EQ(v.has_value(), c.valid);
  if (c.valid) {
    EXPECT_EQ(*v, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CipherCheckValue,
                         ::testing::Values(CheckCase{"plain digits", "DEADBEEF", true, 0xDEADBEEFu},
                                           CheckCase{"dollar prefix", "$1f", true, 0x1Fu},
                                           CheckCase{"0x prefix", "0x00C0FFEE", true, 0xC0FFEEu},
                                           CheckCase{"empty", "", false, 0},
                                           CheckCase{"prefix alone", "0x", false, 0},
                                           CheckCase{"beyond 32 bits", "123456789", false, 0},
                                           CheckCase{"not hex", "12G4", false, 0},
                                           CheckCase{"negative", "-1", false, 0}),
                         test::TestNames());

struct LoginCase {
  const char* name;
  const char* host;
  const char* port;
  const char* tls;
  const char* user;
  const char* missing;  // empty: the login is complete
  std::uint16_t wantPort;
  bool wantTls;
};
void PrintTo(const LoginCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.host, c.port, c.tls, c.user, c.missing, c.wantPort, c.wantTls);
}

class RatesServerLoginFromKeys : public ::testing::TestWithParam<LoginCase> {};

TEST_P(RatesServerLoginFromKeys, IsCompleteOrNamesWhatIsMissing) {
  const LoginCase& c = GetParam();
  std::string text = "[Keys]\nRatesDatabase=rates\nRatesPassword=pw\n";
  for (auto [key, value] :
       {std::pair{"RatesHost", c.host}, {"RatesPort", c.port}, {"RatesTls", c.tls}, {"RatesUser", c.user}})
    if (value) text += std::string(key) + "=" + value + "\n";
  WriteKeys(text);
  KeyFile keys;
  ASSERT_TRUE(keys.Load());
  std::string missing;
  const auto login = keys.RatesServer(&missing);
  if (*c.missing) {
    EXPECT_FALSE(login.has_value());
    EXPECT_EQ(missing, c.missing);
    const std::string message = keys.NotConfiguredMessage("The rates server", missing);
    EXPECT_EQ(message.find("pw"), std::string::npos) << "a value is never shown: " << message;
    return;
  }
  ASSERT_TRUE(login.has_value()) << missing;
  EXPECT_EQ(login->host, c.host);
  EXPECT_EQ(login->port, c.wantPort);
  EXPECT_EQ(login->tls, c.wantTls);
  EXPECT_EQ(login->database, "rates");
  EXPECT_EQ(login->user, c.user);
  EXPECT_EQ(login->password, "pw");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatesServerLoginFromKeys,
    ::testing::Values(
        LoginCase{"remote host defaults to tls and port 3306", "rates.example.org", nullptr, nullptr, "ro",
                  "", 3306, true},
        LoginCase{"loopback address defaults to plain", "127.0.0.1", "3307", nullptr, "ro", "", 3307, false},
        LoginCase{"localhost in any case defaults to plain", "LocalHost", "", "", "ro", "", 3306, false},
        LoginCase{"tls asked for on loopback", "127.0.0.1", nullptr, "1", "ro", "", 3306, true},
        LoginCase{"tls switched off for a remote host", "10.1.2.3", "1", "0", "ro", "", 1, false},
        LoginCase{"no host", nullptr, nullptr, nullptr, "ro", "RatesHost", 0, false},
        LoginCase{"empty user", "127.0.0.1", nullptr, nullptr, "", "RatesUser", 0, false},
        LoginCase{"port zero", "127.0.0.1", "0", nullptr, "ro", "RatesPort", 0, false},
        LoginCase{"port too large", "127.0.0.1", "65536", nullptr, "ro", "RatesPort", 0, false},
        LoginCase{"port with text", "127.0.0.1", "33o6", nullptr, "ro", "RatesPort", 0, false},
        LoginCase{"tls neither 0 nor 1", "127.0.0.1", nullptr, "yes", "ro", "RatesTls", 0, false}),
    test::TestNames());

// Who may change the key file decides whether it is used: the owner's and the
// bits are given to the load (the tests run as root, whom no mode stops).
struct TrustCase {
  const char* name;
  unsigned owner;  // the file's owner; the user is 1000
  unsigned mode;
  bool loaded;
  const char* stderrPiece;  // what stderr says (empty: nothing)
};
void PrintTo(const TrustCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.owner, c.mode, c.loaded, c.stderrPiece);
}

class KeyFileTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(KeyFileTrust, OnlyAFileNobodyElseCanChangeIsUsed) {
  const TrustCase& c = GetParam();
  const fs::path file = WriteKeys("[Keys]\nLinkSecret=s3cret\nRatesHost=rates.example.org\n");
  constexpr unsigned kUser = 1000;
  const PathFactsSource facts = [&](const std::string& path) {
    EXPECT_EQ(path, file.string());
    PathFacts f = StatPath(path);
    f.owner = c.owner;
    f.mode = c.mode;
    return f;
  };
  KeyFile keys;
  ::testing::internal::CaptureStderr();
  const bool loaded = keys.Load(file.string(), facts, kUser);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(loaded, c.loaded);
  EXPECT_EQ(keys.Has(keys::kLinkSecret), c.loaded);
  if (*c.stderrPiece) {
    EXPECT_NE(said.find(c.stderrPiece), std::string::npos) << said;
  } else {
    EXPECT_EQ(said, "");
  }
  EXPECT_EQ(said.find("s3cret"), std::string::npos) << "a value is never shown";
  if (!c.loaded) {
    EXPECT_NE(keys.errorString().find(c.stderrPiece), std::string::npos) << keys.errorString();
    // A feature that needs a key gives the reason, not "missing".
    const std::string message = keys.NotConfiguredMessage("The link signing", keys::kLinkSecret);
    EXPECT_NE(message.find(c.stderrPiece), std::string::npos) << message;
    EXPECT_EQ(message.find("missing"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFileTrust,
    ::testing::Values(
        TrustCase{"private", 1000, 0600, true, ""}, TrustCase{"owner read only", 1000, 0400, true, ""},
        TrustCase{"root owned", 0, 0600, true, ""},
        TrustCase{"readable by others", 1000, 0644, true, "can be read by other users (mode 644)"},
        TrustCase{"readable by group", 1000, 0640, true, "can be read by other users (mode 640)"},
        TrustCase{"writable by group", 1000, 0660, false, "can be changed by other users (mode 660)"},
        TrustCase{"writable by others", 1000, 0602, false, "can be changed by other users (mode 602)"},
        TrustCase{"another users file", 1001, 0600, false, "belongs to another user"}),
    test::TestNames());

// When the file's owner and mode cannot be read, nothing says who may change
// it: it is refused as one that others can change, with the system's reason
// where there is one.
struct UncheckedCase {
  const char* name;
  int error;  // the errno the facts come with; 0: none
};
void PrintTo(const UncheckedCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.error); }

class KeyFileUnchecked : public ::testing::TestWithParam<UncheckedCase> {};

TEST_P(KeyFileUnchecked, IsNotUsed) {
  const UncheckedCase& c = GetParam();
  const fs::path file = WriteKeys("[Keys]\nLinkSecret=s3cret\nRatesHost=rates.example.org\n");
  const PathFactsSource facts = [&](const std::string&) {
    PathFacts f;  // what a failed stat gives: nothing known
    f.error = c.error;
    return f;
  };
  KeyFile keys;
  ::testing::internal::CaptureStderr();
  const bool loaded = keys.Load(file.string(), facts, 1000);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(keys.Has(keys::kLinkSecret));
  EXPECT_FALSE(keys.Has(keys::kRatesHost));
  const std::string reason = c.error != 0 ? std::string(" (") + std::strerror(c.error) + ")" : "";
  const std::string expected =
      "The key file " + file.string() + " cannot be checked" + reason + ", so it is not used.";
  EXPECT_EQ(keys.errorString(), expected);
  EXPECT_NE(said.find(expected), std::string::npos) << said;
  EXPECT_EQ(said.find("s3cret"), std::string::npos) << "a value is never shown";
  // A feature that needs a key gives the reason, not "missing".
  EXPECT_EQ(keys.NotConfiguredMessage("The rates server", keys::kRatesHost),
            "The rates server is not configured: " + expected);
}

// The same holds for the real path: links that go round hide whether there is a
// file at all, and say so instead of "does not exist".
TEST(KeyFileUncheckedPath, LinksGoingRoundAreNotTakenForAMissingFile) {
  const fs::path loop = test::TestHome() / "keys-loop.ini";
  fs::create_symlink(loop, loop);
  KeyFile keys;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(keys.Load(loop.string()));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(keys.errorString(), "The key file " + loop.string() + " cannot be checked (" +
                                    std::strerror(ELOOP) + "), so it is not used.");
  EXPECT_EQ(keys.NotConfiguredMessage("The rates server", keys::kRatesHost),
            "The rates server is not configured: " + keys.errorString());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyFileUnchecked,
                         ::testing::Values(UncheckedCase{"permission denied", EACCES},
                                           UncheckedCase{"too many links", ELOOP},
                                           UncheckedCase{"no reason given", 0}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
