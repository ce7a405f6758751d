#include "app/rates/PingHost.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/rates/RatesTime.h"
#include "common/system/KeyFile.h"
#include "common/text/CursorStack.h"

namespace zqt {
namespace {

constexpr int kBufferSize = 32;

// One try: a reply with its time and TTL, or a status code (0 with
// `noStatus`: the address could not be found, so no status applies).
struct Probe {
  bool reply = false;
  bool noStatus = false;
  int status = 0;
  int timeMs = 0;
  int ttl = 0;
  std::string address;  // the address that answered or failed
};

struct Target {
  std::string host;
  std::string port;
};

// Splits "host", "host:port", "[v6]:port" and a bare IPv6 address.
Target SplitHost(const std::string& text, std::uint16_t defaultPort) {
  Target t{text, std::to_string(defaultPort)};
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close != std::string::npos) {
      t.host = text.substr(1, close - 1);
      if (close + 1 < text.size() && text[close + 1] == ':') t.port = text.substr(close + 2);
    }
    return t;
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
    t.host = text.substr(0, colon);
    t.port = text.substr(colon + 1);
  }
  return t;
}

std::string NumericAddress(const sockaddr* addr, socklen_t len) {
  char buf[NI_MAXHOST] = {};
  if (getnameinfo(addr, len, buf, sizeof buf, nullptr, 0, NI_NUMERICHOST) != 0) return {};
  return buf;
}

int StatusOfErrno(int err) {
  switch (err) {
    case ECONNREFUSED:
      return kPingDestinationPortUnreachable;
    case ETIMEDOUT:
      return kPingRequestTimedOut;
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return kPingDestinationHostUnreachable;
    case ENETUNREACH:
    case ENETDOWN:
      return kPingDestinationNetUnreachable;
    default:
      return kPingGeneralFailure;
  }
}

// A connection to the first address the name gives, within the time-out.
Probe ProbeOnce(const Target& target) {
  Probe p;
  p.address = target.host;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0 || !found) {
    p.noStatus = true;
    return p;
  }
  const addrinfo& a = *found;
  p.address = NumericAddress(a.ai_addr, a.ai_addrlen);
  if (p.address.empty()) p.address = target.host;
  const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) {
    p.status = kPingGeneralFailure;
    freeaddrinfo(found);
    return p;
  }
  const auto start = std::chrono::steady_clock::now();
  int err = 0;
  if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
    err = errno;
    if (err == EINPROGRESS) {
      pollfd pfd{fd, POLLOUT, 0};
      int ready = 0;
      do {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const int left = kPingTimeoutMs - static_cast<int>(spent.count());
        ready = left > 0 ? ::poll(&pfd, 1, left) : 0;
      } while (ready < 0 && errno == EINTR);
      if (ready <= 0) {
        err = ETIMEDOUT;
      } else {
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      }
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (err == 0) {
    p.reply = true;
    p.timeMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    int ttl = 0;
    socklen_t len = sizeof ttl;
    const bool v6 = a.ai_family == AF_INET6;
    if (::getsockopt(fd, v6 ? IPPROTO_IPV6 : IPPROTO_IP, v6 ? IPV6_UNICAST_HOPS : IP_TTL, &ttl, &len) == 0)
      p.ttl = ttl;
  } else {
    p.status = StatusOfErrno(err);
  }
  ::close(fd);
  freeaddrinfo(found);
  return p;
}

long RoundedDiv(long a, long b) {
  return static_cast<long>(std::lround(static_cast<double>(a) / static_cast<double>(b)));
}

bool RunPing(const Target& target, const std::string& shownHost, int tries, std::string& report) {
  auto line = [&report](std::string_view text) {
    report += text;
    report += "\r\n";
  };
  line("");
  line("Pinging " + shownHost + " with " + std::to_string(kBufferSize) + " bytes of data:");
  const int count = tries < 0 ? -tries : tries;
  int sent = 0, received = 0, errors = 0;
  long maxTime = 0, minTime = 0, sum = 0;
  for (int i = 0; i < count; ++i) {
    const Probe p = ProbeOnce(target);
    ++sent;
    if (p.reply) {
      ++received;
      const std::string ttl = std::to_string(p.ttl);
      if (p.timeMs > 0)
        line("Reply from " + p.address + ": bytes=" + std::to_string(kBufferSize) +
             " time=" + std::to_string(p.timeMs) + "ms TTL=" + ttl);
      else
        line("Reply from " + p.address + ": bytes=" + std::to_string(kBufferSize) + " time<1ms TTL=" + ttl);
      if (p.timeMs > maxTime) maxTime = p.timeMs;
      if (minTime == 0) minTime = maxTime;
      if (p.timeMs < minTime) minTime = p.timeMs;
      sum += p.timeMs;
    } else {
      ++errors;
      if (p.noStatus)
        line("Reply from " + shownHost + ": Error processing request");
      else
        line("Reply from " + p.address + ": " + PingStatusText(p.status));
    }
    if (tries < 0 && (p.reply || errors >= 2)) break;
  }
  const int lost = sent - received;
  line("");
  line("Ping statistics for " + shownHost + ":");
  line("    Packets: Sent = " + std::to_string(sent) + ", Received = " + std::to_string(received) +
       ", Lost = " + std::to_string(lost) + " (" + std::to_string(RoundedDiv(lost * 100L, sent)) +
       "% loss),");
  if (received == 0) return false;
  line("Approximate round trip times in milli-seconds:");
  line("    Minimum = " + std::to_string(minTime) + "ms, Maximum = " + std::to_string(maxTime) +
       "ms, Average = " + std::to_string(RoundedDiv(sum, received)) + "ms");
  return true;
}

}  // namespace

PingState& RatesPingState() {
  static PingState state;
  return state;
}

void ResetRatesPingState() { RatesPingState() = PingState{}; }

std::string PingStatusText(int code) {
  switch (code) {
    case 0:
      return "Success";
    case 11001:
      return "Buffer Too Small";
    case 11002:
      return "Destination Net Unreachable";
    case 11003:
      return "Destination Host Unreachable";
    case 11004:
      return "Destination Protocol Unreachable";
    case 11005:
      return "Destination Port Unreachable";
    case 11006:
      return "No Resources";
    case 11007:
      return "Bad Option";
    case 11008:
      return "Hardware Error";
    case 11009:
      return "Packet Too Big";
    case 11010:
      return "Request Timed Out";
    case 11011:
      return "Bad Request";
    case 11012:
      return "Bad Route";
    case 11013:
      return "TimeToLive Expired Transit";
    case 11014:
      return "TimeToLive Expired Reassembly";
    case 11015:
      return "Parameter Problem";
    case 11016:
      return "Source Quench";
    case 11017:
      return "Option Too Big";
    case 11018:
      return "Bad Destination";
    case 11032:
      return "Negotiating IPSEC";
    case 11050:
      return "General Failure";
    default:
      return "Unknow";
  }
}

bool PingHost(const std::string& host, int tries, std::string& report, int reuseFailureSeconds,
              int reuseSuccessSeconds) {
  (void)reuseFailureSeconds;  // a failure is recorded but never reused
  report.clear();
  PingState& state = RatesPingState();
  if (reuseSuccessSeconds != 0 && state.lastSuccess != 0) {
    const double age = std::trunc(NowSeconds() - state.lastSuccess);
    if (age >= 0 && age <= reuseSuccessSeconds) return true;
  }
  CursorGuard hourglass;
  bool ok = false;
  std::string shownHost = host;
  std::uint16_t port = 3306;
  std::string missing;
  const auto login = ProgramKeys().RatesServer(&missing);
  if (login) port = login->port;
  if (host.empty()) {
    if (!login) {
      report = ProgramKeys().NotConfiguredMessage("The rates server", missing) + "\r\n";
      state.lastFailure = NowSeconds();
      return false;
    }
    shownHost = login->host;
  }
  Target target = SplitHost(shownHost, port);
  if (!host.empty()) shownHost = target.host;
  ok = RunPing(target, shownHost, tries == 0 ? -4 : tries, report);
  (ok ? state.lastSuccess : state.lastFailure) = NowSeconds();
  return ok;
}

bool CanReachRatesServer(int reuseSuccessSeconds, int reuseFailureSeconds) {
  std::string report;
  return PingHost("", -5, report, reuseFailureSeconds, reuseSuccessSeconds);
}

}  // namespace zqt
