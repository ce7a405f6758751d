// The reachability check: a TCP connection per try, reported in the ping's
// words; a success is reused for the seconds the caller allows, a failure
// never. The hosts are ports of this machine: a listening one answers, a
// bound one that does not listen refuses.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "app/rates/PingHost.h"
#include "app/rates/RatesTime.h"
#include "common/system/KeyFile.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

// A port on 127.0.0.1 that listens (connections complete in the kernel's
// backlog) or, with listen false, is bound and refuses.
class LocalPort {
 public:
  explicit LocalPort(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
        (!listening || ::listen(fd_, 16) == 0) &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~LocalPort() { Close(); }
  LocalPort(const LocalPort&) = delete;
  LocalPort& operator=(const LocalPort&) = delete;
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

struct StatusCase {
  const char* name;
  int code;
  const char* text;
};
void PrintTo(const StatusCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.code, c.text); }

class PingStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PingStatus, HasThePingsText) { EXPECT_EQ(PingStatusText(GetParam().code), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PingStatus,
    ::testing::Values(StatusCase{"success", 0, "Success"},
                      StatusCase{"buffer too small", 11001, "Buffer Too Small"},
                      StatusCase{"port unreachable", 11005, "Destination Port Unreachable"},
                      StatusCase{"timed out", 11010, "Request Timed Out"},
                      StatusCase{"ttl reassembly", 11014, "TimeToLive Expired Reassembly"},
                      StatusCase{"ipsec", 11032, "Negotiating IPSEC"},
                      StatusCase{"general failure", 11050, "General Failure"},
                      StatusCase{"gap in the list", 11019, "Unknow"}, StatusCase{"negative", -1, "Unknow"}),
    test::TestNames());

TEST(PingHost, RefusedPortGivesTheFailureReportAfterTwoErrors) {
  LocalPort refusing(false);
  ASSERT_NE(refusing.port(), 0);
  std::string report = "left over";
  EXPECT_FALSE(PingHost(refusing.Host(), -5, report, 10, 15));
  EXPECT_EQ(report,
            "\r\n"
            "Pinging 127.0.0.1 with 32 bytes of data:\r\n"
            "Reply from 127.0.0.1: Destination Port Unreachable\r\n"
            "Reply from 127.0.0.1: Destination Port Unreachable\r\n"
            "\r\n"
            "Ping statistics for 127.0.0.1:\r\n"
            "    Packets: Sent = 2, Received = 0, Lost = 2 (100% loss),\r\n");
  EXPECT_GT(RatesPingState().lastFailure, 0);
  EXPECT_EQ(RatesPingState().lastSuccess, 0);
}

struct TriesCase {
  const char* name;
  bool listening;
  int tries;
  const char* packets;  // the statistics line's tail
  bool result;
};
void PrintTo(const TriesCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.listening, c.tries, c.packets, c.result);
}

class PingTries : public ::testing::TestWithParam<TriesCase> {};

TEST_P(PingTries, CountTheQueriesMade) {
  const TriesCase& c = GetParam();
  LocalPort port(c.listening);
  ASSERT_NE(port.port(), 0);
  std::string report;
  EXPECT_EQ(PingHost(port.Host(), c.tries, report, 0, 0), c.result) << report;
  EXPECT_NE(report.find(std::string("    Packets: ") + c.packets + "\r\n"), std::string::npos) << report;
  const bool hasTimes =
      report.find("Approximate round trip times in milli-seconds:\r\n") != std::string::npos;
  EXPECT_EQ(hasTimes, c.result) << report;
}

INSTANTIATE_TEST_SUITE_P(Cases, PingTries,
                         ::testing::Values(TriesCase{"answering host stops at the first reply", true, -5,
                                                     "Sent = 1, Received = 1, Lost = 0 (0% loss),", true},
                                           TriesCase{"answering host with positive tries", true, 3,
                                                     "Sent = 3, Received = 3, Lost = 0 (0% loss),", true},
                                           TriesCase{"zero tries mean minus four", true, 0,
                                                     "Sent = 1, Received = 1, Lost = 0 (0% loss),", true},
                                           TriesCase{"refusing host with positive tries", false, 3,
                                                     "Sent = 3, Received = 0, Lost = 3 (100% loss),", false},
                                           TriesCase{"refusing host with zero tries", false, 0,
                                                     "Sent = 2, Received = 0, Lost = 2 (100% loss),", false},
                                           TriesCase{"one try", false, -1,
                                                     "Sent = 1, Received = 0, Lost = 1 (100% loss),", false}),
                         test::TestNames());

TEST(PingHost, ReplyLineCarriesTheAddressTimeAndTtl) {
  LocalPort listening(true);
  std::string report;
  ASSERT_TRUE(PingHost(listening.Host(), 2, report, 0, 0)) << report;
  const std::regex reply(R"(Reply from 127\.0\.0\.1: bytes=32 time(<1|=[1-9][0-9]*)ms TTL=[1-9][0-9]*\r\n)");
  EXPECT_EQ(std::distance(std::sregex_iterator(report.begin(), report.end(), reply), std::sregex_iterator()),
            2)
      << report;
  const std::regex times(R"(    Minimum = (\d+)ms, Maximum = (\d+)ms, Average = (\d+)ms\r\n$)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(report, m, times)) << report;
  EXPECT_LE(std::stoi(m[1]), std::stoi(m[3]));
  EXPECT_LE(std::stoi(m[3]), std::stoi(m[2]));
  EXPECT_GT(RatesPingState().lastSuccess, 0);
}

TEST(PingHost, SuccessIsReusedForTheSecondsAllowed) {
  double now = 1000;
  SetNowSecondsSource([&now] { return now; });
  LocalPort listening(true);
  std::string report;
  ASSERT_TRUE(PingHost(listening.Host(), -5, report, 10, 15));
  EXPECT_EQ(RatesPingState().lastSuccess, 1000);
  listening.Close();  // from here on a real check fails

  now = 1010.9;
  EXPECT_TRUE(PingHost(listening.Host(), -5, report, 10, 15)) << "10 seconds after a success";
  EXPECT_EQ(report, "") << "no check was made";
  now = 1015.9;
  EXPECT_TRUE(PingHost(listening.Host(), -5, report, 10, 15)) << "15 whole seconds are still allowed";
  now = 1016;
  EXPECT_FALSE(PingHost(listening.Host(), -5, report, 10, 15)) << "16 seconds after: checked again";
  EXPECT_NE(report, "");
  EXPECT_EQ(RatesPingState().lastFailure, 1016);
}

TEST(PingHost, ZeroSecondsNeverReuseASuccess) {
  double now = 1000;
  SetNowSecondsSource([&now] { return now; });
  LocalPort listening(true);
  std::string report;
  ASSERT_TRUE(PingHost(listening.Host(), -5, report, 0, 0));
  listening.Close();
  EXPECT_FALSE(PingHost(listening.Host(), -5, report, 0, 0));
}

TEST(PingHost, FailureIsNeverReused) {
  double now = 1000;
  SetNowSecondsSource([&now] { return now; });
  LocalPort port(false);
  std::string report;
  ASSERT_FALSE(PingHost(port.Host(), -5, report, 10, 15));
  now = 1002;
  ASSERT_FALSE(PingHost(port.Host(), -5, report, 10, 15));
  EXPECT_NE(report.find("Sent = 2"), std::string::npos) << "checked again: " << report;
  EXPECT_EQ(RatesPingState().lastFailure, 1002);
}

TEST(PingHost, RatesServerFromTheKeyFile) {
  LocalPort listening(true);
  ProgramKeys().Set(keys::kRatesHost, "127.0.0.1");
  ProgramKeys().Set(keys::kRatesPort, std::to_string(listening.port()));
  ProgramKeys().Set(keys::kRatesDatabase, "rates");
  ProgramKeys().Set(keys::kRatesUser, "reader");
  ProgramKeys().Set(keys::kRatesPassword, "pw");
  std::string report;
  EXPECT_TRUE(PingHost("", -5, report, 10, 0)) << report;
  EXPECT_NE(report.find("Pinging 127.0.0.1 with 32 bytes of data:"), std::string::npos) << report;
  EXPECT_TRUE(CanReachRatesServer(0, 0));
}

TEST(PingHost, NoRatesServerConfiguredSaysSo) {
  std::string report;
  EXPECT_FALSE(PingHost("", -5, report, 10, 15));
  EXPECT_EQ(report, ProgramKeys().NotConfiguredMessage("The rates server", "RatesHost") + "\r\n");
  EXPECT_FALSE(CanReachRatesServer(15, 10));
}

}  // namespace
}  // namespace zqt
