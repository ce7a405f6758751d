// The Internet proxy settings: section "Internet" of options.ini, which lies in
// the product's per-user data folder (the program folder is read-only once
// installed). One program-wide record is read at start-up and again whenever a
// user finds it older than the age it accepts; the rates server's connection
// copies its proxy fields into its proxy options. The proxy password is stored
// in the protected form of ProtectedPassword.h under the key file's
// OptionsKey; an older plain value is read as it stands.
//
// The database client this program uses has no proxy support: the rates
// server connection keeps the proxy options it is given but does not apply
// them, and connects directly.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

class KeyFile;

inline constexpr std::size_t kProxyTextMax = 80;  // characters kept of each text
// options.ini holds the proxy login, so it is private to the user (as keys.ini).
inline constexpr int kOptionsFileMode = 0600;

struct ProxySettings {
  bool loaded = false;
  bool UseProxy = false;
  bool UseProxyAuth = false;
  std::string ProxyName;
  std::string ProxyPassword;  // plain, in memory only
  std::string ProxyUserName;
  std::int32_t ProxyPort = 0;
  // Why the stored password could not be opened (another OptionsKey, damaged,
  // or no OptionsKey configured); empty when all is well. The password is
  // then empty.
  std::string passwordError;
};

// A connection's proxy options.
struct ConnectionProxy {
  std::string host;
  std::string password;
  std::string userName;
  std::int32_t port = 0;
};

// The program-wide record and the time of its last load (NowSeconds(), 0 at start).
ProxySettings& ProgramProxySettings();
double ProxySettingsLoadTime();
// Back to the start state (not loaded, load time 0).
void ResetProxySettings();

// $XDG_DATA_HOME/Brenmor/VUK/ZQT/options.ini.
std::string DefaultOptionsIniFile();

// Re-reads the record unless it is marked loaded and fewer whole seconds than
// `maxAgeSeconds` have passed since the last load. Empty `iniFile`: the
// default options.ini; empty `section`: "Internet"; no `record`: the
// program-wide one. A read record is copied into the program-wide one as well.
// Texts longer than 80 characters are cut. `keySource` (none: the program's key
// file) gives the OptionsKey of a protected password.
void LoadProxySettings(int maxAgeSeconds, const std::string& iniFile = {}, const std::string& section = {},
                       ProxySettings* record = nullptr, const KeyFile* keySource = nullptr);

// Writes the record's six keys (the password protected) into a file of mode
// 0600. False with `error` when the file cannot be written, when a text holds
// a line break or NUL that the file cannot hold, or when a password is given
// and no OptionsKey is configured (nothing is written in these cases).
bool SaveProxySettings(const ProxySettings& record, std::string* error = nullptr,
                       const std::string& iniFile = {}, const std::string& section = {},
                       const KeyFile* keySource = nullptr);

// When the record (none: the program-wide one) is loaded and UseProxy is set,
// puts ProxyName, ProxyPassword, ProxyUserName and ProxyPort into the
// connection's proxy options; otherwise leaves them as they are.
void SetConnectionProxy(ConnectionProxy& connection, const ProxySettings* record = nullptr);

// LoadProxySettings with a maximum age of 10 seconds, then SetConnectionProxy.
void RefreshConnectionProxy(ConnectionProxy& connection, ProxySettings* record = nullptr);

}  // namespace zqt
