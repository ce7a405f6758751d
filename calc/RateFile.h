// Interest-rate files (".ci2"): a named series of interest rates, each in force
// from a start day, with a default rate for days before the first tier and a
// rate-review rule that says which day's rate applies. On disk a file is a
// little-endian 1024-byte header followed by `count` tiers of 128 bytes; texts
// are length-prefixed Windows-1252 in fixed-width fields. This header gives the
// format, its check, loading a whole file into a `TIntFileImage`, writing a
// file (with backups, through a temporary file and a rename), and the rate
// lookups the interest engine uses: `RateOnDay`, `RateByRule`, `RateForDay`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqt {

inline constexpr std::int16_t kRateFileVersion = 2;
inline constexpr std::int32_t kRateHeaderSize = 1024;
inline constexpr std::int32_t kRateTierSize = 128;

// Widths (in characters) of the length-prefixed text fields.
inline constexpr int kRateNoticeWidth = 26;
inline constexpr int kRateFileNameWidth = 255;
inline constexpr int kRateMenuWidth = 64;
inline constexpr int kRateHintWidth = 255;
inline constexpr int kRateCommentsWidth = 64;

// Extension of rate files, of the backups `WriteRateFile` makes, and of the
// copy the rate editor keeps of a file it saves over.
inline constexpr const char* kRateFileExt = "ci2";
inline constexpr const char* kRateBackupExt = "~i2";
inline constexpr const char* kRateEditorBackupExt = "~nt";

// The maker's notice every writer puts at offset 16; exactly 26 characters.
extern const char kRateFileNotice[];

// The 1024-byte header, decoded. Reserved areas are not kept: a writer stores
// zeros there, except the 8 bytes at offset 684 (`exportStamp`), which the rates
// export fills and the editor writes back as it read them.
struct InterestFileHeader {
  std::int16_t version = kRateFileVersion;
  std::int32_t jurisdiction = 0;  // the export writes minus the series' jurisdiction
  std::int32_t headerSize = kRateHeaderSize;
  std::int32_t tierSize = kRateTierSize;
  std::string notice;    // UTF-8 in memory
  std::string fileName;  // empty in a file; the loader fills it in an image
  std::int32_t count = 0;
  double defaultRate = 0;      // percent
  std::string Menu;            // the name shown in the rate menus
  std::string ShortHint;       // the description, shown as the hint
  std::int32_t imageSize = 0;  // in an image: 1024 + 128 x count
  bool LockRvw = false;
  std::uint8_t rateRule = 0;  // the rate-review rule's kind (see TRateRule)
  std::uint8_t Compound = 0;
  std::uint8_t Dpy = 0;
  std::array<std::uint8_t, 8> exportStamp{};
  std::uint8_t exportMark = 0;  // 1 in files of the rates export
};

// One 128-byte tier.
struct InterestTier {
  double DFrom = 0;      // first day on which the rate is in force
  double Rate = 0;       // percent a year
  std::string Comments;  // UTF-8 in memory; cut to 64 characters when written
};

// A whole rate file held in memory. The header's `fileName` holds the expanded
// name of the file it came from and `imageSize` the size of the file.
struct TIntFileImage {
  InterestFileHeader header;
  std::vector<InterestTier> tiers;  // in file order (ascending DFrom)
};
using TIntFileImagePtr = std::unique_ptr<TIntFileImage>;

// Adjustment applied to every rate read from a file (part of the calculation
// parameters). Amounts are percent points (add) or a factor (multiply).
enum TRateAdjustKind : std::uint8_t { raNone = 0, raAdd = 1, raMultiply = 2 };
struct TRateAdjust {
  std::uint8_t kind = raNone;
  double amount = 0;
};

// Which day's rate applies to a day of a calculation. A file stores the kind
// alone (header offset 681).
enum TRateRuleKind : std::uint8_t {
  rrFloating = 0,             // the day itself
  rrFirstDay = 1,             // the calculation's first day
  rrLastDay = 2,              // the calculation's last day
  rrStepped = 3,              // the last step of a frequency series from the first day
  rrYearlyFriday = 4,         // yearly steps, rolled back to the Friday before
  rrFederalPostJudgment = 5,  // the editor's name for the yearly Friday rule
};
struct TRateRule {
  std::uint8_t kind = rrFloating;
  std::uint8_t frequency = 0;  // TFrequency ordinal of the steps (kind 3)
  std::int32_t periods = 0;    // frequency periods per step (kind 3)
  std::uint8_t weekday = 0;    // 0 none, else 1 (Sunday) .. 7 (Saturday)
  bool alwaysRoll = false;     // roll back a week even when already on the weekday
};

// A looked-up rate: a fraction (0.0525 for 5.25 %) and the tier's comment.
struct DayRate {
  double rate = 0;
  std::string comment;
};

// Byte-level format. Decoders read exactly 1024 (header) or 128 (tier) bytes
// and never read a text past its field, whatever its length byte says.
std::array<std::uint8_t, kRateHeaderSize> EncodeRateHeader(const InterestFileHeader& header);
InterestFileHeader DecodeRateHeader(const std::uint8_t* bytes);
std::array<std::uint8_t, kRateTierSize> EncodeRateTier(const InterestTier& tier);
InterestTier DecodeRateTier(const std::uint8_t* bytes);

// The bytes a writer produces for a header and tiers: version, notice, sizes
// and count set, all other header fields as given.
std::vector<std::uint8_t> RateFileBytes(const InterestFileHeader& header,
                                        const std::vector<InterestTier>& tiers);

// '' when the file is a valid rate file, else a message ending with the file's
// name. A file that exists but cannot be read fails with a message too. Beside
// its sizes, a valid file's default rate and tier rates are numbers and every
// tier starts on a date from 0001-01-01 to 9999-12-31: a file whose tiers were
// overwritten must not pass for one whose days all get the default rate.
std::string CheckRateFile(const std::string& fileName);

// Expands a path macro in the name with the given macro list, checks the file
// and reads it whole; none when the check fails (nothing is shown).
TIntFileImagePtr LoadRateFile(const std::string& fileName, const std::string& macroList);
void FreeRateFile(TIntFileImagePtr& image);

// A rate file's state on disk: which file it is, its size and its change
// times to the nanosecond. An image loaded under one stamp stands for the file
// as long as the file's stamp is the same; a rewrite in place, a rename over it
// or a touch gives another stamp.
struct TRateFileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modifiedSec = 0;
  std::int64_t modifiedNsec = 0;
  std::int64_t changedSec = 0;
  std::int64_t changedNsec = 0;
  // When the stamp was taken (wall clock, nanoseconds).
  std::int64_t takenAt = 0;

  // Takes the stamp of the file `name`; false when it cannot be stat'ed.
  bool Take(const std::string& name);
  // True when `now` is the same file with the same size and times, and this
  // stamp was taken well after the file's last change: file times advance in
  // clock ticks, so a write made within a tick of the stamp could leave the
  // times as they were.
  bool StillHolds(const TRateFileStamp& now) const;
};

// Writes a rate file. With `deleteBackup` an existing copy with the backup
// extension is deleted first; without it the existing file is rotated through
// the backup extensions (";"- or ","-separated list). The new content goes to a
// temporary file that is renamed over the target, so a failed write leaves the
// old file in place. True when the file was written.
bool WriteRateFile(const std::string& fileName, const InterestFileHeader& header,
                   const std::vector<InterestTier>& tiers, const std::string& backupExt, bool deleteBackup);

// kind 1: rate + amount; kind 2: rate x amount; else (or without one) the rate.
double ApplyRateAdjust(const TRateAdjust* adjust, double rate);

// The rate in force on a day: the last tier starting at or before the day, else
// the default rate; adjusted and divided by 100. 0 and no comment without image.
DayRate RateOnDay(const TIntFileImage* image, const TRateAdjust& adjust, double day);

// The tiers of an image ordered for look-ups: `RateOnDay` in logarithmic time
// instead of a scan of the tiers, for a calculation that asks for many days.
// It gives what `RateOnDay` gives for the same image (the last tier in file
// order that starts at or before the day), whatever the order of the file. It
// keeps a pointer to the image, which must outlive it and stay unchanged.
class TRateIndex {
 public:
  TRateIndex() = default;
  explicit TRateIndex(const TIntFileImage* image);
  const TIntFileImage* Image() const { return image_; }
  // True when built for this image as it now is.
  bool Covers(const TIntFileImage* image) const;
  DayRate RateOnDay(const TRateAdjust& adjust, double day) const;
  DayRate RateForDay(const TRateAdjust& adjust, double firstDay, double lastDay, double day) const;

 private:
  const TIntFileImage* image_ = nullptr;
  const InterestTier* tierData_ = nullptr;
  std::size_t tierCount_ = 0;
  std::vector<double> starts_;     // the tiers' first days, ascending (no NaN)
  std::vector<std::size_t> last_;  // for starts_[0..k], the last tier in file order
};

// The day the rule chooses (whole days), then its `RateOnDay`.
DayRate RateByRule(const TIntFileImage* image, const TRateAdjust& adjust, const TRateRule& rule, double day,
                   double firstDay, double lastDay);

// `RateByRule` with the rule the image's rate-review byte stands for.
DayRate RateForDay(const TIntFileImage* image, const TRateAdjust& adjust, double firstDay, double lastDay,
                   double day);

// The rule a stored rate-review byte stands for: 1 and 2 as they are, 4 and 5
// the yearly Friday rule, anything else (3 has no frequency in a file) floats
// like 0. The engine's rate days should follow the kind this gives.
TRateRule RateRuleOf(std::uint8_t storedRule);

// The chosen day of a rule, before the rate is looked up (whole days).
double RuleDay(const TRateRule& rule, double day, double firstDay, double lastDay);

}  // namespace zqt
