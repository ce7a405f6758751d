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

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986 unreserved and sub-delims characters, a "%" with two hex digits,
// and (as in an internationalised address) any byte of a character beyond
// ASCII; `extra` adds characters the part allows besides.
bool IsNameText(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '%') {
      if (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2])) return false;
      i += 2;
      continue;
    }
    const bool ok = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos ||
                    extra.find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The authority of a web address (RFC 3986: [ userinfo "@" ] host [ ":" port ])
// with a host: a name or an IPv4 address, or an IPv6 address in brackets; a
// port of digits up to 65535. A second "@" is refused rather than guessed at,
// as readers differ on which one ends the user part.
bool IsServerAuthority(std::string_view authority) {
  const std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    if (authority.find('@', at + 1) != std::string_view::npos) return false;
    if (!IsNameText(authority.substr(0, at), ":")) return false;
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (const char c : host.substr(1, close - 1))
      if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!port.empty() && port.front() != ':') return false;
  } else {
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon);
      host = host.substr(0, colon);
    }
    if (host.empty() || !IsNameText(host, {})) return false;
  }
  if (!port.empty()) {
    port.remove_prefix(1);  // the ':'
    if (port.size() > 5) return false;
    unsigned value = 0;
    for (const char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return false;
  }
  return true;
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
    if (StartsWithNoCase(link, scheme)) {
      const std::string_view rest = link.substr(scheme.size());
      return IsServerAuthority(rest.substr(0, rest.find_first_of("/?#")));
    }
  }
  return false;
}

std::string MakerNoticeLine(int firstYear, int currentYear) {
  return "\xC2\xA9 " + std::to_string(firstYear) + "-" + std::to_string(currentYear) +
         " Brenmor Software. All rights reserved.";
}

}  // namespace zqt
