// make_links: writes the links table (links.memz) from its text source.
//
//   make_links SOURCE OUTPUT
//
// SOURCE holds one "key = address" a line; blank lines and lines starting
// with '#' are skipped. The key is everything before the first '=', the
// address everything after it (an address may hold '='), both trimmed.
// OUTPUT is a whole-file packed memory table (mode 1, no passphrase) with the
// text fields sKey and link, one row per line in source order. The table's
// text fields hold Windows-1252, so a line whose key or address holds a
// character outside it is refused rather than stored with a '?'. The file is
// replaced atomically; the exit code is non-zero on any error.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "common/links/VukLink.h"
#include "common/packed/PackedFile.h"
#include "common/table/MemTable.h"
#include "common/text/Strings.h"
#include "platform/Cp1252.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_links SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_links: cannot read " << argv[1] << "\n";
    return 1;
  }

  std::vector<std::pair<std::string, std::string>> rows;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string trimmed = zqt::Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const auto eq = trimmed.find('=');
    if (eq == std::string::npos) {
      std::cerr << "make_links: " << argv[1] << ":" << lineNo << ": no '=' in the line\n";
      return 1;
    }
    const std::string key = zqt::Trim(std::string_view(trimmed).substr(0, eq));
    const std::string link = zqt::Trim(std::string_view(trimmed).substr(eq + 1));
    if (key.empty()) {
      std::cerr << "make_links: " << argv[1] << ":" << lineNo << ": empty key\n";
      return 1;
    }
    if (!zqt::FitsCp1252(key) || !zqt::FitsCp1252(link)) {
      std::cerr << "make_links: " << argv[1] << ":" << lineNo
                << ": a character that the links table cannot hold (Windows-1252 only)\n";
      return 1;
    }
    rows.emplace_back(key, link);
  }

  // A text field cuts its values to its declared size, and links are not cut:
  // the fields are declared as wide as their longest value.
  std::size_t keySize = 64;
  std::size_t linkSize = 255;
  for (const auto& [key, link] : rows) {
    keySize = std::max(keySize, key.size());
    linkSize = std::max(linkSize, link.size());
  }
  zqt::MemTable table("links");
  table.AddField(std::string(zqt::kLinkKeyField), zqt::FieldKind::String, static_cast<int>(keySize));
  table.AddField(std::string(zqt::kLinkField), zqt::FieldKind::String, static_cast<int>(linkSize));
  table.Open();
  for (const auto& [key, link] : rows) table.AppendRow({{}, key, link});

  const std::string error = zqt::SaveMemDataToPacked(table, argv[2]);
  if (!error.empty()) {
    std::cerr << "make_links: " << error << "\n";
    return 1;
  }
  return 0;
}
