#include "app/rates/TdmZopalXMySql.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/rates/PingHost.h"
#include "common/packed/RunCodec.h"
#include "common/system/DeveloperMode.h"
#include "common/system/KeyFile.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

struct PackageColumns {
  std::string_view package;
  std::string_view flag;
  std::string_view blob;
};

// The only names that ever enter the SQL text.
constexpr PackageColumns kPackages[] = {
    {"AU", "iAus", "K7QAU"},
    {"US", "iUsa", "K7QUS"},
};

const PackageColumns* ColumnsOf(std::string_view package) {
  for (const auto& p : kPackages)
    if (p.package == package) return &p;
  return nullptr;
}

QueryMonitorSink& Sink() {
  static QueryMonitorSink sink;
  return sink;
}

std::function<void(FetchStage)>& StageHook() {
  static std::function<void(FetchStage)> hook;
  return hook;
}

void Stage(FetchStage stage) {
  if (StageHook()) StageHook()(stage);
}

void Wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

bool IsTimeoutOrLoss(unsigned code) {
  return code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR || code == ER_NET_READ_INTERRUPTED;
}

struct ResultDeleter {
  void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};

}  // namespace

void SetQueryMonitorSink(QueryMonitorSink sink) { Sink() = std::move(sink); }

void SetFetchStageHook(std::function<void(FetchStage)> hook) { StageHook() = std::move(hook); }

TdmZopalXMySql::TdmZopalXMySql() : monitor_(DevSourcePresent()) {}

TdmZopalXMySql::~TdmZopalXMySql() { ClearRatesConnection(); }

bool TdmZopalXMySql::ServerReachable() { return CanReachRatesServer(15, 10); }

std::string TdmZopalXMySql::BuildQuery(std::string_view package) {
  const PackageColumns* c = ColumnsOf(package);
  if (!c) return {};
  const std::string flag(c->flag), blob(c->blob);
  return "select id, " + blob + " from irs_bld \r\n" + "where (iPublished = 1) \r\n" + "and (" + flag +
         " = 1) \r\n" + "and (NOT IsNull(" + blob + "))\r\n" + "order by id desc limit 1";
}

bool TdmZopalXMySql::FillRatesConnection(std::string* error) {
  ClearRatesConnection();
  std::string missing;
  const auto login = ProgramKeys().RatesServer(&missing);
  if (!login) {
    if (error) *error = ProgramKeys().NotConfiguredMessage("The rates server", missing);
    return false;
  }
  con_.database = login->database;
  con_.userName = login->user;
  con_.password = login->password;
  con_.server = login->host;
  con_.port = login->port;
  con_.tls = login->tls;
  RefreshConnectionProxy(con_.proxy);
  return true;
}

void TdmZopalXMySql::ClearRatesConnection() {
  Disconnect();
  Wipe(con_.database);
  Wipe(con_.userName);
  Wipe(con_.password);
  Wipe(con_.server);
}

void TdmZopalXMySql::Monitor(std::string_view line) const {
  if (!monitor_) return;
  const std::string text = Scrub(std::string(line));
  if (Sink()) {
    Sink()(text);
  } else {
    std::fprintf(stderr, "SQL monitor: %s\n", text.c_str());
  }
}

// A server's error text names the user ("Access denied for user 'x'@...");
// neither the user name nor the password leaves the module in a message or
// the monitor's log.
std::string TdmZopalXMySql::Scrub(std::string text) const {
  const std::string quotedUser = "'" + con_.userName + "'";
  for (const std::string* secret : {&con_.password, &quotedUser}) {
    if (secret->empty() || *secret == "''") continue;
    for (std::size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

bool TdmZopalXMySql::Connect(std::string& message) {
  Disconnect();
  MYSQL* m = mysql_init(nullptr);
  if (!m) {
    message = "The connection to the rates server could not be set up (out of memory).";
    return false;
  }
  unsigned connectTimeout = con_.connectTimeoutSeconds;
  unsigned readTimeout = con_.readTimeoutSeconds;
  unsigned writeTimeout = con_.writeTimeoutSeconds;
  unsigned long maxPacket = static_cast<unsigned long>(maxPackedBytes) + (1ul << 16);
  unsigned int noLocalFiles = 0;  // a server may never ask for a file of this machine
  mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
  mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
  mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
  mysql_optionsv(m, MYSQL_OPT_MAX_ALLOWED_PACKET, &maxPacket);
  mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
  if (con_.tls) {
    my_bool on = 1;
    mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &on);
    mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
  }
  Monitor("Connect to " + con_.server + ":" + std::to_string(con_.port) + ", database " + con_.database +
          (con_.tls ? " (TLS)" : ""));
  if (!mysql_real_connect(m, con_.server.c_str(), con_.userName.c_str(), con_.password.c_str(),
                          con_.database.c_str(), con_.port, nullptr, 0)) {
    const unsigned code = mysql_errno(m);
    const std::string detail = Scrub(mysql_error(m));
    if (code == ER_ACCESS_DENIED_ERROR)
      message = "The rates server refused the login: the user name or password in the key file is wrong.";
    else if (code == ER_DBACCESS_DENIED_ERROR || code == ER_BAD_DB_ERROR)
      message = "The rates server refused access to its database " + con_.database + ".";
    else if (code == CR_SSL_CONNECTION_ERROR)
      message = "No secure (TLS) connection to the rates server could be made: " + detail;
    else if (IsTimeoutOrLoss(code))
      message = "The rates server did not answer in time (" + detail + ").";
    else
      message = "The connection to the rates server failed: " + detail;
    Monitor("Connect failed: " + detail);
    mysql_close(m);
    return false;
  }
  handle_ = m;
  return true;
}

void TdmZopalXMySql::Disconnect() {
  if (!handle_) return;
  Monitor("Disconnect");
  mysql_close(handle_);
  handle_ = nullptr;
}

BuildFetch TdmZopalXMySql::FetchBuild(std::string_view package, const std::string& targetFile) {
  BuildFetch r;
  // The login leaves the connection however the fetch ends.
  struct ClearOnExit {
    TdmZopalXMySql& self;
    ~ClearOnExit() { self.ClearRatesConnection(); }
  } clear{*this};

  const std::string sql = BuildQuery(package);
  if (sql.empty()) {
    r.outcome = FetchOutcome::UnknownPackage;
    r.message = "The rates server holds no builds of the package " + std::string(package) + ".";
    return r;
  }
  if (!FillRatesConnection(&r.message)) {
    r.outcome = FetchOutcome::NotConfigured;
    return r;
  }
  Stage(FetchStage::Filled);
  if (!CanReachRatesServer(15, 10)) {
    r.outcome = FetchOutcome::Unreachable;
    r.message = "The rates server " + con_.server + " does not answer.";
    return r;
  }
  r.reached = true;
  Stage(FetchStage::Reached);
  if (!Connect(r.message)) {
    r.outcome = FetchOutcome::ConnectFailed;
    return r;
  }
  Stage(FetchStage::Connected);
  Monitor(sql);
  if (mysql_real_query(handle_, sql.data(), sql.size()) != 0) {
    const unsigned code = mysql_errno(handle_);
    const std::string detail = Scrub(mysql_error(handle_));
    Monitor("Query failed: " + detail);
    r.outcome = FetchOutcome::QueryFailed;
    r.message = IsTimeoutOrLoss(code) ? "The rates server did not answer in time (" + detail + ")."
                                      : "The rates server could not list its builds: " + detail;
    return r;
  }
  std::unique_ptr<MYSQL_RES, ResultDeleter> result(mysql_store_result(handle_));
  if (!result) {
    const std::string detail = Scrub(mysql_error(handle_));
    Monitor("Query failed: " + detail);
    r.outcome = FetchOutcome::QueryFailed;
    r.message = IsTimeoutOrLoss(mysql_errno(handle_))
                    ? "The rates server did not answer in time (" + detail + ")."
                    : "The rates server could not list its builds: " + detail;
    return r;
  }
  Stage(FetchStage::Queried);
  const auto rows = mysql_num_rows(result.get());
  Monitor("Rows: " + std::to_string(rows));
  if (rows != 1 || mysql_num_fields(result.get()) != 2) {
    r.outcome = FetchOutcome::NoBuild;
    r.message = "The rates server holds no published build of the package " + std::string(package) + ".";
    return r;
  }
  MYSQL_ROW row = mysql_fetch_row(result.get());
  const unsigned long* lengths = mysql_fetch_lengths(result.get());
  if (!row || !lengths || !row[1]) {
    r.outcome = FetchOutcome::NoBuild;
    r.message = "The rates server holds no published build of the package " + std::string(package) + ".";
    return r;
  }
  if (row[0]) r.buildId = std::atoi(row[0]);
  const std::string_view blob(row[1], lengths[1]);
  std::string plain;
  if (blob.size() > maxPackedBytes ||
      !UnpackBytes(blob, plain, CompressionMode::Normal, PackKey{}, maxInflatedBytes) || plain.empty()) {
    r.outcome = FetchOutcome::BadBlob;
    r.message = "The rates data of build " + std::to_string(r.buildId) +
                " on the rates server is damaged or too large; nothing was downloaded.";
    return r;
  }
  result.reset();
  Disconnect();
  std::error_code ec;
  const std::filesystem::path target(targetFile);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  AtomicError error;
  if (!WriteFileAtomic(target, plain, &error)) {
    r.outcome = FetchOutcome::WriteFailed;
    r.message = "The downloaded rates data could not be saved: " + error.message;
    return r;
  }
  r.outcome = FetchOutcome::Saved;
  r.saved = true;
  r.bytes = static_cast<std::int64_t>(plain.size());
  return r;
}

}  // namespace zqt
