// make_system_file: writes the system file (ZQT.datz) from its source data, the
// text form that app/sysfile/SystemFileSource.h describes (a [file] block with
// the system name, build, GUID, web folder, update INI name and the <LUF> and
// <RUF> folders, then one block per system table, "[Prd]", "[Csp]", ..., whose
// first line names the fields and each further line is a row, values separated
// by '|'; pictures are files beside the source or "@picture:" descriptions).
// See resources/system/system-data.txt.
//
//   make_system_file SOURCE OUTPUT [--keys KEYFILE] [--skip-without-keys]
//
// The body is enciphered with SystemPassphrase and the cipher's CipherCheck
// from the key file (KeyFile::DefaultPath(), or KEYFILE). The build runs the
// tool with --skip-without-keys: without a key file (a CI or test run, before
// ./run.sh made one) there is no passphrase the program could read the file
// with, so nothing is written and the tool says so and exits 0. Otherwise it
// exits 0 when the file was written.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/sysfile/SystemFile.h"
#include "app/sysfile/SystemFileSource.h"
#include "common/system/KeyFile.h"
#include "platform/AtomicFile.h"

namespace {

int Usage() {
  std::cerr << "usage: make_system_file SOURCE OUTPUT [--keys KEYFILE] [--skip-without-keys]\n";
  return 2;
}

// Now as a day number counted from 1899-12-30, the time of day as its fraction.
double NowDays() {
  using namespace std::chrono;
  constexpr sys_days kZero = sys_days{year{1899} / December / 30};
  const duration<double, days::period> since = system_clock::now() - kZero;
  return since.count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> positional;
  std::string keyFile;
  bool skipWithoutKeys = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--keys" && i + 1 < args.size()) {
      keyFile = args[++i];
    } else if (a == "--skip-without-keys") {
      skipWithoutKeys = true;
    } else if (a.starts_with("--")) {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage();

  zqt::KeyFile keys;
  const bool haveKeys = keys.Load(keyFile);
  std::string missing;
  const std::optional<zqt::PackKey> key = zqt::SystemFileKey(keys, &missing);
  if (!haveKeys || !key) {
    const std::string message =
        !haveKeys ? "no key file (" + (keyFile.empty() ? zqt::KeyFile::DefaultPath() : keyFile) + ")"
                  : keys.NotConfiguredMessage("The system file", missing);
    if (skipWithoutKeys) {
      std::cout << "make_system_file: " << message
                << "; the system file is not made (./run.sh makes the keys)\n";
      return 0;
    }
    std::cerr << "make_system_file: " << message << "\n";
    return 1;
  }

  const std::filesystem::path source = positional[0];
  std::string text;
  if (!zqt::ReadFileBytes(source, text)) {
    std::cerr << "make_system_file: cannot read " << source.string() << "\n";
    return 1;
  }
  zqt::SysFileHeader header;
  zqt::SystemFileBody body;
  const std::string error = zqt::ParseSystemFileSource(text, source.parent_path(), header, body);
  if (!error.empty()) {
    std::cerr << "make_system_file: " << source.string() << ", " << error << "\n";
    return 1;
  }
  header.written = NowDays();
  header.updateInfo = zqt::SysUpdateInformation(body.tables.Prd(), {});

  const std::filesystem::path output = positional[1];
  const std::string written = zqt::WriteSystemFile(output, *key, header, body);
  if (!written.empty()) {
    std::cerr << "make_system_file: " << written << "\n";
    return 1;
  }
  std::cout << output.string() << ": " << body.tables.Prd().RecordCount() << " products, "
            << body.tables.Csp().RecordCount() << " shortcuts, " << body.tables.Lnk().RecordCount()
            << " links, " << body.tables.Bmp().RecordCount() << " pictures, build " << header.build << "\n";
  return 0;
}
