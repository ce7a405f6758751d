// The fetch of a build from a real rates server (scripts/test-mariadb.sh):
// the newest published build of the package lands in the target file; a
// refused login, a stalled server, a damaged blob, no build and no server each
// end with their message, the target untouched, and the login gone from the
// connection; the monitor never logs a credential.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/rates/PingHost.h"
#include "app/rates/RatesServerFixture.h"
#include "app/rates/TdmZopalXMySql.h"
#include "common/system/DeveloperMode.h"
#include "platform/AtomicFile.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;
using test::BuildRow;

// A stand-in for a rates-data file: bytes of every value, long enough to deflate.
std::string RatesData(const std::string& tag) {
  std::string s = "K7Q rates data " + tag + "\n";
  for (int i = 0; i < 3000; ++i)
    s.push_back(static_cast<char>((i * 7 + static_cast<int>(tag.size())) & 0xFF));
  return s;
}

std::string ReadAll(const fs::path& p) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(p, bytes)) << p;
  return bytes;
}

void ExpectCleared(const TdmZopalXMySql& db) {
  const RatesConnection& c = db.conRatesServer();
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(c.database, "");
  EXPECT_EQ(c.userName, "");
  EXPECT_EQ(c.password, "");
  EXPECT_EQ(c.server, "");
}

// A port of this machine that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

class RatesServerFetch : public test::RatesServerFixture {
 protected:
  void SetUp() override {
    RatesServerFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgramKeys();
    target_ = test::TestHome() / "tmp" / "fetched" / "K7QAU.dat";
  }

  BuildFetch Fetch(std::string_view package = "AU") {
    TdmZopalXMySql db;
    db.conRatesServer().connectTimeoutSeconds = 5;
    db.conRatesServer().readTimeoutSeconds = 5;
    BuildFetch r = db.FetchBuild(package, target_.string());
    ExpectCleared(db);
    return r;
  }

  // A file from an earlier download that a failed fetch must leave alone.
  void KeepOldFile() {
    fs::create_directories(target_.parent_path());
    ASSERT_TRUE(WriteFileAtomic(target_, "the previous download"));
  }
  void ExpectOldFileKept() { EXPECT_EQ(ReadAll(target_), "the previous download"); }

  fs::path target_;
};

TEST_F(RatesServerFetch, SavesTheNewestPublishedBuildOfThePackage) {
  InsertBuild(PackBlob(RatesData("old")));
  const int newest = InsertBuild(PackBlob(RatesData("newest")));
  InsertBuild(PackBlob(RatesData("unpublished")), BuildRow{.published = false});
  InsertBuild("", BuildRow{.withBlob = false});
  InsertBuild(PackBlob(RatesData("us")), BuildRow{.package = "US"});

  const BuildFetch r = Fetch("AU");
  ASSERT_EQ(r.outcome, FetchOutcome::Saved) << r.message;
  EXPECT_TRUE(r.saved);
  EXPECT_TRUE(r.reached);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.buildId, newest);
  EXPECT_EQ(ReadAll(target_), RatesData("newest"));
  EXPECT_EQ(r.bytes, static_cast<std::int64_t>(RatesData("newest").size()));
  for (const auto& e : fs::directory_iterator(target_.parent_path()))
    EXPECT_EQ(e.path().filename(), "K7QAU.dat") << "left behind";

  const BuildFetch us = Fetch("US");
  ASSERT_EQ(us.outcome, FetchOutcome::Saved) << us.message;
  EXPECT_EQ(ReadAll(target_), RatesData("us"));
}

TEST_F(RatesServerFetch, ReplacesAnEarlierDownload) {
  KeepOldFile();
  InsertBuild(PackBlob(RatesData("new")));
  const BuildFetch r = Fetch();
  ASSERT_EQ(r.outcome, FetchOutcome::Saved) << r.message;
  EXPECT_EQ(ReadAll(target_), RatesData("new"));
}

TEST_F(RatesServerFetch, NoPublishedBuildIsNoDownload) {
  InsertBuild(PackBlob(RatesData("unpublished")), BuildRow{.published = false});
  InsertBuild(PackBlob(RatesData("us only")), BuildRow{.package = "US"});
  const BuildFetch r = Fetch("AU");
  EXPECT_EQ(r.outcome, FetchOutcome::NoBuild);
  EXPECT_TRUE(r.reached);
  EXPECT_NE(r.message.find("no published build"), std::string::npos) << r.message;
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(RatesServerFetch, UnknownPackageQueriesNothing) {
  InsertBuild(PackBlob(RatesData("au")));
  const BuildFetch r = Fetch("AU'; drop table irs_bld; --");
  EXPECT_EQ(r.outcome, FetchOutcome::UnknownPackage);
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_EQ(TdmZopalXMySql::BuildQuery("NZ"), "");
}

TEST_F(RatesServerFetch, WrongPasswordSaysSoAndWritesNothing) {
  KeepOldFile();
  InsertBuild(PackBlob(RatesData("new")));
  const std::string wrong = "not-" + facts().password;
  ProgramKeys().Set(keys::kRatesPassword, wrong);
  const BuildFetch r = Fetch();
  EXPECT_EQ(r.outcome, FetchOutcome::ConnectFailed);
  EXPECT_TRUE(r.reached);
  EXPECT_EQ(r.message,
            "The rates server refused the login: the user name or password in the key file is wrong.");
  ExpectOldFileKept();
}

TEST_F(RatesServerFetch, UnknownUserIsNotNamedInTheMessage) {
  ProgramKeys().Set(keys::kRatesUser, "somebody_else");
  const BuildFetch r = Fetch();
  EXPECT_EQ(r.outcome, FetchOutcome::ConnectFailed);
  EXPECT_EQ(r.message.find("somebody_else"), std::string::npos) << r.message;
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(RatesServerFetch, RequiredTlsOnAServerWithoutItFails) {
  KeepOldFile();
  InsertBuild(PackBlob(RatesData("new")));
  ProgramKeys().Set(keys::kRatesTls, "1");
  const BuildFetch r = Fetch();
  EXPECT_EQ(r.outcome, FetchOutcome::ConnectFailed);
  EXPECT_NE(r.message.find("TLS"), std::string::npos) << r.message;
  ExpectOldFileKept();
}

TEST_F(RatesServerFetch, NoServerConfiguredSaysWhichKeyIsMissing) {
  KeepOldFile();
  ProgramKeys().Set(keys::kRatesHost, "");
  const BuildFetch r = Fetch();
  EXPECT_EQ(r.outcome, FetchOutcome::NotConfigured);
  EXPECT_FALSE(r.reached);
  EXPECT_NE(r.message.find("The rates server is not configured: RatesHost is missing"), std::string::npos)
      << r.message;
  ExpectOldFileKept();
}

TEST_F(RatesServerFetch, ServerThatDoesNotAnswerEndsTheFetch) {
  KeepOldFile();
  RefusingPort refusing;
  ASSERT_NE(refusing.port(), 0);
  ProgramKeys().Set(keys::kRatesPort, std::to_string(refusing.port()));
  const BuildFetch r = Fetch();
  EXPECT_EQ(r.outcome, FetchOutcome::Unreachable);
  EXPECT_FALSE(r.reached);
  EXPECT_GT(RatesPingState().lastFailure, 0);
  ExpectOldFileKept();
}

std::string NotDeflated() { return "this is no deflate stream at all, just text"; }
std::string CutInHalf() {
  const std::string packed = test::RatesServerFixture::PackBlob(RatesData("whole"));
  return packed.substr(0, packed.size() / 2);
}
std::string BytesFlipped() {
  std::string packed = test::RatesServerFixture::PackBlob(RatesData("whole"));
  for (std::size_t i = 0; i < packed.size(); i += 5) packed[i] = static_cast<char>(packed[i] ^ 0x5A);
  return packed;
}
std::string EmptyBlob() { return {}; }
std::string LargeInflation() { return test::RatesServerFixture::PackBlob(std::string(100000, 'x')); }

struct DamageCase {
  const char* name;
  std::string (*blob)();        // the blob as stored
  std::size_t maxInflated = 0;  // 0: the module's limit
};
void PrintTo(const DamageCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.maxInflated); }

class DamagedBlob : public RatesServerFetch, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedBlob, IsNoDownloadAndKeepsTheOldFile) {
  const DamageCase& c = GetParam();
  KeepOldFile();
  InsertBuild(c.blob());
  TdmZopalXMySql db;
  if (c.maxInflated) db.maxInflatedBytes = c.maxInflated;
  const BuildFetch r = db.FetchBuild("AU", target_.string());
  EXPECT_EQ(r.outcome, FetchOutcome::BadBlob) << r.message;
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("damaged or too large"), std::string::npos) << r.message;
  ExpectOldFileKept();
  ExpectCleared(db);
  for (const auto& e : fs::directory_iterator(target_.parent_path()))
    EXPECT_EQ(e.path().filename(), "K7QAU.dat") << "left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBlob,
                         ::testing::Values(DamageCase{"not deflated", NotDeflated},
                                           DamageCase{"cut in half", CutInHalf},
                                           DamageCase{"bytes flipped", BytesFlipped},
                                           DamageCase{"empty blob", EmptyBlob},
                                           DamageCase{"inflates past the limit", LargeInflation, 50000}),
                         test::TestNames());

TEST_F(RatesServerFetch, MonitorLogsTheQueryButNoCredential) {
  InsertBuild(PackBlob(RatesData("new")));
  std::vector<std::string> lines;
  SetQueryMonitorSink([&lines](std::string_view line) { lines.emplace_back(line); });
  SetDeveloperMode(true);
  {
    TdmZopalXMySql db;
    EXPECT_TRUE(db.MonitorActive());
    ASSERT_EQ(db.FetchBuild("AU", target_.string()).outcome, FetchOutcome::Saved);
    ProgramKeys().Set(keys::kRatesPassword, "Wr0ngPassw0rd");
    EXPECT_EQ(db.FetchBuild("AU", target_.string()).outcome, FetchOutcome::ConnectFailed);
  }
  std::string log;
  for (const auto& l : lines) log += l + "\n";
  EXPECT_NE(log.find(TdmZopalXMySql::BuildQuery("AU")), std::string::npos) << log;
  EXPECT_NE(log.find("Connect failed"), std::string::npos) << log;
  for (const std::string& secret : {facts().password, facts().user, std::string("Wr0ngPassw0rd")})
    EXPECT_EQ(log.find(secret), std::string::npos) << "the log shows " << secret << ":\n" << log;
}

TEST_F(RatesServerFetch, MonitorIsSilentOutsideDeveloperMode) {
  InsertBuild(PackBlob(RatesData("new")));
  std::vector<std::string> lines;
  SetQueryMonitorSink([&lines](std::string_view line) { lines.emplace_back(line); });
  TdmZopalXMySql db;
  EXPECT_FALSE(db.MonitorActive());
  ASSERT_EQ(db.FetchBuild("AU", target_.string()).outcome, FetchOutcome::Saved);
  EXPECT_TRUE(lines.empty());
}

TEST_F(RatesServerFetch, ServerReachableUsesTheKeyFilesServer) {
  TdmZopalXMySql db;
  EXPECT_TRUE(db.ServerReachable());
  ProgramKeys().Set(keys::kRatesHost, "");
  ResetRatesPingState();
  EXPECT_FALSE(db.ServerReachable());
}

// The server freezes (SIGSTOP) before the fetch connects, or after it has
// connected and before it queries: the time-outs end the fetch with a message.
struct StallCase {
  const char* name;
  FetchStage freezeAt;
  FetchOutcome expected;
};
void PrintTo(const StallCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.freezeAt, c.expected); }

class StalledServer : public test::StallableRatesServerFixture,
                      public ::testing::WithParamInterface<StallCase> {
 protected:
  void SetUp() override {
    StallableRatesServerFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgramKeys();
  }
};

TEST_P(StalledServer, TimesOutWithAMessageAndLosesNothing) {
  const StallCase& c = GetParam();
  InsertBuild(PackBlob(RatesData("new")));
  const fs::path target = test::TestHome() / "tmp" / "K7QAU.dat";
  ASSERT_TRUE(WriteFileAtomic(target, "the previous download"));
  SetFetchStageHook([&](FetchStage stage) {
    if (stage == c.freezeAt) StopServer();
  });
  TdmZopalXMySql db;
  db.conRatesServer().connectTimeoutSeconds = 2;
  db.conRatesServer().readTimeoutSeconds = 2;
  db.conRatesServer().writeTimeoutSeconds = 2;
  const BuildFetch r = db.FetchBuild("AU", target.string());
  SetFetchStageHook(nullptr);
  ResumeServer();
  EXPECT_EQ(r.outcome, c.expected) << r.message;
  EXPECT_NE(r.message.find("did not answer in time"), std::string::npos) << r.message;
  ExpectCleared(db);
  std::string kept;
  ASSERT_TRUE(ReadFileBytes(target, kept));
  EXPECT_EQ(kept, "the previous download");

  // Thawed, the same server serves the build again.
  const BuildFetch again = db.FetchBuild("AU", target.string());
  EXPECT_EQ(again.outcome, FetchOutcome::Saved) << again.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StalledServer,
    ::testing::Values(StallCase{"before connecting", FetchStage::Reached, FetchOutcome::ConnectFailed},
                      StallCase{"after connecting", FetchStage::Connected, FetchOutcome::QueryFailed}),
    test::TestNames());

}  // namespace
}  // namespace zqt
