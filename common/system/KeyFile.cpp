/*
 * Reads the per-user key file into a list of name–value pairs and answers lookups on it. Load
 * first settles the path, then checks that the file exists and what its owner and mode are,
 * through the given facts source. It refuses a file that others can change or that cannot be
 * checked, and warns when others can read it. It then makes sure the file opens and only then
 * reads section "Keys" through IniFile. Every lookup matches names without regard to ASCII case,
 * and NotConfiguredMessage relies on the error and refused state that the last Load left.
 */
#include "common/system/KeyFile.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace zqt {
namespace {

constexpr std::string_view kSection = "Keys";

// std::equal over both full ranges means texts of different length never match; only A–Z are
// folded, so "RatesHost" matches "rateshost" but other bytes must be identical.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Secrets leave no copy behind in freed memory that a crash dump could show.
void Wipe(std::string& s) {
  // Clearing alone keeps the old bytes in the string's buffer, so they are cleansed first.
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

// The permission bits as chmod takes them ("664").
std::string ModeText(unsigned mode) {
  std::string text;
  // Takes three octal digits from high to low and drops all higher bits; e.g. mode 0100644 gives
  // 6, 4, 4, so "644".
  for (int shift = 6; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((mode >> shift) & 7u));
  return text;
}

bool IsLocalHost(std::string_view host) {
  return host == "127.0.0.1" || host == "::1" || SameName(host, "localhost");
}

}  // namespace

KeyFile::~KeyFile() { Clear(); }

// The self-check is needed because Clear would otherwise wipe the source's values before they are
// copied.
KeyFile& KeyFile::operator=(const KeyFile& other) {
  if (this == &other) return *this;
  Clear();
  values_ = other.values_;
  path_ = other.path_;
  error_ = other.error_;
  refused_ = other.refused_;
  return *this;
}

std::string KeyFile::DefaultPath() { return UserAppDataFolder() + "/Brenmor/VUK/keys.ini"; }

// Resetting refused_ here means a later Load or NotConfiguredMessage never sees the state of an
// earlier file.
void KeyFile::Clear() {
  for (auto& [name, value] : values_) Wipe(value);
  values_.clear();
  path_.clear();
  error_.clear();
  refused_ = false;
}

bool KeyFile::Load(const std::string& path) { return Load(path, StatPath, CurrentUserId()); }

bool KeyFile::Load(const std::string& path, const PathFactsSource& factsOf, unsigned user) {
  Clear();
  // The path is settled before any check, so every error text names the file actually tried.
  path_ = path.empty() ? DefaultPath() : path;
  // Facts that could not be read say nothing of who can change the file.
  auto unchecked = [this](int error) {
    refused_ = true;
    error_ = "The key file " + path_ + " cannot be checked";
    if (error != 0) error_ += " (" + std::system_category().message(error) + ")";
    error_ += ", so it is not used.";
    std::cerr << error_ << std::endl;
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) {
    // A folder on the way that cannot be searched, or links that go round, hide
    // whether the file is there at all.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return unchecked(ec.value());
    error_ = "The key file " + path_ + " does not exist.";
    return false;
  }
  // Reaching here with exists false means the file was seen but its owner and mode could not be
  // read; an error of 0 adds no system reason to the text.
  const PathFacts facts = factsOf(path_);
  if (!facts.exists) return unchecked(facts.error);
  // The message tells the cases apart by checking ownership again: an owned file gets its mode
  // shown, any other is said to belong to another user.
  if (!OwnedByUserOrRoot(facts, user) || WritableByOthers(facts)) {
    refused_ = true;
    error_ =
        "The key file " + path_ +
        (OwnedByUserOrRoot(facts, user) ? " can be changed by other users (mode " + ModeText(facts.mode) + ")"
                                        : " belongs to another user") +
        ", so it is not used; make it the user's own with mode 600 (chmod 600 " + path_ + ").";
    std::cerr << error_ << std::endl;
    return false;
  }
  // Readability by others only warns; loading goes on.
  if (ReadableByOthers(facts))
    std::cerr << "Warning: the key file " << path_ << " can be read by other users (mode "
              << ModeText(facts.mode) << "); chmod 600 " << path_ << " keeps its secrets private."
              << std::endl;
  {
    // IniFile reads a file it cannot open as empty: tell that apart here.
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
      error_ = "The key file " + path_ + " cannot be read.";
      return false;
    }
    std::fclose(f);
  }
  IniFile ini(path_);
  // Each line is split at its first '=', so a value may itself contain '='; lines without one are
  // dropped, and every line copy is cleansed once split.
  for (std::string& line : ini.ReadSectionValues(kSection)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      Wipe(line);
      continue;
    }
    std::string name = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    Wipe(line);
    // The first of duplicate names wins, as everywhere in our INI files.
    if (std::none_of(values_.begin(), values_.end(),
                     [&](const auto& kv) { return SameName(kv.first, name); }))
      values_.emplace_back(std::move(name), std::move(value));
    else
      Wipe(value);
  }
  return true;
}

// A key written with an empty value therefore counts as not configured.
bool KeyFile::Has(std::string_view key) const { return !Value(key).empty(); }

std::string KeyFile::Value(std::string_view key) const {
  for (const auto& [name, value] : values_)
    if (SameName(name, key)) return value;
  return {};
}

// An existing entry keeps its own spelling of the name; only a new key is stored as passed.
void KeyFile::Set(std::string_view key, std::string value) {
  for (auto& [name, old] : values_)
    if (SameName(name, key)) {
      Wipe(old);
      old = std::move(value);
      return;
    }
  values_.emplace_back(std::string(key), std::move(value));
}

// One optional prefix is allowed, and the rest must consist entirely of hex digits that fit 32
// bits: "$1F" gives 31, while "0x" alone or "1G" give none.
std::optional<std::uint32_t> KeyFile::CipherCheck() const {
  std::string text = Value(keys::kCipherCheck);
  std::string_view digits = text;
  if (digits.starts_with('$'))
    digits.remove_prefix(1);
  else if (digits.starts_with("0x") || digits.starts_with("0X"))
    digits.remove_prefix(2);
  std::uint32_t v = 0;
  if (digits.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

std::optional<RatesServerLogin> KeyFile::RatesServer(std::string* missing) const {
  auto fail = [&](std::string what) -> std::optional<RatesServerLogin> {
    if (missing) *missing = std::move(what);
    return std::nullopt;
  };
  RatesServerLogin login;
  login.host = Value(keys::kRatesHost);
  login.database = Value(keys::kRatesDatabase);
  login.user = Value(keys::kRatesUser);
  login.password = Value(keys::kRatesPassword);
  // The parts are checked in this order, so with several missing, `missing` names the first, e.g.
  // RatesHost.
  for (auto [key, value] : {std::pair{keys::kRatesHost, &login.host},
                            {keys::kRatesDatabase, &login.database},
                            {keys::kRatesUser, &login.user},
                            {keys::kRatesPassword, &login.password}})
    if (value->empty()) return fail(std::string(key));
  // An empty port keeps the 3306 default; otherwise the whole text must be a decimal number from 1
  // to 65535.
  const std::string port = Value(keys::kRatesPort);
  if (!port.empty()) {
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), v);
    if (ec != std::errc() || end != port.data() + port.size() || v == 0 || v > 65535)
      return fail(std::string(keys::kRatesPort));
    login.port = static_cast<std::uint16_t>(v);
  }
  // Only the exact texts "0" and "1" are accepted; empty means off for localhost and on for any
  // other host.
  const std::string tls = Value(keys::kRatesTls);
  if (tls.empty())
    login.tls = !IsLocalHost(login.host);
  else if (tls == "0" || tls == "1")
    login.tls = tls == "1";
  else
    return fail(std::string(keys::kRatesTls));
  return login;
}

// Without a prior Load the default path is named; a key that is present but rejected by its
// feature is reported as not valid.
std::string KeyFile::NotConfiguredMessage(std::string_view what, std::string_view key) const {
  const std::string file = path_.empty() ? DefaultPath() : path_;
  std::string text(what);
  text += " is not configured: ";
  if (refused_ && !Has(key)) return text + error_;
  text += key;
  text += Has(key) ? " is not a valid value in the key file " : " is missing from the key file ";
  text += file;
  text += ".";
  return text;
}

// Built on first call and destroyed at program exit, when its destructor wipes the values.
KeyFile& ProgramKeys() {
  static KeyFile keys;
  return keys;
}

}  // namespace zqt
