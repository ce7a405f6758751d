// Report font styles. A printed report sets every part of a page in one of five
// named styles ("Report Title", "Column Heading", "Grid Text", "Body Text",
// "Footer"). A style is plain data: its name, a font family, a colour (Windows
// RGB, 0x00BBGGRR), a size in points, bold/underline/italic/strikeout and a
// kept-but-unused character-case flag. TRp holds the set in the order the
// styles were added (look-ups by name ignore case and find the first), restores
// the factory set on request, hands a style to whatever draws the report, lets
// the user edit one through a font dialog that the Qt layer supplies, and keeps
// the set in one section of the settings file: "COUNT" and one "FNT<n>" value
// per style, nine fields joined by the list separator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/forms/PasFont.h"

namespace zqt {

// The styles the report engine uses.
inline constexpr const char* kStyleBodyText = "Body Text";
inline constexpr const char* kStyleReportTitle = "Report Title";
inline constexpr const char* kStyleColumnHeading = "Column Heading";
inline constexpr const char* kStyleFooter = "Footer";
inline constexpr const char* kStyleGridText = "Grid Text";

// Style and font names are kept to this many characters.
inline constexpr std::size_t kFontStyleNameMax = 32;

// Colour of pure white, which a style may be refused.
inline constexpr std::int32_t kWhiteColour = 0x00FFFFFF;

// Keys of the settings section.
inline constexpr const char* kFontsLegendKey = "LEGEND";
inline constexpr const char* kFontsCountKey = "COUNT";
inline constexpr const char* kFontsStyleKeyPrefix = "FNT";
inline constexpr const char* kFontsLegendText =
    "Style, FontName, FontColor, FontSize, Bold,Underline,Italic,Strikeout,CharCase";

struct ReportFontStyle {
  std::string style;  // the name as shown, e.g. "Body Text"
  std::string font;   // font family
  std::int32_t colour = 0;
  std::int16_t size = 0;  // points
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool strikeout = false;
  std::uint8_t charcase = 0;  // 0 or 1; stored, never applied

  bool operator==(const ReportFontStyle&) const = default;
};

// A font name, a size above 0 and a charcase of at most 1.
bool IsValidFontStyle(const ReportFontStyle& style);

// The factory set, in the order it is added.
const std::vector<ReportFontStyle>& FactoryFontStyles();
// The factory style of that name (case ignored), or null.
const ReportFontStyle* FactoryFontStyle(std::string_view name);

// The attributes a stored style falls back to when its value cannot be read:
// "Arial", black, 10 points, no effects. The name is `name` cut to 32 characters.
ReportFontStyle FallbackFontStyle(std::string_view name);

// The settings value of a style: style, font, colour, size, bold, underline,
// italic, charcase, strikeout, joined by `separator` (Booleans "True"/"False").
// A separator that the reader could not split at (anything but "," or ";")
// is replaced by ",", and a style or font name holding ",", ";" or a double
// quote (or blanks at an end) is written in double quotes, so a value always
// reads back.
std::string FontStyleText(const ReportFontStyle& style, std::string_view separator);
// Reads a settings value: split at "," and ";" outside double quotes (a value
// that does not read so has its surrounding double quotes dropped first). True when it gives nine items that
// make a valid style (names cut to 32 characters; numbers as whole numbers, "$" for hex; a size or charcase
// beyond its field is no size or charcase). Otherwise false, and `style` holds the fallback attributes under
// the first item as its name (empty when none).
bool ReadFontStyleText(std::string_view text, ReportFontStyle& style);

// The sizes the font dialog offers for a style edited with these limits:
// none when both are 0 (every size a style can hold), else from the smallest
// (at least 1) to the largest (360 when 0).
struct FontSizeRange {
  int smallest = 1;
  int largest = 1;
  bool operator==(const FontSizeRange&) const = default;
};
inline constexpr int kUnlimitedFontSize = 32767;
inline constexpr int kLimitedFontSizeDefault = 360;
FontSizeRange FontSizeLimits(int smallest, int largest);

// The style's font as a saved-font record (name, colour, size, effects) and back;
// the style's name and charcase are not part of a font and stay as they are.
TPasFont FontStyleToPasFont(const ReportFontStyle& style);
void PasFontToFontStyle(const TPasFont& font, ReportFontStyle& style);

// Whatever draws a report: takes a style's font for the text that follows.
class TReportFontTarget {
 public:
  virtual ~TReportFontTarget() = default;
  virtual void SetReportFont(const ReportFontStyle& style) = 0;
};

// The font dialog: opens on `style`, offers sizes within `sizes`, and on OK
// writes the chosen family, colour, size and effects into `style` and answers
// true; Cancel answers false.
using TFontDialogRunner = std::function<bool(ReportFontStyle& style, FontSizeRange sizes)>;

class TRp {
 public:
  // Keeps the file and section. With `loadNow` the styles are read; when fewer
  // than `minimumCount` were read the factory set is added after them (with
  // `message`, see AddDefaultStyles), and with a minimum above 0 any factory
  // style still missing by name is added with its factory attributes.
  TRp(std::string settingsFile, std::string section, bool loadNow = false, int minimumCount = 0,
      std::string_view message = {});
  virtual ~TRp();

  TRp(const TRp&) = delete;
  TRp& operator=(const TRp&) = delete;

  const std::string& SettingsFile() const { return settingsFile_; }
  const std::string& Section() const { return section_; }

  // A new style (names cut to 32 characters) added at the end, under its
  // upper-cased name. The record stays where it is until Clear.
  ReportFontStyle& AddStyle(std::string_view style, std::string_view font, std::int32_t colour,
                            std::int16_t size, bool bold, bool underline, bool italic, std::uint8_t charcase,
                            bool strikeout);
  ReportFontStyle& AddStyle(const ReportFontStyle& style);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // The style at `index` (0 .. Count-1), in list order.
  const ReportFontStyle& StyleAt(int index) const;
  // The first style of that name (case ignored, cut to 32 characters), or null.
  ReportFontStyle* FindStyle(std::string_view name);
  const ReportFontStyle* FindStyle(std::string_view name) const;

  // Hands the style's font to `target`; nothing when the style is missing.
  // Whatever the target throws is swallowed: a report never fails over a font.
  void ApplyStyle(TReportFontTarget& target, std::string_view name) const;

  // Reads the section into the list (cleared first) and gives the number of
  // styles read. A value that cannot be read gives the factory attributes when
  // it names a factory style, else the fallback attributes under its name; a
  // value without any name is skipped. 0 when the file or section is empty.
  int Load();
  // Rewrites the section (in one replace of the file) with the list separator
  // in force now; gives the number of styles written, or 0 when the file or
  // section is empty or the file could not be written.
  int Save();

  // The font dialog used by EditStyle; none by default (then an edit changes nothing).
  void SetFontDialog(TFontDialogRunner runner) { dialog_ = std::move(runner); }

  bool EditStyle(std::string_view name);
  // Opens the font dialog on the style with the sizes FontSizeLimits gives. On
  // OK a white colour where white is not allowed goes back to the previous one
  // (with an error box), then the style takes the chosen family (cut to 32
  // characters), colour, size and effects. False only when the style is missing.
  // Nothing is written to the settings file here.
  bool EditStyleLimited(std::string_view name, int smallestSize, int largestSize, bool whiteAllowed);

  // Clears, adds the factory set with the message "Restored original fonts" and
  // saves; gives the number saved.
  virtual int RestoreDefaults();
  // Adds the factory set. A non-empty message, with every "%n" replaced by the
  // new count, is shown in an information box. Gives the count.
  virtual int AddDefaultStyles(std::string_view message = {});

 private:
  struct Item {
    std::string key;  // upper-cased style name
    std::unique_ptr<ReportFontStyle> record;
  };
  std::vector<Item> items_;
  std::string settingsFile_;
  std::string section_;
  TFontDialogRunner dialog_;
};

// Writes the styles first when `save`, then frees them and the object.
void FreeAndSave(std::unique_ptr<TRp>& rp, bool save);

}  // namespace zqt
