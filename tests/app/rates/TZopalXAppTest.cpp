#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RatesTestData.h"
#include "app/rates/TZopalXApp.h"
#include "common/files/FileCopy.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

// What a copy on disk is.
enum class Copy {
  None,      // no file
  Good,      // reads whole, series and rates
  NoRates,   // reads, but its rates table is empty
  OtherKey,  // enciphered with another passphrase
};

void WriteCopy(const fs::path& file, Copy kind, double version, int build) {
  PackKey key = test::TestRatesKey();
  switch (kind) {
    case Copy::None:
      return;
    case Copy::Good:
      break;
    case Copy::NoRates: {
      std::string source = test::SmallSource(version, build);
      source.resize(source.find("[rates]"));
      test::WriteRatesSource(file, source + "[rates]\nMaster | Percent\n", key);
      return;
    }
    case Copy::OtherKey:
      key.passphrase = "another passphrase";
      break;
  }
  test::WriteSmallRates(file, version, build, key);
}

struct CompareCase {
  const char* name;
  Copy local;
  double localVersion;
  Copy download;
  double downloadVersion;
  int source;
  double version;
  int build;  // the local copy is build 1, the download build 2
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  test::PrintFields(os, c.local, c.localVersion, c.download, c.downloadVersion, c.source, c.version, c.build);
}

class CompareCopiesTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareCopiesTest, PicksTheNewestCopyThatReads) {
  const CompareCase& c = GetParam();
  const RatesFolders folders = test::MakeRatesFolders();
  TZopalXApp update("AU", folders, test::TestRatesKey(), nullptr);
  WriteCopy(update.LocalCopy(), c.local, c.localVersion, 1);
  WriteCopy(update.DownloadCopy(), c.download, c.downloadVersion, 2);

  update.GetBest();
  const BestRatesCopy& best = update.Best();
  EXPECT_EQ(best.source, c.source);
  EXPECT_EQ(best.version, c.version);
  EXPECT_EQ(best.build, c.build);
  EXPECT_EQ(best.file, c.source == 2 ? update.DownloadCopy() : update.LocalCopy());
  EXPECT_EQ(update.Log().ReadInt("GetBestSrc", -1), c.source);
  EXPECT_EQ(update.Log().ReadInt("GetBestBuild", -1), c.build);
  EXPECT_EQ(update.Log().ReadText("GetBest"), best.file);
  EXPECT_NEAR(update.Log().ReadDateTime("LastGetBestStamp", -1), c.version, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CompareCopiesTest,
    ::testing::Values(
        CompareCase{"local newer than download", Copy::Good, 45000.5, Copy::Good, 45000.25, 1, 45000.5, 1},
        CompareCase{"equal versions keep the local copy", Copy::Good, 45000.5, Copy::Good, 45000.5, 1,
                    45000.5, 1},
        CompareCase{"download newer", Copy::Good, 45000.25, Copy::Good, 45000.5, 2, 45000.5, 2},
        CompareCase{"local without rates counts as none", Copy::NoRates, 45000.5, Copy::Good, 45000.25, 2,
                    45000.25, 2},
        CompareCase{"damaged newer download ignored", Copy::Good, 45000.25, Copy::OtherKey, 45001, 1,
                    45000.25, 1},
        CompareCase{"damaged local ignored", Copy::OtherKey, 45001, Copy::Good, 45000, 2, 45000, 2},
        CompareCase{"only the download", Copy::None, 0, Copy::Good, 45000, 2, 45000, 2},
        CompareCase{"neither copy", Copy::None, 0, Copy::None, 0, 1, 0, 0},
        CompareCase{"version cut to eight decimals", Copy::Good, 45000.123456789, Copy::None, 0, 1,
                    45000.12345678, 1}),
    test::TestNames());

// A fetcher that saves a chosen copy, or fails as told; counts its calls.
struct FakeServer {
  Copy copy = Copy::Good;
  double version = 0;
  int build = 0;
  bool reached = true;
  std::string message;
  std::string bytes;  // when set: saved as they are
  int calls = 0;

  RatesFetcher Fetcher() {
    return [this](const std::string& target) {
      ++calls;
      RatesFetchResult result;
      result.reached = reached;
      if (!message.empty()) {
        result.message = message;
        return result;
      }
      if (!reached) return result;
      if (!bytes.empty()) {
        EXPECT_TRUE(WriteFileAtomic(target, bytes));
      } else {
        WriteCopy(target, copy, version, build);
      }
      result.saved = true;
      return result;
    };
  }
};

class TZopalXAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = test::MakeRatesFolders();
    callbacks_.OnInstalled = [this](TZopalXApp&) { ++installed_; };
    callbacks_.OnDownloaded = [this](TZopalXApp&) { ++downloaded_; };
    callbacks_.OnUpToDate = [this](TZopalXApp&) { ++upToDate_; };
    callbacks_.BuildText = [] { return std::string("\r\nBuild text"); };
  }

  std::unique_ptr<TZopalXApp> Make(PackKey key = test::TestRatesKey()) {
    return std::make_unique<TZopalXApp>("AU", folders_, key, server_.Fetcher(), callbacks_);
  }

  static std::string Bytes(const std::string& file) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    return bytes;
  }

  fs::path Lib(const std::string& relative) const { return fs::path(folders_.libraryFolder) / relative; }

  RatesFolders folders_;
  FakeServer server_;
  TZopalXCallbacks callbacks_;
  int installed_ = 0;
  int downloaded_ = 0;
  int upToDate_ = 0;
};

TEST_F(TZopalXAppTest, CreationRecordsWhereTheCopiesAre) {
  auto update = Make();
  EXPECT_EQ(update->LocalCopy(), folders_.programFolder + "/K7QAU.dat");
  EXPECT_EQ(update->DownloadCopy(), folders_.dataFolder + "/K7QAU.dat");
  EXPECT_EQ(update->TempCopy(), folders_.tempFolder + "/K7QAU.dat");
  EXPECT_EQ(update->Log().FileName(), folders_.logFolder + "/K7QAU.log");
  EXPECT_EQ(update->Log().ReadText("LocDat"), update->LocalCopy());
  EXPECT_FALSE(update->Log().ReadBool("LocDatExists", true));
  EXPECT_EQ(update->Log().ReadText("WinTempPath"), folders_.tempFolder);
  EXPECT_TRUE(update->Log().ReadBool("WinTempPathExists", false));
  EXPECT_EQ(update->Log().ReadText("aDownloadFolder"), folders_.dataFolder);
  EXPECT_TRUE(update->Log().ReadBool("aDownloadFolderExists", false));
}

TEST_F(TZopalXAppTest, NewerBuildIsInstalledExportedAndAnnounced) {
  auto update = Make();
  WriteCopy(update->LocalCopy(), Copy::Good, 45000, 1);
  server_.version = 45001.5;
  server_.build = 2;
  test::Boxes().Expect(MsgDlgType::Information, "Updated Rates:\r\nBuild text");
  update->Update(false);

  EXPECT_EQ(server_.calls, 1);
  EXPECT_FALSE(fs::exists(update->TempCopy())) << "the fetched copy is deleted once installed";
  TdmZQU reader("AU", test::TestRatesKey());
  ASSERT_TRUE(reader.Open(update->DownloadCopy()));
  EXPECT_EQ(reader.Build(), 2);
  EXPECT_EQ(update->Best().source, 2);
  EXPECT_EQ(update->LastExportCount(), 3);
  EXPECT_TRUE(fs::exists(Lib("Federal/FedCash.ci2")));
  EXPECT_EQ(downloaded_, 1);
  EXPECT_EQ(installed_, 0);
  RatesLog& log = update->Log();
  EXPECT_EQ(log.ReadFloat("ver", 0), 45001.5);
  EXPECT_EQ(log.ReadInt("ExportAllCount", -1), 3);
  EXPECT_EQ(log.ReadInt("LastMyFileCopyResult", -9), kCopyDone);
  EXPECT_TRUE(log.ReadBool("TmpDatExists", false));
  EXPECT_TRUE(log.ReadBool("AppDatExists", false));
  EXPECT_EQ(log.ReadText("FBestFile"), update->DownloadCopy());
  EXPECT_EQ(log.ReadText("FOutFolder"), folders_.libraryFolder);
  EXPECT_GT(log.ReadDateTime("LastDownloadDat", 0), 45000);
}

TEST_F(TZopalXAppTest, SameBuildAgainIsUpToDateAndOnlyAskedForUpdatesSaySo) {
  auto update = Make();
  server_.version = 45001.5;
  server_.build = 2;
  test::Boxes().Expect("Updated Rates:");
  update->Update(true);
  EXPECT_EQ(downloaded_, 1);
  const std::string exportedAt = update->Log().ReadText("LastExportAll");

  update->Update(true);
  EXPECT_EQ(upToDate_, 0) << "a silent update says nothing";
  update->Update(false);
  EXPECT_EQ(upToDate_, 1);
  EXPECT_EQ(downloaded_, 1);
  EXPECT_EQ(update->Log().ReadText("LastExportAll"), exportedAt) << "nothing exported again";
}

TEST_F(TZopalXAppTest, FetchedCopyThatDoesNotReadNeverReplacesAGoodOne) {
  auto update = Make();
  WriteCopy(update->DownloadCopy(), Copy::Good, 45001, 2);
  update->Log().WriteFloat("ver", 45001);
  const std::string before = Bytes(update->DownloadCopy());

  server_.copy = Copy::OtherKey;
  server_.version = 46000;
  server_.build = 3;
  test::Boxes().Expect(MsgDlgType::Error, kRatesNotKept);
  update->Update(false);
  EXPECT_EQ(Bytes(update->DownloadCopy()), before);
  EXPECT_FALSE(update->Log().ReadBool("TmpDatReadable", true));
  EXPECT_NE(update->Log().ReadText("TmpDatError"), "");
  EXPECT_FALSE(fs::exists(update->TempCopy()));

  server_.copy = Copy::Good;
  server_.bytes = std::string(5000, 'x');
  test::Boxes().Expect(MsgDlgType::Error, kRatesNotKept);
  update->Update(false);
  EXPECT_EQ(Bytes(update->DownloadCopy()), before) << "damaged bytes never replace it either";

  server_.bytes.clear();
  server_.copy = Copy::NoRates;
  server_.version = 47000;
  test::Boxes().Expect(MsgDlgType::Error, kRatesNotKept);
  update->Update(false);
  EXPECT_EQ(Bytes(update->DownloadCopy()), before) << "nor does a newer copy without rates";
  EXPECT_EQ(upToDate_, 0) << "a build that was not kept never passes for the latest";
}

// What the server sends, for the builds that cannot be kept.
enum class Sent {
  OtherKey,  // a newer build enciphered with another passphrase
  Damaged,   // bytes that are no rates data
  HalfFile,  // the first half of a newer build
  TooShort,  // 1000 bytes
  NoRates,   // a newer build whose rates table is empty
  Good,      // a newer build that reads (the download folder refuses it)
};

struct NotKeptCase {
  const char* name;
  Sent sent;
  AtomicStep refused;  // the step at which the download copy's replacement fails
  const char* cause;   // what the box says after kRatesNotKept
};

void PrintTo(const NotKeptCase& c, std::ostream* os) { test::PrintFields(os, c.sent, c.refused, c.cause); }

class NotKeptTest : public TZopalXAppTest, public ::testing::WithParamInterface<NotKeptCase> {};

TEST_P(NotKeptTest, AskedForUpdateSaysWhyAndNeverClaimsTheLatest) {
  const NotKeptCase& c = GetParam();
  auto update = Make();
  WriteCopy(update->DownloadCopy(), Copy::Good, 45001, 2);
  update->Log().WriteFloat("ver", 45001);
  const std::string before = Bytes(update->DownloadCopy());
  server_.version = 46000;
  server_.build = 3;
  switch (c.sent) {
    case Sent::OtherKey:
      server_.copy = Copy::OtherKey;
      break;
    case Sent::Damaged:
      server_.bytes = std::string(5000, 'x');
      break;
    case Sent::HalfFile: {
      const fs::path whole = test::TestHome() / "whole.dat";
      WriteCopy(whole, Copy::Good, 46000, 3);
      server_.bytes = Bytes(whole.string());
      server_.bytes.resize(server_.bytes.size() / 2);
      ASSERT_GT(server_.bytes.size(), 1000u) << "half a build must pass the size check";
      break;
    }
    case Sent::TooShort:
      server_.bytes = std::string(1000, 'x');
      break;
    case Sent::NoRates:
      server_.copy = Copy::NoRates;
      break;
    case Sent::Good:
      break;
  }
  const std::string download = update->DownloadCopy();
  const AtomicStep refused = c.refused;
  const ScopedAtomicFault fault([download, refused](AtomicStep step, const fs::path& target) {
    return step == refused && target == download;
  });

  update->Update(true);
  EXPECT_TRUE(test::Boxes().Shown().empty()) << "the silent check stays silent";
  EXPECT_NE(update->LastMessage().find(c.cause), std::string::npos) << update->LastMessage();
  EXPECT_NE(update->Log().ReadText("TmpDatNotKept"), "");

  test::Boxes().Expect(MsgDlgType::Error, kRatesNotKept);
  update->Update(false);
  ASSERT_EQ(test::Boxes().Shown().size(), 1u);
  EXPECT_NE(test::Boxes().Shown()[0].text.find(c.cause), std::string::npos) << test::Boxes().Shown()[0].text;
  EXPECT_EQ(upToDate_, 0) << "\"You already have the latest rates.\" would be untrue";
  EXPECT_EQ(downloaded_, 0);
  EXPECT_EQ(Bytes(update->DownloadCopy()), before) << "the copy in use stays";
  EXPECT_EQ(update->Log().ReadFloat("ver", 0), 45001);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NotKeptTest,
    ::testing::Values(NotKeptCase{"another passphrase", Sent::OtherKey, AtomicStep::None,
                                  "The downloaded rates data could not be read: "},
                      NotKeptCase{"damaged blob that inflates", Sent::Damaged, AtomicStep::None,
                                  "The downloaded rates data could not be read: "},
                      NotKeptCase{"half a file", Sent::HalfFile, AtomicStep::None,
                                  "The downloaded rates data could not be read: "},
                      NotKeptCase{"too short", Sent::TooShort, AtomicStep::None,
                                  "The downloaded rates data is too short to be rates data (1000 bytes)."},
                      NotKeptCase{"no rates", Sent::NoRates, AtomicStep::None,
                                  "The downloaded rates data holds no rates."},
                      NotKeptCase{"download folder read-only", Sent::Good, AtomicStep::Create,
                                  "No copy could be written in the download folder "},
                      NotKeptCase{"download folder full", Sent::Good, AtomicStep::Write,
                                  "(the disk may be full or the folder read-only)"},
                      NotKeptCase{"old copy cannot be replaced", Sent::Good, AtomicStep::Replace,
                                  "could not be replaced."}),
    test::TestNames());

TEST_F(TZopalXAppTest, FailedCopyKeepsThePreviousDownload) {
  auto update = Make();
  WriteCopy(update->DownloadCopy(), Copy::Good, 45001, 2);
  update->Log().WriteFloat("ver", 45001);
  const std::string before = Bytes(update->DownloadCopy());
  server_.version = 46000;
  server_.build = 3;
  const std::string download = update->DownloadCopy();
  const ScopedAtomicFault fault([download](AtomicStep step, const fs::path& target) {
    return step == AtomicStep::Replace && target == download;
  });
  test::Boxes().Expect(MsgDlgType::Error, "The copy " + download + " could not be replaced.");
  update->Update(false);
  EXPECT_EQ(Bytes(update->DownloadCopy()), before);
  EXPECT_NE(update->Log().ReadInt("LastMyFileCopyResult", kCopyDone), kCopyDone);
  EXPECT_EQ(update->Log().ReadFloat("ver", 0), 45001);
  EXPECT_EQ(update->Best().build, 2);
}

TEST_F(TZopalXAppTest, SmallFetchedFileIsNotInstalledButTheExportCheckRuns) {
  auto update = Make();
  WriteCopy(update->LocalCopy(), Copy::Good, 45000, 1);
  server_.bytes = std::string(1000, 'x');
  test::Boxes().Expect(MsgDlgType::Error, "too short");
  test::Boxes().Expect("Updated Rates:");
  update->Update(false);
  EXPECT_FALSE(update->Log().ReadBool("TmpDatExists", true));
  EXPECT_FALSE(fs::exists(update->DownloadCopy()));
  EXPECT_EQ(installed_, 1) << "the shipped copy is exported on the first run";
  EXPECT_EQ(update->Log().ReadFloat("ver", 0), 45000);
}

TEST_F(TZopalXAppTest, FetchFailureIsShownOnlyWhenAskedFor) {
  auto update = Make();
  WriteCopy(update->LocalCopy(), Copy::Good, 45000, 1);
  server_.message = kFetchConnectionError;
  update->Update(true);
  EXPECT_EQ(update->LastMessage(), kFetchConnectionError);
  test::Boxes().Expect(MsgDlgType::Error, kFetchConnectionError);
  update->Update(false);
  EXPECT_EQ(update->Log().ReadText("ver"), "") << "nothing is exported after a failed fetch";
  EXPECT_EQ(installed_ + downloaded_ + upToDate_, 0);
}

TEST_F(TZopalXAppTest, UnreachableServerIsShownOnlyWhenAskedFor) {
  auto update = Make();
  WriteCopy(update->LocalCopy(), Copy::Good, 45000, 1);
  server_.reached = false;
  update->Update(true);
  EXPECT_TRUE(test::Boxes().Shown().empty()) << "the silent check stays silent";
  EXPECT_EQ(update->LastMessage(), kFetchUnreachable);

  test::Boxes().Expect(MsgDlgType::Error, kFetchUnreachable);
  update->Update(false);
  EXPECT_EQ(update->Log().ReadText("ver"), "") << "nothing is exported";
  EXPECT_NE(update->Log().ReadText("LastDownloadDat"), "");
  EXPECT_EQ(installed_ + downloaded_ + upToDate_, 0);

  server_.message = "Sorry, the rates server could not be reached.\r\nThe rates server x does not answer.";
  test::Boxes().Expect(MsgDlgType::Error, server_.message);
  update->Update(false);
}

TEST_F(TZopalXAppTest, IncompleteExportIsNotRecordedAsDone) {
  auto update = Make();
  std::string source = test::SmallSource(45000, 1);
  source.insert(source.find("[rates]"), "4 | AU | 0 | 0 | 1 | 0 | 1 | Bad | 4 | Bad | X | .. | | Bad\n");
  test::WriteRatesSource(update->LocalCopy(), source, test::TestRatesKey());
  test::Boxes().Expect("Updated Rates:");
  test::Boxes().Expect(MsgDlgType::Error, "1 of 4 rate series could not be written");
  update->ExportIfNewer();
  EXPECT_EQ(update->LastExportCount(), 3);
  ASSERT_EQ(update->LastExportProblems().size(), 1u);
  EXPECT_EQ(update->Log().ReadInt("ExportProblemCount", 0), 1);
  EXPECT_NE(update->Log().ReadText("ExportProblems").find("Series 4"), std::string::npos);
  EXPECT_EQ(update->Log().ReadText("ver"), "") << "the version is exported again next time";
  EXPECT_EQ(installed_, 1);
}

struct UnwrittenCase {
  const char* name;
  const char* refusedFile;  // under the library folder; empty: every file
  AtomicStep refused;
  int written;
};

void PrintTo(const UnwrittenCase& c, std::ostream* os) {
  test::PrintFields(os, c.refusedFile, c.refused, c.written);
}

class UnwrittenSeriesTest : public TZopalXAppTest, public ::testing::WithParamInterface<UnwrittenCase> {};

TEST_P(UnwrittenSeriesTest, AskedForUpdateSaysHowManyAndWhere) {
  const UnwrittenCase& c = GetParam();
  auto update = Make();
  server_.version = 45001.5;
  server_.build = 2;
  const std::string lib = folders_.libraryFolder + "/";
  const std::string only = c.refusedFile[0] != 0 ? lib + c.refusedFile : std::string();
  const AtomicStep refused = c.refused;
  const ScopedAtomicFault fault([lib, only, refused](AtomicStep step, const fs::path& target) {
    const std::string t = target.string();
    return step == refused && (only.empty() ? t.rfind(lib, 0) == 0 : t == only);
  });
  if (c.written > 0) test::Boxes().Expect(MsgDlgType::Information, "Updated Rates:");
  test::Boxes().Expect(MsgDlgType::Error, std::to_string(3 - c.written) +
                                              " of 3 rate series could not be written as interest rate "
                                              "files to " +
                                              folders_.libraryFolder + ":");
  update->Update(false);
  ASSERT_FALSE(test::Boxes().Shown().empty());
  const std::string& text = test::Boxes().Shown().back().text;
  const std::string failed = only.empty() ? lib + "Federal/FedCash.ci2" : only;
  EXPECT_NE(text.find(failed), std::string::npos) << "each file not written is named: " << text;
  EXPECT_EQ(update->LastExportCount(), c.written);
  EXPECT_EQ(downloaded_, c.written > 0 ? 1 : 0);
  EXPECT_EQ(update->Log().ReadText("ver"), "") << "the version is exported again next time";
  TdmZQU reader("AU", test::TestRatesKey());
  EXPECT_TRUE(reader.Open(update->DownloadCopy())) << "the download itself was kept";
}

INSTANTIATE_TEST_SUITE_P(Library, UnwrittenSeriesTest,
                         ::testing::Values(UnwrittenCase{"library read-only", "", AtomicStep::Create, 0},
                                           UnwrittenCase{"library full", "", AtomicStep::Write, 0},
                                           UnwrittenCase{"one file refused", "Federal/FedCash.ci2",
                                                         AtomicStep::Write, 2}),
                         test::TestNames());

TEST_F(TZopalXAppTest, UnwrittenSeriesOfASilentCheckAreOnlyLogged) {
  auto update = Make();
  server_.version = 45001.5;
  server_.build = 2;
  const std::string lib = folders_.libraryFolder + "/";
  const ScopedAtomicFault fault([lib](AtomicStep step, const fs::path& target) {
    return step == AtomicStep::Create && target.string().rfind(lib, 0) == 0;
  });
  update->Update(true);
  EXPECT_TRUE(test::Boxes().Shown().empty());
  EXPECT_NE(update->LastMessage().find("3 of 3 rate series"), std::string::npos) << update->LastMessage();
  EXPECT_EQ(update->Log().ReadInt("ExportProblemCount", 0), 3);
}

TEST_F(TZopalXAppTest, NoFileWrittenShowsNoUpdatedRates) {
  auto update = Make();
  std::string source = test::SmallSource(45000, 1);
  source = source.substr(0, source.find("1 | AU")) + "[rates]\nMaster | Percent\n1 | 1\n";
  test::WriteRatesSource(update->LocalCopy(), source, test::TestRatesKey());
  update->ExportIfNewer();
  EXPECT_EQ(update->LastExportCount(), 0);
  EXPECT_EQ(installed_, 0);
  EXPECT_TRUE(test::Boxes().Shown().empty());
}

TEST_F(TZopalXAppTest, RemovedTemporaryFolderIsMadeAgainPrivate) {
  auto update = Make();
  fs::remove_all(folders_.tempFolder);
  server_.version = 45001;
  server_.build = 2;
  test::Boxes().Expect("Updated Rates:");
  update->Update(false);
  EXPECT_EQ(downloaded_, 1);
  EXPECT_EQ(fs::status(folders_.tempFolder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TZopalXAppTest, MissingPassphraseSaysSo) {
  PackKey none;
  auto update = Make(none);
  test::Boxes().Expect(MsgDlgType::Error, "RatesPassphrase");
  update->Update(false);
  EXPECT_EQ(server_.calls, 0);
}

}  // namespace
}  // namespace zqt
