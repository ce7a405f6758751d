// A real rates server for the tests that fetch builds. scripts/test-mariadb.sh
// starts private MariaDB servers and names the file of their facts in
// ZQT_TEST_RATES_SERVER (./test.sh always does); without it these tests skip.
// Each test gets a database of its own (a copy of the script's `irs_bld`
// table, dropped after the test) so tests that run side by side never see each
// other's builds, and logs in to it as the script's read-only user. The
// administrator login inserts the build rows.
//
// StallableRatesServerFixture uses the script's second server, which a test
// may freeze with SIGSTOP to play a server that stops answering mid-way;
// such tests take a lock for their whole run, so only one of them at a time
// freezes it, and the server is thawed after the test whatever happened.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/system/KeyFile.h"

struct st_mysql;

namespace zqt::test {

// One server as the script describes it.
struct TestServerFacts {
  std::string host;
  std::uint16_t port = 0;
  std::string socket;
  int pid = 0;
  std::string user;
  std::string password;
  std::string adminUser;
  std::string adminPassword;
};

// A build row of irs_bld.
struct BuildRow {
  bool published = true;
  std::string package = "AU";  // "AU" (iAus, K7QAU) or "US" (iUsa, K7QUS)
  bool withBlob = true;        // false: the blob column stays NULL
  std::string note;
};

class RatesServerFixture : public ::testing::Test {
 public:
  // The server's form of a rates-data file: deflated, mode 1, no passphrase.
  static std::string PackBlob(std::string_view plain);

 protected:
  explicit RatesServerFixture(bool stallable = false) : stallable_(stallable) {}
  ~RatesServerFixture() override;

  // Skips the test when no server is configured; otherwise makes this test's
  // database. Derived fixtures call it first and return when IsSkipped().
  void SetUp() override;
  // Thaws the server when the test froze it, drops the test's database.
  void TearDown() override;

  const TestServerFacts& facts() const { return facts_; }
  const std::string& databaseName() const { return database_; }

  // The read-only login into this test's database (TLS off: 127.0.0.1).
  RatesServerLogin Login() const;
  // A key file holding Login() as the program reads it.
  KeyFile Keys() const;
  // Makes ProgramKeys() hold Keys() until the test ends; TdmZopalXMySql's fetch
  // and the reachability check read the server from there.
  void InstallProgramKeys();

  // Inserts a build whose blob holds `blob` as given (pack it first with
  // PackBlob for a good one); returns its id.
  int InsertBuild(std::string_view blob, const BuildRow& row = {});
  // Runs a statement as administrator in this test's database; fails the
  // test on an error.
  void Exec(const std::string& sql);

  // SIGSTOP / SIGCONT of the server process (stallable fixture only).
  void StopServer();
  void ResumeServer();

 private:
  st_mysql* Admin();

  bool stallable_ = false;
  bool stopped_ = false;
  bool keysInstalled_ = false;
  int lockFd_ = -1;
  TestServerFacts facts_;
  std::string database_;
  st_mysql* admin_ = nullptr;
  KeyFile savedKeys_;
};

class StallableRatesServerFixture : public RatesServerFixture {
 protected:
  StallableRatesServerFixture() : RatesServerFixture(true) {}
};

}  // namespace zqt::test
