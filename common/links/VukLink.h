// The links table: short keys that stand for web addresses and document
// links, so that menu commands and the developer link tests open a page by
// name instead of an address fixed in the program. TVukLink is loaded once at
// start-up from links.memz (a whole-file packed memory table with the text
// fields "sKey" and "link") and answers lookups for the whole run.
//
// Keys are trimmed and lower-cased, so lookups ignore case and surrounding
// blanks. Links are trimmed only: an address keeps its case (a path or query
// holding capitals must still work) and its full length. A missing file gives
// an empty table; so does a damaged one, whose reason is kept in
// errorString() for the start-up to log, while start-up goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

// The keys the program looks up.
inline constexpr std::string_view kLinkHomePage = "BRENMOR_HOME_PAGE";
inline constexpr std::string_view kLinkFaqPage = "K7TFAQWebPage";
inline constexpr std::string_view kLinkManual = "K7TManual1ALink";
inline constexpr std::string_view kLinkExamplesDoc = "K7TExamplesDocLink";
inline constexpr std::string_view kLinkLicenceDoc = "K7TOrdinaryLicenceDocLink";

// The field names of the table in links.memz.
inline constexpr std::string_view kLinkKeyField = "sKey";
inline constexpr std::string_view kLinkField = "link";

class TVukLink {
 public:
  struct Entry {
    std::string key;   // trimmed, lower case
    std::string link;  // trimmed, case kept
  };

  // An empty table.
  TVukLink() = default;
  // Loads the file when it exists; see Create.
  explicit TVukLink(const std::filesystem::path& fileName);

  // Replaces the entries by the rows of the file, in file order; rows with a
  // blank key are skipped. A missing file gives no entries and no error; a
  // damaged one gives no entries and an error text. Returns whether there
  // was no error.
  bool Create(const std::filesystem::path& fileName);

  // The link of the first entry whose key equals the trimmed, lower-cased
  // key; empty when there is none.
  std::string GetLink(std::string_view key) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool hasError() const { return !error_.empty(); }
  const std::string& errorString() const { return error_; }

 private:
  std::vector<Entry> entries_;
  std::string error_;
};

// True for a link this program hands to the browser or mail program: an
// absolute http, https or mailto address (scheme without regard to case)
// without control characters, a web address with an authority that holds a
// host (RFC 3986: an optional user part ending in one "@", a host name or
// address, an optional port of digits). Anything else (file:, javascript:, a
// bare path, a program, "https://x@" with no host) is never opened from the
// links table.
bool IsOpenableLink(std::string_view link);

// The maker's notice line: the sign, the first year, "-", the current year
// and the maker's notice text.
std::string MakerNoticeLine(int firstYear, int currentYear);

}  // namespace zqt
