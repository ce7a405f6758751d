// The click-link builder. A click link is a numbered row of the system data's
// click-link table Clk: inside the program it stands for an address (the row's
// own Url, or the Link of the web-link row Lnk it names); outside, the number
// is sent to the maker's link server in an address signed with an MD5 digest
// of the number and the link-signing secret, so the server can tell a link
// that the program made. The digest is taken over the Windows-1252 bytes, as
// the server computes it. The secret and the address template are settings:
// the secret comes from the key file, the template (holding the placeholders
// "#attributes.id#" and "#zpw#") from the key file too, where a fresh key
// file holds a placeholder address of ours; when either is missing, external
// links are empty and NotConfigured() says why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zqt {

class KeyFile;
class MemTable;

// The key file's name of the address template.
inline constexpr std::string_view kClickLinkTemplateKey = "ClickLinkTemplate";
inline constexpr std::string_view kClickLinkIdPlaceholder = "#attributes.id#";
inline constexpr std::string_view kClickLinkSignaturePlaceholder = "#zpw#";

struct ClickLinkSettings {
  std::string secret;           // the link-signing value, at most 255 characters
  std::string addressTemplate;  // holds the two placeholders
  // Why external links cannot be made (naming the missing key); empty when they can.
  std::string notConfigured;
  bool Configured() const { return !secret.empty() && !addressTemplate.empty(); }
};

// The settings from the key file (LinkSecret and ClickLinkTemplate).
ClickLinkSettings ClickLinkSettingsFrom(const KeyFile& keys);

// The signature of a link number: Md5HexUpper of the number in decimal
// immediately followed by the secret.
std::string ClickLinkSignature(std::int64_t number, const std::string& secret);

// The signed address of a link number: the template with every
// "#attributes.id#" replaced by the number and every "#zpw#" by the
// signature. Empty for a number of 0 or below, and without settings.
std::string ExternalClickLink(std::int64_t number, const ClickLinkSettings& settings);

// The click link of a number. Internal: the Clk row whose id equals the
// number gives its Url when its iLink is below 1, else the Link of the Lnk row
// whose Ukey equals iLink (empty when there is none); no Clk row gives an
// empty text. External: ExternalClickLink. Empty unless Clk has more than four
// fields. Neither table's current row moves.
std::string ClickLink(const MemTable& clk, const MemTable& lnk, std::int64_t number, bool internal,
                      const ClickLinkSettings& settings);

// Fills ExtClickLink and IntClickLink of the Clk rows (every row, or only the
// current one), with the table's read-only state lifted for the walk and its
// position kept. A row whose id is below 1 gets no external link and its own
// Url inside. An exception stops the walk and passes on, the table's state
// restored.
void RefreshClickLinks(MemTable& clk, const MemTable& lnk, const ClickLinkSettings& settings, bool allRows);

// Fills UrlDownloadClk and UrlDownloadClkIS of the Prd rows (every row, or
// only the current one) with the external links of iUrlDownloadLnk and
// iUrlDownloadLnkIS (empty for a number below 1), with Prd's controls disabled
// and its position kept. A failure on a row cancels that row and the walk
// goes on. The caller keeps Prd's calculations out of the way meanwhile.
void RefreshProductDownloadLinks(MemTable& prd, const MemTable& clk, const MemTable& lnk,
                                 const ClickLinkSettings& settings, bool allRows);

}  // namespace zqt
