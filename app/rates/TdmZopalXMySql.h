// The rates server's data module: the connection to the MySQL/MariaDB rates
// server (conRatesServer), the query of the newest published build (mqBld) and
// the developer-mode query monitor. The server's address, port, database,
// user, password and TLS switch are settings of the key file (KeyFile.h),
// where the earlier program unpacked them from a built-in record; they sit in
// the connection only between FillRatesConnection and ClearRatesConnection.
//
// FetchBuild runs the whole fetch of a build: fill the connection, check that
// the server answers, connect (10 seconds to connect, and read and write
// time-outs so a server that stalls mid-way cannot freeze the window), select
// the newest published build of the package that carries its blob, inflate the
// blob (deflated, mode 1, no passphrase; a blob that does not inflate, or
// inflates past the size limit, counts as no download) and write it to the
// target file by an atomic replace, then close and clear the connection in
// every case. The target is only ever replaced by a whole, good download.
//
// The query is the earlier program's, for the package asked for: irs_bld has
// a flag column and a blob column per package ("AU": iAus and K7QAU, "US":
// iUsa and K7QUS), both chosen from that fixed list, never from text put into
// the SQL. Only the id and the blob are selected, so a row does not carry the
// other packages' blobs too. The connection's proxy options are filled from
// the proxy settings but not applied: the database client has no proxy support.
//
// In developer mode (as it is when the module is created) the monitor logs
// each SQL text and the connection's server and database, never the user
// name or password.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/rates/ProxySettings.h"

struct st_mysql;

namespace zqt {

// conRatesServer's settings.
struct RatesConnection {
  std::string database;
  std::string userName;
  std::string password;
  std::string server;
  std::uint16_t port = 3306;
  bool tls = true;
  ConnectionProxy proxy;  // kept, not applied
  unsigned connectTimeoutSeconds = 10;
  unsigned readTimeoutSeconds = 30;
  unsigned writeTimeoutSeconds = 30;
};

enum class FetchOutcome {
  Saved,           // the build's rates data is in the target file
  NotConfigured,   // the key file has no complete rates server login
  UnknownPackage,  // no columns for the package asked for
  Unreachable,     // the server's address did not answer the check
  ConnectFailed,   // no connection (refused login, stalled server, TLS, ...)
  QueryFailed,     // the query failed or timed out
  NoBuild,         // not exactly one published build with rates data
  BadBlob,         // the blob does not inflate, or inflates past the limit
  WriteFailed,     // the target file could not be written
};

struct BuildFetch {
  FetchOutcome outcome = FetchOutcome::NotConfigured;
  bool reached = false;    // the server answered the reachability check
  bool saved = false;      // outcome == Saved
  std::string message;     // what went wrong, for the user; empty when saved
  int buildId = 0;         // the build's id when one was found
  std::int64_t bytes = 0;  // size of the saved rates data
};

// Where the monitor's lines go; by default the standard error stream.
using QueryMonitorSink = std::function<void(std::string_view line)>;
void SetQueryMonitorSink(QueryMonitorSink sink);

// Test seam: called as the fetch reaches each stage (so a test can stall the
// server between connecting and querying).
enum class FetchStage { Filled, Reached, Connected, Queried };
void SetFetchStageHook(std::function<void(FetchStage)> hook);

class TdmZopalXMySql {
 public:
  TdmZopalXMySql();
  ~TdmZopalXMySql();
  TdmZopalXMySql(const TdmZopalXMySql&) = delete;
  TdmZopalXMySql& operator=(const TdmZopalXMySql&) = delete;

  // CanReachRatesServer(15, 10): the main window's "can connect".
  bool ServerReachable();

  // Puts the program key file's rates server login into the connection, then
  // refreshes its proxy options. False with `error` (naming the missing key)
  // when the login is not configured; the connection is then left clear.
  bool FillRatesConnection(std::string* error = nullptr);
  // Closes the connection (errors ignored) and empties its database, user
  // name, password and server.
  void ClearRatesConnection();

  // The fetch described above for `package` ("AU", "US") into `targetFile`
  // (its folder is made when missing).
  BuildFetch FetchBuild(std::string_view package, const std::string& targetFile);

  // mqBld's SQL for a package; empty for a package without columns.
  static std::string BuildQuery(std::string_view package);

  RatesConnection& conRatesServer() { return con_; }
  const RatesConnection& conRatesServer() const { return con_; }
  bool Connected() const { return handle_ != nullptr; }
  bool MonitorActive() const { return monitor_; }

  // Limits on a build's blob as stored and as inflated.
  std::size_t maxPackedBytes = std::size_t{64} << 20;
  std::size_t maxInflatedBytes = std::size_t{64} << 20;

 private:
  bool Connect(std::string& message);
  void Disconnect();
  void Monitor(std::string_view line) const;
  std::string Scrub(std::string text) const;

  RatesConnection con_;
  st_mysql* handle_ = nullptr;
  bool monitor_ = false;
};

}  // namespace zqt
