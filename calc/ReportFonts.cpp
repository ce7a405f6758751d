#include "calc/ReportFonts.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <optional>

#include "common/dates/IntlSettings.h"
#include "common/files/IniHelpers.h"
#include "common/text/Csv.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"
#include "platform/IniFile.h"

namespace zqt {
namespace {

constexpr const char* kFallbackFont = "Arial";
constexpr std::int16_t kFallbackSize = 10;
constexpr const char* kRestoredMessage = "Restored original fonts";
constexpr const char* kWhiteRefused = "White font is not allowed,\r\nreverting to previous shade.";

std::string CutName(std::string_view name) { return CutChars(name, kFontStyleNameMax); }

std::string KeyOf(std::string_view name) { return AnsiUpperCase(CutName(name)); }

ReportFontStyle Factory(const char* style, std::int16_t size, bool bold, bool italic) {
  ReportFontStyle s;
  s.style = style;
  s.font = kFallbackFont;
  s.size = size;
  s.bold = bold;
  s.italic = italic;
  return s;
}

// The index of a key "FNT<n>" (n written without leading zeros), or -1.
std::int64_t StyleKeyIndex(std::string_view key) {
  const std::string_view prefix = kFontsStyleKeyPrefix;
  if (key.size() <= prefix.size() || !SameText(key.substr(0, prefix.size()), prefix)) return -1;
  const std::string_view digits = key.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  std::int64_t n = -1;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || n < 0) return -1;
  return n;
}

std::string StyleKey(std::int64_t index) { return kFontsStyleKeyPrefix + std::to_string(index); }

// A style or font name as a field of a settings value: quoted (inner quotes
// doubled) when it holds a character the reader splits at or a quote, or has
// blanks at an end, so that "Times, Bold" reads back as one name. Other names
// stand as they are, as the earlier program wrote them.
std::string NameField(const std::string& name) {
  const bool needsQuotes = name.find_first_of(",;\"") != std::string::npos ||
                           (!name.empty() && (static_cast<unsigned char>(name.front()) <= ' ' ||
                                              static_cast<unsigned char>(name.back()) <= ' '));
  return needsQuotes ? QuoteCsv(name) : name;
}

// Nine items making a valid style, or nothing.
std::optional<ReportFontStyle> StyleOfItems(const std::vector<std::string>& items) {
  if (items.size() != 9) return std::nullopt;
  ReportFontStyle s;
  s.style = CutName(items[0]);
  s.font = CutName(items[1]);
  // A colour is 32 bits whichever way it was written ("$FFFFFFFF" is -1).
  s.colour = static_cast<std::int32_t>(static_cast<std::uint32_t>(SafeStrToInt64(items[2])));
  // A size or charcase that does not fit its field is not taken modulo the
  // field (70000 points must not become 4464): it makes the record invalid.
  const std::int64_t size = SafeStrToInt64(items[3]);
  s.size =
      (size > 0 && size <= std::numeric_limits<std::int16_t>::max()) ? static_cast<std::int16_t>(size) : 0;
  s.bold = IsTrueText(items[4]);
  s.underline = IsTrueText(items[5]);
  s.italic = IsTrueText(items[6]);
  const std::int64_t charcase = SafeStrToInt64(items[7]);
  s.charcase = (charcase >= 0 && charcase <= 1) ? static_cast<std::uint8_t>(charcase) : 0xFF;
  s.strikeout = IsTrueText(items[8]);
  if (!IsValidFontStyle(s)) return std::nullopt;
  return s;
}

}  // namespace

bool IsValidFontStyle(const ReportFontStyle& style) {
  return !style.font.empty() && style.size > 0 && style.charcase <= 1;
}

const std::vector<ReportFontStyle>& FactoryFontStyles() {
  static const std::vector<ReportFontStyle> styles = {
      Factory(kStyleBodyText, 11, false, false),    Factory(kStyleReportTitle, 14, true, false),
      Factory(kStyleColumnHeading, 7, true, false), Factory(kStyleFooter, 8, false, true),
      Factory(kStyleGridText, 9, false, false),
  };
  return styles;
}

const ReportFontStyle* FactoryFontStyle(std::string_view name) {
  const std::string key = KeyOf(name);
  for (const auto& s : FactoryFontStyles())
    if (KeyOf(s.style) == key) return &s;
  return nullptr;
}

ReportFontStyle FallbackFontStyle(std::string_view name) {
  ReportFontStyle s;
  s.style = CutName(name);
  s.font = kFallbackFont;
  s.size = kFallbackSize;
  return s;
}

std::string FontStyleText(const ReportFontStyle& style, std::string_view separator) {
  // The reader splits at "," and ";" only: any other separator (or none) would
  // make every style unreadable at the next start.
  const std::string sep = (separator == "," || separator == ";") ? std::string(separator) : std::string(",");
  std::string out;
  out += NameField(style.style);
  out += sep + NameField(style.font);
  out += sep + std::to_string(style.colour);
  out += sep + std::to_string(style.size);
  out += sep + BoolText(style.bold);
  out += sep + BoolText(style.underline);
  out += sep + BoolText(style.italic);
  out += sep + std::to_string(static_cast<int>(style.charcase));
  out += sep + BoolText(style.strikeout);
  return out;
}

bool ReadFontStyleText(std::string_view text, ReportFontStyle& style) {
  // A value whose names were quoted by the writer reads as it stands (dropping
  // its outer quotes would pair the wrong ones); any other value has its
  // leading and trailing quotes dropped first, as the earlier program did.
  if (text.find('"') != std::string_view::npos) {
    if (auto s = StyleOfItems(SplitCsv(text, false, true))) {
      style = std::move(*s);
      return true;
    }
  }
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  const std::vector<std::string> items = SplitCsv(text, false, true);
  if (auto s = StyleOfItems(items)) {
    style = std::move(*s);
    return true;
  }
  style = FallbackFontStyle(items.empty() ? std::string_view() : std::string_view(items[0]));
  return false;
}

FontSizeRange FontSizeLimits(int smallest, int largest) {
  if (smallest <= 0 && largest <= 0) return {1, kUnlimitedFontSize};
  FontSizeRange r;
  r.smallest = std::clamp(smallest, 1, kUnlimitedFontSize);
  r.largest = largest > 0 ? std::min(largest, kUnlimitedFontSize) : kLimitedFontSizeDefault;
  if (r.largest < r.smallest) r.largest = r.smallest;
  return r;
}

TPasFont FontStyleToPasFont(const ReportFontStyle& style) {
  TPasFont f;
  f.name = style.font;
  f.color = static_cast<std::uint32_t>(style.colour);
  f.size = style.size;
  f.style =
      static_cast<std::uint8_t>((style.bold ? fsBold : 0) | (style.italic ? fsItalic : 0) |
                                (style.underline ? fsUnderline : 0) | (style.strikeout ? fsStrikeOut : 0));
  return f;
}

void PasFontToFontStyle(const TPasFont& font, ReportFontStyle& style) {
  style.font = CutName(font.name);
  style.colour = static_cast<std::int32_t>(font.color);
  style.size = static_cast<std::int16_t>(
      std::clamp<std::int32_t>(font.size, 0, std::numeric_limits<std::int16_t>::max()));
  style.bold = (font.style & fsBold) != 0;
  style.italic = (font.style & fsItalic) != 0;
  style.underline = (font.style & fsUnderline) != 0;
  style.strikeout = (font.style & fsStrikeOut) != 0;
}

// ---- TRp ----

TRp::TRp(std::string settingsFile, std::string section, bool loadNow, int minimumCount,
         std::string_view message)
    : settingsFile_(std::move(settingsFile)), section_(std::move(section)) {
  if (!loadNow) return;
  Load();
  if (Count() < minimumCount) AddDefaultStyles(message);
  if (minimumCount > 0) {
    // A style the report needs is never left out because its value was lost
    // or renamed in the file: it gets its factory attributes.
    for (const auto& s : FactoryFontStyles())
      if (FindStyle(s.style) == nullptr) AddStyle(s);
  }
}

TRp::~TRp() = default;

ReportFontStyle& TRp::AddStyle(std::string_view style, std::string_view font, std::int32_t colour,
                               std::int16_t size, bool bold, bool underline, bool italic,
                               std::uint8_t charcase, bool strikeout) {
  ReportFontStyle s;
  s.style = std::string(style);
  s.font = std::string(font);
  s.colour = colour;
  s.size = size;
  s.bold = bold;
  s.underline = underline;
  s.italic = italic;
  s.charcase = charcase;
  s.strikeout = strikeout;
  return AddStyle(s);
}

ReportFontStyle& TRp::AddStyle(const ReportFontStyle& style) {
  auto record = std::make_unique<ReportFontStyle>(style);
  record->style = CutName(record->style);
  record->font = CutName(record->font);
  Item item{KeyOf(record->style), std::move(record)};
  items_.push_back(std::move(item));
  return *items_.back().record;
}

void TRp::Clear() { items_.clear(); }

const ReportFontStyle& TRp::StyleAt(int index) const {
  return *items_.at(static_cast<std::size_t>(index)).record;
}

ReportFontStyle* TRp::FindStyle(std::string_view name) {
  const std::string key = KeyOf(name);
  for (auto& item : items_)
    if (item.key == key) return item.record.get();
  return nullptr;
}

const ReportFontStyle* TRp::FindStyle(std::string_view name) const {
  return const_cast<TRp*>(this)->FindStyle(name);
}

void TRp::ApplyStyle(TReportFontTarget& target, std::string_view name) const {
  const ReportFontStyle* style = FindStyle(name);
  if (style == nullptr) return;
  try {
    target.SetReportFont(*style);
  } catch (...) {
  }
}

int TRp::Load() {
  Clear();
  if (settingsFile_.empty() || section_.empty()) return 0;
  try {
    IniFile ini(settingsFile_);
    std::int32_t count = 0;
    IniRWInt(ini, section_, kFontsCountKey, true, 0, count);
    if (count <= 0) return 0;
    // Only keys that are there are read: a missing key has nothing to give,
    // and a damaged count (two thousand million) must not walk empty keys.
    // The section is read once, the first of equal keys winning as a look-up
    // by name would, so a section of many keys is not searched once per key.
    std::map<std::int64_t, std::string> values;
    for (const std::string& line : ini.ReadSectionValues(section_)) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::int64_t n = StyleKeyIndex(std::string_view(line).substr(0, eq));
      if (n >= 0 && n < count) values.emplace(n, line.substr(eq + 1));
    }
    for (const auto& [n, value] : values) {
      try {
        ReportFontStyle style;
        if (!ReadFontStyleText(value, style)) {
          if (style.style.empty()) continue;
          if (const ReportFontStyle* factory = FactoryFontStyle(style.style)) {
            const std::string name = style.style;
            style = *factory;
            style.style = name;
          }
        }
        AddStyle(style);
      } catch (...) {
      }
    }
  } catch (...) {
  }
  return Count();
}

int TRp::Save() {
  if (settingsFile_.empty() || section_.empty()) return 0;
  try {
    IniFile ini(settingsFile_);
    const std::string separator = IntlSettings().ListSeparator;
    ini.beginUpdate();
    bool ok = ini.EraseSection(section_);
    std::string legend = kFontsLegendText;
    ok = IniRWString(ini, section_, kFontsLegendKey, false, "", legend) && ok;
    std::int32_t count = Count();
    ok = IniRWInt(ini, section_, kFontsCountKey, false, 0, count) && ok;
    for (int i = 0; i < Count(); ++i) {
      std::string value = FontStyleText(StyleAt(i), separator);
      ok = IniRWString(ini, section_, StyleKey(i), false, "", value) && ok;
    }
    ok = ini.endUpdate() && ok;
    return ok ? count : 0;
  } catch (...) {
    return 0;
  }
}

bool TRp::EditStyle(std::string_view name) { return EditStyleLimited(name, 0, 0, true); }

bool TRp::EditStyleLimited(std::string_view name, int smallestSize, int largestSize, bool whiteAllowed) {
  ReportFontStyle* style = FindStyle(name);
  if (style == nullptr) return false;
  if (!dialog_) return true;
  ReportFontStyle choice = *style;
  if (!dialog_(choice, FontSizeLimits(smallestSize, largestSize))) return true;
  if (!whiteAllowed && choice.colour == kWhiteColour) {
    choice.colour = style->colour;
    MsgError(kWhiteRefused);
  }
  style->font = CutName(choice.font);
  style->colour = choice.colour;
  style->size = choice.size;
  style->bold = choice.bold;
  style->underline = choice.underline;
  style->italic = choice.italic;
  style->strikeout = choice.strikeout;
  return true;
}

int TRp::RestoreDefaults() {
  Clear();
  AddDefaultStyles(kRestoredMessage);
  return Save();
}

int TRp::AddDefaultStyles(std::string_view message) {
  for (const auto& s : FactoryFontStyles()) AddStyle(s);
  if (!message.empty()) {
    std::string text(message);
    ReplaceAll(text, "%n", std::to_string(Count()));
    MsgInfo(text);
  }
  return Count();
}

void FreeAndSave(std::unique_ptr<TRp>& rp, bool save) {
  if (!rp) return;
  if (save) rp->Save();
  rp.reset();
}

}  // namespace zqt
