#include "common/links/VukLink.h"

#include <exception>
#include <system_error>
#include <variant>

#include "common/packed/RunCodec.h"
#include "common/streams/Stream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

// A links table is a few kilobytes; anything past this is not one.
constexpr std::size_t kLinksUnpackLimit = std::size_t{16} << 20;

std::string FieldText(const MemTable& table, std::size_t row, int field) {
  if (field < 0) return {};
  const MemValue& value = table.StoredValue(row, field);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return {};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

TVukLink::TVukLink(const std::filesystem::path& fileName) { Create(fileName); }

bool TVukLink::Create(const std::filesystem::path& fileName) {
  entries_.clear();
  error_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return true;

  // The file is unpacked here rather than through LoadMemDataFromPacked,
  // which keeps whatever a truncated stream gave: a damaged table must leave
  // the links empty, never half-loaded.
  std::string packed;
  std::string plain;
  if (!ReadFileBytes(fileName, packed)) {
    error_ = "The links file " + fileName.string() + " cannot be read";
    return false;
  }
  if (!UnpackBytes(packed, plain, CompressionMode::Normal, PackKey{}, kLinksUnpackLimit)) {
    error_ = "The links file " + fileName.string() + " is damaged";
    return false;
  }

  std::vector<Entry> loaded;
  try {
    MemTable table("links");
    MemoryStream data(std::move(plain));
    CreateFieldsFromStream(table, data);
    data.Seek(0);
    LoadMemTableFromStream(table, data);
    const int keyField = table.FieldIndex(kLinkKeyField);
    const int linkField = table.FieldIndex(kLinkField);
    if (keyField < 0) {
      error_ = "The links file " + fileName.string() + " has no key field";
      return false;
    }
    for (std::size_t row = 0; row < table.StoredRowCount(); ++row) {
      std::string key = AnsiLowerCase(Trim(FieldText(table, row, keyField)));
      if (key.empty()) continue;
      loaded.push_back({std::move(key), Trim(FieldText(table, row, linkField))});
    }
  } catch (const std::exception& e) {
    // A damaged file must not stop the start-up: the program runs without links.
    error_ = "The links file " + fileName.string() + " cannot be read: " + e.what();
    return false;
  }
  entries_ = std::move(loaded);
  return true;
}

std::string TVukLink::GetLink(std::string_view key) const {
  const std::string wanted = AnsiLowerCase(Trim(key));
  for (const Entry& entry : entries_) {
    if (entry.key == wanted) return entry.link;
  }
  return {};
}

bool IsOpenableLink(std::string_view link) {
  for (const char c : link) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  if (StartsWithNoCase(link, "mailto:")) return link.size() > 7;
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    // A host must follow the scheme.
    if (StartsWithNoCase(link, scheme)) return link.size() > scheme.size() && link[scheme.size()] != '/';
  }
  return false;
}

std::string MakerNoticeLine(int firstYear, int currentYear) {
  return "\xC2\xA9 " + std::to_string(firstYear) + "-" + std::to_string(currentYear) +
         " Brenmor Software. All rights reserved.";
}

}  // namespace zqt
