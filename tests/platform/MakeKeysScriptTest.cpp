// The key file that ./run.sh makes with scripts/make-keys.sh holds the
// program's secrets: it must be private to the user (0600) however it is made,
// whatever an earlier run left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/system/KeyFile.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;

int ModeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

struct KeysCase {
  const char* name;
  const char* callerUmask;
  bool staleTemporary;   // a keys.ini.tmp of mode 0644 is left from an earlier run
  bool linkedTemporary;  // keys.ini.tmp is a link to a file elsewhere
  bool readableKeyFile;  // a keys.ini of mode 0644 exists already
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.callerUmask, c.staleTemporary, c.linkedTemporary, c.readableKeyFile);
}

class MakeKeysScript : public ::testing::TestWithParam<KeysCase> {};

TEST_P(MakeKeysScript, LeavesAPrivateKeyFile) {
  const KeysCase& c = GetParam();
  const fs::path config = test::TestHome() / "config";
  const fs::path dir = config / "Brenmor" / "VUK";
  const fs::path keys = dir / "keys.ini";
  const fs::path tmp = dir / "keys.ini.tmp";
  const fs::path elsewhere = test::TestHome() / "elsewhere.txt";
  if (c.staleTemporary || c.linkedTemporary || c.readableKeyFile) fs::create_directories(dir);
  if (c.staleTemporary) {
    std::ofstream(tmp) << "half written";
    ::chmod(tmp.c_str(), 0644);
  }
  if (c.linkedTemporary) {
    std::ofstream(elsewhere) << "not ours";
    fs::create_symlink(elsewhere, tmp);
  }
  if (c.readableKeyFile) {
    std::ofstream(keys) << "[Keys]\nLinkSecret=kept\n";
    ::chmod(keys.c_str(), 0644);
  }

  const std::string command = std::string("cd '") + test::TestHome().string() + "' && umask " +
                              c.callerUmask + " && XDG_CONFIG_HOME='" + config.string() + "' bash '" +
                              ZQT_SOURCE_DIR + "/scripts/make-keys.sh'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_EQ(ModeOf(keys), 0600);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(keys, text));
  if (c.readableKeyFile) {
    EXPECT_EQ(text, "[Keys]\nLinkSecret=kept\n");
  } else {
    for (const char* key : {"SystemPassphrase=", "RatesPassphrase=", "LinkSecret=", "OptionsKey="})
      EXPECT_NE(text.find(key), std::string::npos) << key;
    // The packed cipher's check value reads as 32 bits of hex, the built-in
    // passphrase is 16 hex digits, and no rates server is configured.
    KeyFile made;
    ASSERT_TRUE(made.Load(keys.string()));
    EXPECT_TRUE(made.CipherCheck().has_value()) << "CipherCheck";
    const std::string builtIn = made.Value(keys::kBuiltInPassphrase);
    EXPECT_EQ(builtIn.size(), 16u);
    EXPECT_EQ(builtIn.find_first_not_of("0123456789ABCDEF"), std::string::npos) << builtIn;
    EXPECT_NE(made.Value(keys::kSystemPassphrase), made.Value(keys::kRatesPassphrase)) << "values are random";
    // Signed click links work out of the box: the template holds both placeholders.
    const std::string linkTemplate = made.Value("ClickLinkTemplate");
    EXPECT_NE(linkTemplate.find("#attributes.id#"), std::string::npos) << linkTemplate;
    EXPECT_NE(linkTemplate.find("#zpw#"), std::string::npos) << linkTemplate;
    std::string missing;
    EXPECT_FALSE(made.RatesServer(&missing).has_value());
    EXPECT_EQ(missing, "RatesHost");
    for (const char* key : {"RatesHost=\n", "RatesPort=\n", "RatesDatabase=\n", "RatesUser=\n",
                            "RatesPassword=\n", "RatesTls=\n"})
      EXPECT_NE(text.find(key), std::string::npos) << "listed empty for its operator: " << key;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
  if (c.linkedTemporary) {
    std::string other;
    ASSERT_TRUE(ReadFileBytes(elsewhere, other));
    EXPECT_EQ(other, "not ours");
  }
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename(), "keys.ini") << "left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeKeysScript,
                         ::testing::Values(KeysCase{"fresh", "022", false, false, false},
                                           KeysCase{"open umask", "000", false, false, false},
                                           KeysCase{"stale temporary", "022", true, false, false},
                                           KeysCase{"linked temporary", "022", false, true, false},
                                           KeysCase{"readable key file", "022", false, false, true}),
                         test::TestNames());

}  // namespace
}  // namespace zqt
