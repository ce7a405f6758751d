// The key file: the program's secrets and the rates server's login, kept out of
// the source as settings. It is `keys.ini` (section "Keys") in the product's
// per-user configuration folder, private to the user, read once at start-up into
// the program-wide instance (tests load their own). A key that is missing or
// empty is "not configured": the feature that needs it says so through
// NotConfiguredMessage() and the rest of the program goes on. Values are never
// logged or shown; the instance wipes them when it is emptied or destroyed.
//
// A key file that someone other than the user can change (group or others may
// write it, or it belongs to another user than the user or root) is not used:
// whoever can change it could put in a rates server or passphrase of their own.
// Nor is one whose owner and mode cannot be read: it could be such a file.
// One that others can read is used, with a warning on stderr.
//
// Keys: SystemPassphrase, RatesPassphrase, LinkSecret, CipherCheck (the packed
// cipher's 32-bit check value, hexadecimal), BuiltInPassphrase (the key of the
// program's built-in hex texts), OptionsKey (the key that protects the proxy
// password in options.ini), and the rates server's RatesHost, RatesPort (3306
// when empty), RatesDatabase, RatesUser, RatesPassword and RatesTls (0 or 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PathFacts.h"

namespace zqt {

namespace keys {
inline constexpr std::string_view kSystemPassphrase = "SystemPassphrase";
inline constexpr std::string_view kRatesPassphrase = "RatesPassphrase";
inline constexpr std::string_view kLinkSecret = "LinkSecret";
inline constexpr std::string_view kCipherCheck = "CipherCheck";
inline constexpr std::string_view kBuiltInPassphrase = "BuiltInPassphrase";
inline constexpr std::string_view kOptionsKey = "OptionsKey";
inline constexpr std::string_view kRatesHost = "RatesHost";
inline constexpr std::string_view kRatesPort = "RatesPort";
inline constexpr std::string_view kRatesDatabase = "RatesDatabase";
inline constexpr std::string_view kRatesUser = "RatesUser";
inline constexpr std::string_view kRatesPassword = "RatesPassword";
inline constexpr std::string_view kRatesTls = "RatesTls";
}  // namespace keys

// Where and how to log in to the rates server.
struct RatesServerLogin {
  std::string host;
  std::uint16_t port = 3306;
  std::string database;
  std::string user;
  std::string password;
  // Encrypted connection required. When the key file leaves RatesTls empty it
  // is on for every host but this machine's own (127.0.0.1, ::1, localhost),
  // where the traffic never leaves the machine.
  bool tls = true;
};

class KeyFile {
 public:
  KeyFile() = default;
  ~KeyFile();
  KeyFile(const KeyFile& other) = default;
  // The values replaced are wiped first.
  KeyFile& operator=(const KeyFile& other);

  // $XDG_CONFIG_HOME/Brenmor/VUK/keys.ini (the folder is not created).
  static std::string DefaultPath();

  // Reads the key file (the default one when `path` is empty), replacing what
  // was held. A missing file gives an empty key set and false; so does a file
  // that cannot be read, and one that others can change or whose owner and
  // mode cannot be read (refused, and said on stderr). errorString() says
  // which, without any value. A file that others can read is loaded with a
  // warning on stderr.
  bool Load(const std::string& path = {});
  // Load with the file's owner and bits from `factsOf`, for the user `user`
  // (tests, which run as root, give their own).
  bool Load(const std::string& path, const PathFactsSource& factsOf, unsigned user);
  // Forgets every value (wiped) and the path.
  void Clear();

  const std::string& path() const { return path_; }
  const std::string& errorString() const { return error_; }

  // True when the key is present with a value that is not empty.
  bool Has(std::string_view key) const;
  // The value, or an empty text when the key is not configured.
  std::string Value(std::string_view key) const;
  // Sets a value in memory only (tests and tools).
  void Set(std::string_view key, std::string value);

  // CipherCheck read as a hexadecimal 32-bit value ("$", "0x" allowed); none
  // when it is missing or is no such number.
  std::optional<std::uint32_t> CipherCheck() const;

  // The rates server login, or none when a part of it that has no default
  // (host, database, user, password) is not configured or the port or TLS
  // switch is no valid value; `missing` then names what is missing or wrong.
  std::optional<RatesServerLogin> RatesServer(std::string* missing = nullptr) const;

  // The message a feature gives when its key is not configured, naming the key
  // and the key file, e.g. "The rates server is not configured: RatesHost is
  // missing from the key file /home/u/.config/Brenmor/VUK/keys.ini." When the
  // file was refused, the message gives that reason instead.
  std::string NotConfiguredMessage(std::string_view what, std::string_view key) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::string path_;
  std::string error_;
  bool refused_ = false;  // the file was there but others could change it, or it could not be checked
};

// The program-wide key file that the start-up loads.
KeyFile& ProgramKeys();

}  // namespace zqt
