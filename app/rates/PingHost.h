// Reachability of the rates server: does the server's address answer? Where
// the earlier program pinged through the system's management service, this
// program makes a TCP connection to the server's port with a short time-out
// (the database port answers where an ICMP echo may be filtered, and no
// privileges are needed). The report keeps the ping's texts: a reply line per
// answered try ("Reply from ...: bytes=32 time=...ms TTL=..."), an error line
// per refused or timed-out try with the ping's status texts (a refused
// connection is "Destination Port Unreachable", a time-out "Request Timed
// Out"), the statistics and the round-trip times. What a TCP connection
// knows fills the reply line: the time is the connection's set-up time, the
// TTL is the one this machine's packets to the host carry, and the byte count
// is the 32 bytes the check is defined with (a connection sends none).
//
// A success is remembered: a check within the given number of seconds after it
// answers true at once with an empty report. A failure is recorded too, but
// never reused: the next call tries again.
#pragma once

#include <string>

namespace zqt {

// Times of the last successful and failed check, in NowSeconds(); 0 before any.
struct PingState {
  double lastSuccess = 0;
  double lastFailure = 0;
};

// The program-wide state of the rates server's checks.
PingState& RatesPingState();
void ResetRatesPingState();

// The ping's text of a status code ("Success", "Request Timed Out", ...,
// "Unknow" for a code it does not list).
std::string PingStatusText(int code);

// Status codes of the ping that a connection's failures map to.
inline constexpr int kPingDestinationNetUnreachable = 11002;
inline constexpr int kPingDestinationHostUnreachable = 11003;
inline constexpr int kPingDestinationPortUnreachable = 11005;
inline constexpr int kPingRequestTimedOut = 11010;
inline constexpr int kPingGeneralFailure = 11050;

// How long one try waits for the connection.
inline constexpr int kPingTimeoutMs = 2000;

// Checks whether `host` answers. The host is a name or address, optionally
// with ":port" ("[v6]:port" for an IPv6 address); without a port, the rates
// server's port. An empty host is the rates server's address from the key
// file; when that is not configured the report says so and the result is
// false. `tries` 0 means -4; with negative tries the checks stop at the first
// reply or the second error. `report` receives the report ("\r\n" line ends).
bool PingHost(const std::string& host, int tries, std::string& report, int reuseFailureSeconds,
              int reuseSuccessSeconds);

// PingHost of the rates server with tries -5; the report is dropped.
bool CanReachRatesServer(int reuseSuccessSeconds, int reuseFailureSeconds);

}  // namespace zqt
