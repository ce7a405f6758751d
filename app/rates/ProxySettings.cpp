#include "app/rates/ProxySettings.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/rates/ProtectedPassword.h"
#include "app/rates/RatesTime.h"
#include "common/files/Paths.h"
#include "common/system/KeyFile.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

constexpr const char* kDefaultSection = "Internet";

double g_loadTime = 0;

std::string Cut(std::string text) {
  text.resize(Utf8PrefixSize(text, kProxyTextMax));
  return text;
}

}  // namespace

ProxySettings& ProgramProxySettings() {
  static ProxySettings settings;
  return settings;
}

double ProxySettingsLoadTime() { return g_loadTime; }

void ResetProxySettings() {
  ProgramProxySettings() = ProxySettings{};
  g_loadTime = 0;
}

std::string DefaultOptionsIniFile() { return GetProductDataFolder() + "/options.ini"; }

void LoadProxySettings(int maxAgeSeconds, const std::string& iniFile, const std::string& section,
                       ProxySettings* record, const KeyFile* keySource) {
  ProxySettings& target = record ? *record : ProgramProxySettings();
  if (target.loaded && std::trunc(NowSeconds() - g_loadTime) < maxAgeSeconds) return;
  const KeyFile& keyFile = keySource ? *keySource : ProgramKeys();
  const IniFile ini(iniFile.empty() ? DefaultOptionsIniFile() : iniFile);
  const std::string sec = section.empty() ? kDefaultSection : section;
  target = ProxySettings{};
  target.UseProxy = ini.ReadBool(sec, "UseProxy", false);
  target.UseProxyAuth = ini.ReadBool(sec, "UseProxyAuth", false);
  target.ProxyName = Cut(ini.ReadString(sec, "ProxyName", ""));
  target.ProxyUserName = Cut(ini.ReadString(sec, "ProxyUserName", ""));
  target.ProxyPort = ini.ReadInteger(sec, "ProxyPort", 0);
  const std::string stored = ini.ReadString(sec, "ProxyPassword", "");
  std::string plain;
  if (UnprotectText(stored, keyFile.Value(keys::kOptionsKey), plain)) {
    target.ProxyPassword = Cut(std::move(plain));
  } else {
    target.passwordError = keyFile.Has(keys::kOptionsKey)
                               ? "The proxy password in " + ini.fileName() +
                                     " cannot be read with this user's OptionsKey; enter it again."
                               : keyFile.NotConfiguredMessage("The proxy password's key", keys::kOptionsKey);
  }
  target.loaded = true;
  g_loadTime = NowSeconds();
  if (&target != &ProgramProxySettings()) ProgramProxySettings() = target;
}

bool SaveProxySettings(const ProxySettings& record, std::string* error, const std::string& iniFile,
                       const std::string& section, const KeyFile* keySource) {
  auto fail = [error](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  const KeyFile& keyFile = keySource ? *keySource : ProgramKeys();
  std::string stored;
  if (!record.ProxyPassword.empty() &&
      !ProtectText(Cut(record.ProxyPassword), keyFile.Value(keys::kOptionsKey), stored))
    return fail(keyFile.Has(keys::kOptionsKey)
                    ? std::string("The proxy password could not be protected.")
                    : keyFile.NotConfiguredMessage("The proxy password's key", keys::kOptionsKey));
  const std::string name = Cut(record.ProxyName);
  const std::string userName = Cut(record.ProxyUserName);
  // Checked before anything is written, so a refused text never leaves the
  // file half changed.
  for (const auto& [caption, text] :
       {std::pair{"Proxy Name", &name}, std::pair{"Proxy User Name", &userName}})
    if (!IniFile::CanHoldValue(*text))
      return fail(std::string("The proxy settings were not saved: the ") + caption +
                  " must not hold a line break or a NUL character.");
  const std::string file = iniFile.empty() ? DefaultOptionsIniFile() : iniFile;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // The file holds the proxy login: private to the user, as the key file is.
  IniFile ini(file, kOptionsFileMode);
  const std::string sec = section.empty() ? kDefaultSection : section;
  ini.beginUpdate();
  bool ok = ini.WriteBool(sec, "UseProxy", record.UseProxy);
  ok = ini.WriteBool(sec, "UseProxyAuth", record.UseProxyAuth) && ok;
  ok = ini.WriteString(sec, "ProxyName", name) && ok;
  ok = ini.WriteString(sec, "ProxyPassword", stored) && ok;
  ok = ini.WriteString(sec, "ProxyUserName", userName) && ok;
  ok = ini.WriteInteger(sec, "ProxyPort", record.ProxyPort) && ok;
  // A refused value is not saved beside the others: leaving without
  // endUpdate() drops the gathered changes unwritten.
  if (!ok) return fail("The proxy settings were not saved: " + ini.errorString());
  if (!ini.endUpdate()) return fail("The proxy settings could not be saved: " + ini.errorString());
  if (error) error->clear();
  return true;
}

void SetConnectionProxy(ConnectionProxy& connection, const ProxySettings* record) {
  const ProxySettings& r = record ? *record : ProgramProxySettings();
  if (!r.loaded || !r.UseProxy) return;
  connection.host = r.ProxyName;
  connection.password = r.ProxyPassword;
  connection.userName = r.ProxyUserName;
  connection.port = r.ProxyPort;
}

void RefreshConnectionProxy(ConnectionProxy& connection, ProxySettings* record) {
  LoadProxySettings(10, {}, {}, record);
  SetConnectionProxy(connection, record);
}

}  // namespace zqt
