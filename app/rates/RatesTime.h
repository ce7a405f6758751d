// The wall-clock seconds that the rates server's checks measure their ages in:
// how long ago the server last answered (PingHost) and how old the proxy
// settings are (LoadProxySettings). The system clock answers unless a test
// installs its own source.
#pragma once

#include <functional>

namespace zqt {

// Seconds since the epoch, with fractions.
double NowSeconds();

// Installs a source of NowSeconds(); an empty function goes back to the system clock.
void SetNowSecondsSource(std::function<double()> source);

}  // namespace zqt
