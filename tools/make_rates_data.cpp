// make_rates_data: writes a rates-data file (K7Q<codes>.dat) from its text
// source, the form calc/ratesdata/RatesDataSource.h describes (a [file]
// section with the record's name, number, version, build and packages, then
// the [series] and [rates] tables, one '|'-separated line per row; see
// resources/rates/sample-rates.txt).
//
//   make_rates_data SOURCE OUTPUT [--keys KEYFILE] [--passphrase TEXT] [--check HEX]
//                   [--skip-without-keys]
//
// OUTPUT is the file to write, or an existing folder to write the file into
// under the name the program looks for (K7Q + the sorted package codes +
// ".dat"). The body is enciphered with the rates-data passphrase and the
// cipher's check value: by default RatesPassphrase and CipherCheck of the key
// file (KeyFile::DefaultPath(), or KEYFILE); --passphrase and --check override
// them (a passphrase given on the command line can be seen by other users of
// the machine: prefer the key file). Exits 0 when the file was written. The
// build runs it with --skip-without-keys: without a rates passphrase (a CI or
// test run, before ./run.sh made a key file) no program could read the file,
// so nothing is written and the tool says so and exits 0.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calc/ratesdata/RatesDataFile.h"
#include "calc/ratesdata/RatesDataSource.h"
#include "common/system/KeyFile.h"
#include "platform/AtomicFile.h"

namespace {

int Usage() {
  std::cerr << "usage: make_rates_data SOURCE OUTPUT [--keys KEYFILE] [--passphrase TEXT] [--check HEX] "
               "[--skip-without-keys]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> positional;
  std::string keyFile;
  std::optional<std::string> passphrase;
  std::optional<std::string> check;
  bool skipWithoutKeys = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--keys" || a == "--passphrase" || a == "--check") && i + 1 < args.size()) {
      const std::string& value = args[++i];
      if (a == "--keys") keyFile = value;
      if (a == "--passphrase") passphrase = value;
      if (a == "--check") check = value;
    } else if (a == "--skip-without-keys") {
      skipWithoutKeys = true;
    } else if (a.starts_with("--")) {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage();

  std::string text;
  if (!zqt::ReadFileBytes(positional[0], text)) {
    std::cerr << "make_rates_data: cannot read " << positional[0] << "\n";
    return 1;
  }
  zqt::RatesDataSysh sysh;
  zqt::RatesDataBody body;
  const std::string error = zqt::ParseRatesDataSource(text, sysh, body);
  if (!error.empty()) {
    std::cerr << "make_rates_data: " << positional[0] << ", " << error << "\n";
    return 1;
  }

  zqt::KeyFile keys;
  if (!passphrase || !check) keys.Load(keyFile);
  if (passphrase) keys.Set(zqt::keys::kRatesPassphrase, *passphrase);
  if (check) keys.Set(zqt::keys::kCipherCheck, *check);
  zqt::PackKey key;
  key.passphrase = keys.Value(zqt::keys::kRatesPassphrase);
  if (key.passphrase.empty()) {
    std::cerr << "make_rates_data: "
              << keys.NotConfiguredMessage("The rates data", zqt::keys::kRatesPassphrase) << "\n";
    return skipWithoutKeys ? 0 : 1;
  }
  if (keys.Has(zqt::keys::kCipherCheck)) {
    const std::optional<std::uint32_t> value = keys.CipherCheck();
    if (!value) {
      std::cerr << "make_rates_data: the check value is not a hexadecimal 32-bit number\n";
      return 1;
    }
    key.check = *value;
  }

  std::filesystem::path output = positional[1];
  std::error_code ec;
  if (std::filesystem::is_directory(output, ec)) output /= zqt::RatesDataFileName(sysh.packages);
  const std::string written = zqt::WriteRatesDataFile(output, key, sysh, body);
  if (!written.empty()) {
    std::cerr << "make_rates_data: " << written << "\n";
    return 1;
  }
  std::cout << output.string() << ": " << body.Dat.RecordCount() << " series, " << body.Rat.RecordCount()
            << " rates, build " << sysh.build << "\n";
  return 0;
}
