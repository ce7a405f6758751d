#include "app/rates/RatesServerFixture.h"

#include <fcntl.h>
#include <mysql.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/rates/PingHost.h"
#include "app/rates/ProxySettings.h"
#include "app/rates/RatesTime.h"
#include "app/rates/TdmZopalXMySql.h"
#include "common/packed/RunCodec.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

namespace zqt::test {
namespace {

// The rates server's program-wide state starts afresh in every test: an empty
// key file, no remembered answer of the server, no proxy record, no monitor sink or stage
// hook, the system clock.
[[maybe_unused]] const bool g_resetRegistered = [] {
  AddResetHook([] {
    ProgramKeys().Clear();
    ResetRatesPingState();
    ResetProxySettings();
    SetNowSecondsSource(nullptr);
    SetQueryMonitorSink(nullptr);
    SetFetchStageHook(nullptr);
  });
  return true;
}();

bool ReadFacts(const std::string& file, const char* section, TestServerFacts& facts) {
  IniFile ini(file);
  if (!ini.SectionExists(section)) return false;
  facts.host = ini.ReadString(section, "Host", "127.0.0.1");
  facts.port = static_cast<std::uint16_t>(ini.ReadInteger(section, "Port", 0));
  facts.socket = ini.ReadString(section, "Socket", "");
  facts.pid = ini.ReadInteger(section, "Pid", 0);
  facts.user = ini.ReadString(section, "User", "");
  facts.password = ini.ReadString(section, "Password", "");
  facts.adminUser = ini.ReadString(section, "AdminUser", "root");
  facts.adminPassword = ini.ReadString(section, "AdminPassword", "");
  return facts.port != 0 && facts.pid > 0 && !facts.socket.empty();
}

// Every thread of the process in state 'T' (stopped) in /proc.
bool AllThreadsStopped(int pid) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int seen = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::string stat;
    if (!ReadFileBytes(task.path() / "stat", stat)) continue;
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    if (stat[close + 2] != 'T' && stat[close + 2] != 't') return false;
    ++seen;
  }
  return !ec && seen > 0;
}

std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  return "zqt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
         std::to_string(rd() % 1000000);
}

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace

RatesServerFixture::~RatesServerFixture() {
  if (admin_) mysql_close(admin_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

void RatesServerFixture::SetUp() {
  const char* file = std::getenv("ZQT_TEST_RATES_SERVER");
  if (!file || !*file) GTEST_SKIP() << "no test rates server (ZQT_TEST_RATES_SERVER; ./test.sh starts one)";
  ASSERT_TRUE(ReadFacts(file, stallable_ ? "StallServer" : "Server", facts_)) << "bad server file " << file;
  if (stallable_) {
    // One freezing test at a time, across the test programs that run side by side.
    const std::string lock = (std::filesystem::path(file).parent_path() / "stall.lock").string();
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lockFd_, 0) << lock;
    ASSERT_EQ(::flock(lockFd_, LOCK_EX), 0);
  }
  database_ = UniqueDatabaseName();
  Exec("CREATE DATABASE `" + database_ + "`");
  Exec("CREATE TABLE `" + database_ + "`.irs_bld LIKE rates.irs_bld");
}

void RatesServerFixture::TearDown() {
  if (stopped_) ResumeServer();
  if (keysInstalled_) {
    ProgramKeys() = savedKeys_;
    keysInstalled_ = false;
  }
  if (!database_.empty() && admin_) {
    const std::string sql = "DROP DATABASE IF EXISTS `" + database_ + "`";
    mysql_real_query(admin_, sql.data(), sql.size());
  }
  if (admin_) {
    mysql_close(admin_);
    admin_ = nullptr;
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);  // releases the lock
    lockFd_ = -1;
  }
}

st_mysql* RatesServerFixture::Admin() {
  if (admin_) return admin_;
  admin_ = mysql_init(nullptr);
  if (!admin_) return nullptr;
  unsigned timeout = 20;
  mysql_optionsv(admin_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_optionsv(admin_, MYSQL_OPT_READ_TIMEOUT, &timeout);
  mysql_optionsv(admin_, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
  if (!mysql_real_connect(admin_, nullptr, facts_.adminUser.c_str(), facts_.adminPassword.c_str(), nullptr, 0,
                          facts_.socket.c_str(), 0)) {
    ADD_FAILURE() << "administrator login failed: " << mysql_error(admin_);
    mysql_close(admin_);
    admin_ = nullptr;
  }
  return admin_;
}

void RatesServerFixture::Exec(const std::string& sql) {
  MYSQL* m = Admin();
  ASSERT_NE(m, nullptr);
  if (!database_.empty() && sql.rfind("CREATE DATABASE", 0) != 0) {
    ASSERT_EQ(mysql_select_db(m, database_.c_str()), 0) << mysql_error(m);
  }
  ASSERT_EQ(mysql_real_query(m, sql.data(), sql.size()), 0) << mysql_error(m) << "\n" << sql.substr(0, 200);
  if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
}

RatesServerLogin RatesServerFixture::Login() const {
  RatesServerLogin login;
  login.host = facts_.host;
  login.port = facts_.port;
  login.database = database_;
  login.user = facts_.user;
  login.password = facts_.password;
  login.tls = false;
  return login;
}

KeyFile RatesServerFixture::Keys() const {
  KeyFile keys;
  const RatesServerLogin login = Login();
  keys.Set(keys::kRatesHost, login.host);
  keys.Set(keys::kRatesPort, std::to_string(login.port));
  keys.Set(keys::kRatesDatabase, login.database);
  keys.Set(keys::kRatesUser, login.user);
  keys.Set(keys::kRatesPassword, login.password);
  keys.Set(keys::kRatesTls, "0");
  return keys;
}

void RatesServerFixture::InstallProgramKeys() {
  if (!keysInstalled_) savedKeys_ = ProgramKeys();
  keysInstalled_ = true;
  KeyFile merged = ProgramKeys();
  const KeyFile mine = Keys();
  for (auto key : {keys::kRatesHost, keys::kRatesPort, keys::kRatesDatabase, keys::kRatesUser,
                   keys::kRatesPassword, keys::kRatesTls})
    merged.Set(key, mine.Value(key));
  ProgramKeys() = merged;
}

std::string RatesServerFixture::PackBlob(std::string_view plain) {
  std::string packed;
  EXPECT_TRUE(PackBytes(plain, packed, CompressionMode::Normal));
  return packed;
}

int RatesServerFixture::InsertBuild(std::string_view blob, const BuildRow& row) {
  const char* flag = nullptr;
  const char* column = nullptr;
  if (row.package == "AU") {
    flag = "iAus";
    column = "K7QAU";
  } else if (row.package == "US") {
    flag = "iUsa";
    column = "K7QUS";
  }
  if (!flag) {
    ADD_FAILURE() << "no column for package " << row.package;
    return 0;
  }
  std::string note = row.note;
  for (char& c : note)
    if (c == '\'' || c == '\\') c = '_';
  // Appended piece by piece: g++ 12 warns falsely about one long chain of temporaries.
  std::string sql = "INSERT INTO irs_bld (iPublished, dBuilt, sNote, ";
  sql += flag;
  sql += ", ";
  sql += column;
  sql += ") VALUES (";
  sql += row.published ? "1" : "0";
  sql += ", NOW(), '";
  sql += note;
  sql += "', 1, ";
  sql += row.withBlob ? "X'" + Hex(blob) + "'" : std::string("NULL");
  sql += ")";
  Exec(sql);
  return admin_ ? static_cast<int>(mysql_insert_id(admin_)) : 0;
}

void RatesServerFixture::StopServer() {
  ASSERT_TRUE(stallable_) << "only the stallable server may be frozen";
  ASSERT_EQ(::kill(facts_.pid, SIGSTOP), 0);
  stopped_ = true;
  // The kernel stops a process's threads one by one, after one of them has run
  // to start the stop; on a busy machine a server thread could still answer
  // in between. Wait until every thread reports itself stopped.
  for (int i = 0; i < 1000 && !AllThreadsStopped(facts_.pid); ++i) ::usleep(5000);
  ASSERT_TRUE(AllThreadsStopped(facts_.pid)) << "the server did not stop";
}

void RatesServerFixture::ResumeServer() {
  if (!stopped_) return;
  ::kill(facts_.pid, SIGCONT);
  stopped_ = false;
}

}  // namespace zqt::test
