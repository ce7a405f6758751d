// The rates update end to end against a real rates server
// (scripts/test-mariadb.sh): a build made by the maker's tool is inserted,
// fetched, installed and exported; a wrong password, a server that stops
// answering mid-way, a damaged blob and a build that does not read each give
// their message and lose nothing (the download copy, the library and the
// exported version stay).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RatesTestData.h"
#include "app/rates/ProgramRatesUpdate.h"
#include "app/rates/RatesServerFixture.h"
#include "app/rates/TdmZopalXMySql.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return bytes;
}

// A rates-data file made by the maker's tool from SmallSource; its bytes.
std::string ToolBuild(double version, int build) {
  const fs::path folder = test::TestHome() / ("build" + std::to_string(build));
  fs::create_directories(folder);
  const fs::path source = folder / "source.txt";
  std::ofstream(source) << test::SmallSource(version, build);
  const fs::path keys = folder / "keys.ini";
  std::ofstream(keys) << "[Keys]\nRatesPassphrase=" << test::TestRatesKey().passphrase
                      << "\nCipherCheck=1CEB00DA\n";
  const fs::path out = folder / "K7QAU.dat";
  const std::string command = "\"" + test::MakeRatesDataTool().string() + "\" \"" + source.string() +
                              "\" \"" + out.string() + "\" --keys \"" + keys.string() + "\" >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return ReadAll(out);
}

// Holds the server module and one package's update over it.
template <class Fixture>
class RatesUpdateOver : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    this->InstallProgramKeys();
    folders_ = test::MakeRatesFolders();
    db_ = std::make_unique<TdmZopalXMySql>();
    db_->conRatesServer().connectTimeoutSeconds = 2;
    db_->conRatesServer().readTimeoutSeconds = 2;
    db_->conRatesServer().writeTimeoutSeconds = 2;
    TZopalXCallbacks callbacks;
    callbacks.OnDownloaded = [this](TZopalXApp&) { ++downloaded_; };
    callbacks.OnUpToDate = [this](TZopalXApp&) { ++upToDate_; };
    callbacks.BuildText = [] { return std::string(" build text"); };
    update_ = std::make_unique<TZopalXApp>("AU", folders_, test::TestRatesKey(),
                                           RatesServerFetcher(*db_, "AU"), callbacks);
  }

  // A good earlier download, exported: what a failed update must not lose.
  void InstallEarlierBuild() {
    this->InsertBuild(test::RatesServerFixture::PackBlob(ToolBuild(45000.5, 1)));
    test::Boxes().Expect("Updated Rates:");
    update_->Update(false);
    ASSERT_EQ(downloaded_, 1);
    download_ = ReadAll(update_->DownloadCopy());
    exported_ = ReadAll(Lib("Federal/FedCash.ci2"));
  }

  void ExpectNothingLost() {
    EXPECT_EQ(ReadAll(update_->DownloadCopy()), download_);
    EXPECT_EQ(ReadAll(Lib("Federal/FedCash.ci2")), exported_);
    EXPECT_EQ(update_->Log().ReadFloat("ver", 0), 45000.5);
    EXPECT_FALSE(fs::exists(update_->TempCopy()));
  }

  fs::path Lib(const std::string& relative) const { return fs::path(folders_.libraryFolder) / relative; }

  RatesFolders folders_;
  std::unique_ptr<TdmZopalXMySql> db_;
  std::unique_ptr<TZopalXApp> update_;
  int downloaded_ = 0;
  int upToDate_ = 0;
  std::string download_;
  std::string exported_;
};

using RatesUpdateServer = RatesUpdateOver<test::RatesServerFixture>;
using RatesUpdateStalledServer = RatesUpdateOver<test::StallableRatesServerFixture>;

TEST_F(RatesUpdateServer, ToolBuildIsFetchedInstalledAndExported) {
  const std::string build = ToolBuild(45000.5, 1);
  InsertBuild(PackBlob(build));
  test::Boxes().Expect(MsgDlgType::Information, "Updated Rates: build text");
  update_->Update(false);
  EXPECT_EQ(update_->LastMessage(), "");
  EXPECT_EQ(ReadAll(update_->DownloadCopy()), build);
  EXPECT_EQ(downloaded_, 1);
  EXPECT_EQ(update_->LastExportCount(), 3);
  EXPECT_TRUE(fs::exists(Lib("Federal/FedCash.ci2")));
  EXPECT_TRUE(fs::exists(Lib("NSW/NSWCourt.ci2")));
  EXPECT_EQ(update_->Log().ReadFloat("ver", 0), 45000.5);
  EXPECT_EQ(update_->Log().ReadInt("GetBestBuild", 0), 1);

  update_->Update(false);
  EXPECT_EQ(upToDate_, 1) << "the same build again is up to date";
}

TEST_F(RatesUpdateServer, WrongPasswordGivesItsMessageAndLosesNothing) {
  InstallEarlierBuild();
  InsertBuild(PackBlob(ToolBuild(45001.5, 2)));
  ProgramKeys().Set(keys::kRatesPassword, "not-the-password");
  test::Boxes().Expect(MsgDlgType::Error, kFetchConnectionError);
  update_->Update(false);
  EXPECT_NE(update_->LastMessage().find("refused the login"), std::string::npos) << update_->LastMessage();
  ExpectNothingLost();
}

TEST_F(RatesUpdateServer, DamagedBlobGivesItsMessageAndLosesNothing) {
  InstallEarlierBuild();
  InsertBuild("this is no deflated rates data");
  test::Boxes().Expect(MsgDlgType::Error, kFetchNoFile);
  update_->Update(false);
  ExpectNothingLost();
}

TEST_F(RatesUpdateServer, BuildOfAnotherPassphraseIsNotInstalled) {
  InstallEarlierBuild();
  // A blob that inflates, but whose rates data was enciphered with another key.
  std::string source = test::SmallSource(46000, 3);
  const fs::path other = test::TestHome() / "other.dat";
  PackKey key = test::TestRatesKey();
  key.passphrase = "someone else's";
  test::WriteRatesSource(other, source, key);
  InsertBuild(PackBlob(ReadAll(other)));
  test::Boxes().Expect(MsgDlgType::Error,
                       std::string(kRatesNotKept) + "\r\nThe downloaded rates data could not be read: ");
  update_->Update(false);
  EXPECT_FALSE(update_->Log().ReadBool("TmpDatReadable", true));
  EXPECT_EQ(upToDate_, 0) << "a build that was not kept never passes for the latest";
  ExpectNothingLost();
}

TEST_F(RatesUpdateStalledServer, ServerStoppedMidWayGivesItsMessageAndLosesNothing) {
  InstallEarlierBuild();
  InsertBuild(PackBlob(ToolBuild(45001.5, 2)));
  SetFetchStageHook([this](FetchStage stage) {
    if (stage == FetchStage::Connected) StopServer();
  });
  test::Boxes().Expect(MsgDlgType::Error, kFetchConnectionError);
  update_->Update(false);
  SetFetchStageHook(nullptr);
  ResumeServer();
  EXPECT_NE(update_->LastMessage().find("did not answer in time"), std::string::npos)
      << update_->LastMessage();
  ExpectNothingLost();
}

}  // namespace
}  // namespace zqt
