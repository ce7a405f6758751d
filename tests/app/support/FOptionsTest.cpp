// The options dialog: the proxy settings of options.ini shown, changed and
// saved on Accept (the password only in its protected form), an older plain
// password shown and stored protected, Cancel writing nothing, and a save
// that fails reported instead of dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/rates/ProtectedPassword.h"
#include "app/rates/ProxySettings.h"
#include "app/support/FOptions.h"
#include "common/system/KeyFile.h"
#include "platform/IniFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "ui_FOptions.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;
using test::Boxes;

constexpr const char* kKey = "the options key of this user";

void WhenOptionsOpen(QObject* context, const std::function<void(TFOpt&)>& action) {
  QTimer::singleShot(0, context, [action] {
    auto* dialog = qobject_cast<TFOpt*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
  QTimer::singleShot(3000, context, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramKeys().Set(keys::kOptionsKey, kKey);
    ini_ = DefaultOptionsIniFile();
    fs::create_directories(fs::path(ini_).parent_path());
  }
  void TearDown() override {
    ProgramKeys().Set(keys::kOptionsKey, "");
    ResetProxySettings();
  }
  static void Fill(TFOpt& d) {
    d.Form().cbUseProxy->setChecked(true);
    d.Form().cbUseProxyAuth->setChecked(true);
    d.Form().edProxyName->setText(QStringLiteral("proxy.example.org"));
    d.Form().edProxyUserName->setText(QStringLiteral("ann"));
    d.Form().edProxyPassword->setText(QStringLiteral("s3cret pass"));
    d.Form().edProxyPort->setValue(3128);
  }
  QWidget owner_;
  std::string ini_;
};

TEST_F(FOptionsTest, AcceptSavesTheSettingsWithTheProtectedPassword) {
  WhenOptionsOpen(&owner_, [](TFOpt& d) {
    // A first run shows the defaults.
    EXPECT_FALSE(d.Form().cbUseProxy->isChecked());
    EXPECT_TRUE(d.Form().edProxyName->text().isEmpty());
    EXPECT_EQ(d.Form().edProxyPort->value(), 0);
    EXPECT_EQ(d.Form().edProxyPassword->echoMode(), QLineEdit::Password);
    Fill(d);
    d.Form().sbAccept->click();
  });
  EXPECT_TRUE(ShowOptionsDialog(&owner_));

  const std::string text = FileText(ini_);
  EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  const IniFile ini(ini_);
  const std::string stored = ini.ReadString("Internet", "ProxyPassword", "");
  EXPECT_TRUE(IsProtectedText(stored)) << stored;

  ProxySettings back;
  LoadProxySettings(0, ini_, {}, &back);
  EXPECT_TRUE(back.UseProxy);
  EXPECT_TRUE(back.UseProxyAuth);
  EXPECT_EQ(back.ProxyName, "proxy.example.org");
  EXPECT_EQ(back.ProxyUserName, "ann");
  EXPECT_EQ(back.ProxyPassword, "s3cret pass");
  EXPECT_EQ(back.ProxyPort, 3128);
  // The program's own record follows what was saved.
  EXPECT_EQ(ProgramProxySettings().ProxyName, "proxy.example.org");

  // Opened again, the dialog shows what was saved.
  WhenOptionsOpen(&owner_, [](TFOpt& d) {
    EXPECT_TRUE(d.Form().cbUseProxyAuth->isChecked());
    EXPECT_EQ(d.Form().edProxyPassword->text().toStdString(), "s3cret pass");
    EXPECT_EQ(d.Form().edProxyPort->value(), 3128);
    d.Form().sbCancel->click();
  });
  EXPECT_FALSE(ShowOptionsDialog(&owner_));
}

TEST_F(FOptionsTest, OlderPlainPasswordIsShownAndStoredProtected) {
  std::ofstream(ini_)
      << "[Internet]\nUseProxy=1\nProxyName=old.proxy\nProxyPassword=plain old\nProxyPort=8080\n";
  WhenOptionsOpen(&owner_, [](TFOpt& d) {
    EXPECT_TRUE(d.Form().cbUseProxy->isChecked());
    EXPECT_EQ(d.Form().edProxyName->text().toStdString(), "old.proxy");
    EXPECT_EQ(d.Form().edProxyPassword->text().toStdString(), "plain old");
    EXPECT_EQ(d.Form().edProxyPort->value(), 8080);
    d.Form().sbAccept->click();
  });
  EXPECT_TRUE(ShowOptionsDialog(&owner_));
  EXPECT_EQ(FileText(ini_).find("plain old"), std::string::npos);
  std::string plain;
  ASSERT_TRUE(UnprotectText(IniFile(ini_).ReadString("Internet", "ProxyPassword", ""), kKey, plain));
  EXPECT_EQ(plain, "plain old");
}

TEST_F(FOptionsTest, CancelWritesNothing) {
  WhenOptionsOpen(&owner_, [](TFOpt& d) {
    Fill(d);
    d.Form().sbCancel->click();
  });
  EXPECT_FALSE(ShowOptionsDialog(&owner_));
  EXPECT_FALSE(fs::exists(ini_));
}

TEST_F(FOptionsTest, FailedSaveIsReported) {
  struct Case {
    const char* name;
    std::string iniFile;
    const char* key;
  };
  const fs::path blocker = test::TestHome() / "not-a-folder";
  std::ofstream(blocker) << "a file where the folder should be";
  const Case cases[] = {
      {"the file cannot be written", (blocker / "options.ini").string(), kKey},
      {"no key for the password", ini_, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramKeys().Set(keys::kOptionsKey, c.key);
    WhenOptionsOpen(&owner_, [](TFOpt& d) {
      Fill(d);
      d.Form().sbAccept->click();
    });
    Boxes().Expect(MsgDlgType::Error, "The options could not be saved");
    EXPECT_FALSE(ShowOptionsDialog(&owner_, c.iniFile));
    Boxes().VerifyAllShown();
    EXPECT_EQ(FileText(c.iniFile).find("s3cret"), std::string::npos);
  }
}

TEST_F(FOptionsTest, PasswordOfAnotherKeyAsksToBeTypedAgain) {
  std::string stored;
  ASSERT_TRUE(ProtectText("theirs", "somebody else's key", stored));
  std::ofstream(ini_) << "[Internet]\nProxyPassword=" << stored << "\n";
  TFOpt dialog(&owner_);
  ProxySettings settings;
  LoadProxySettings(0, ini_, {}, &settings);
  dialog.ShowSettings(settings);
  EXPECT_TRUE(dialog.Form().edProxyPassword->text().isEmpty());
  EXPECT_FALSE(dialog.Form().laPasswordNote->isHidden());
  EXPECT_FALSE(dialog.Form().laPasswordNote->text().isEmpty());
}

}  // namespace
}  // namespace zqt
