#include "calc/RateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/dates/Dates.h"
#include "common/files/PathMacros.h"
#include "common/streams/LittleEndian.h"

namespace zqt {

const char kRateFileNotice[] = "Interest Rate Tiers File 2";
static_assert(sizeof(kRateFileNotice) - 1 == kRateNoticeWidth, "the notice fills its field exactly");

namespace {

// Header offsets.
constexpr std::size_t kOffVersion = 0;
constexpr std::size_t kOffJurisdiction = 4;
constexpr std::size_t kOffHeaderSize = 8;
constexpr std::size_t kOffTierSize = 12;
constexpr std::size_t kOffNotice = 16;
constexpr std::size_t kOffFileName = 81;
constexpr std::size_t kOffCount = 340;
constexpr std::size_t kOffDefaultRate = 344;
constexpr std::size_t kOffMenu = 352;
constexpr std::size_t kOffShortHint = 417;
constexpr std::size_t kOffImageSize = 676;
constexpr std::size_t kOffLockRvw = 680;
constexpr std::size_t kOffRateRule = 681;
constexpr std::size_t kOffCompound = 682;
constexpr std::size_t kOffDpy = 683;
constexpr std::size_t kOffExportStamp = 684;
constexpr std::size_t kOffExportMark = 692;

// Tier offsets.
constexpr std::size_t kOffDFrom = 0;
constexpr std::size_t kOffRate = 8;
constexpr std::size_t kOffComments = 16;

// Reads exactly `n` bytes at `offset`; false on any error or a short file.
bool ReadAt(int fd, void* buffer, std::size_t n, off_t offset) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, out + done, n - done, offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A start day whose whole day lies outside the calendar is no date.
bool IsCalendarDay(double day) {
  if (!std::isfinite(day)) return false;
  const double whole = std::trunc(day);
  return whole >= kFirstCalendarDay && whole <= kLastCalendarDay;
}

// Reads the `count` tiers behind the header a slice at a time and checks each.
// A start day that is no date matches no day, so a file of such tiers would be
// calculated with its default rate; a rate that is no number gives no result.
// With `keep` the bytes read are kept for the loader.
std::string CheckTiers(int fd, const std::string& name, std::int64_t count, std::vector<std::uint8_t>* keep) {
  constexpr std::int64_t kSlice = 512;
  std::vector<std::uint8_t> slice;
  if (keep) keep->reserve(static_cast<std::size_t>(count) * kRateTierSize);
  for (std::int64_t first = 0; first < count; first += kSlice) {
    const std::int64_t n = std::min(kSlice, count - first);
    slice.resize(static_cast<std::size_t>(n * kRateTierSize));
    if (!ReadAt(fd, slice.data(), slice.size(), static_cast<off_t>(kRateHeaderSize + first * kRateTierSize)))
      return "File cannot be read:\r\n" + name;
    for (std::int64_t i = 0; i < n; ++i) {
      const std::uint8_t* tier = slice.data() + i * kRateTierSize;
      const char* fault = !IsCalendarDay(GetDoubleLE(tier + kOffDFrom))  ? " date"
                          : !std::isfinite(GetDoubleLE(tier + kOffRate)) ? " rate"
                                                                         : nullptr;
      if (fault) return "Tier " + std::to_string(first + i + 1) + fault + " incorrect in:\r\n" + name;
    }
    if (keep) keep->insert(keep->end(), slice.begin(), slice.end());
  }
  return {};
}

// The check of an open file. On success `fileSize` and `header` hold what the
// loader needs, and `tierBytes` (when given) the tiers; the message is '' then.
std::string CheckOpenFile(int fd, const std::string& name, std::int64_t& fileSize,
                          std::array<std::uint8_t, kRateHeaderSize>& header,
                          std::vector<std::uint8_t>* tierBytes = nullptr) {
  const std::string unreadable = "File cannot be read:\r\n" + name;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return unreadable;
  fileSize = static_cast<std::int64_t>(st.st_size);
  if (fileSize < 2) return "File is faulty:\r\n" + name;
  std::uint8_t first[2];
  if (!ReadAt(fd, first, 2, 0)) return unreadable;
  if (GetLE<std::int16_t>(first) != kRateFileVersion) return "Interest File is wrong version:\r\n" + name;
  if (fileSize < kRateHeaderSize) {
    return "File has incorrect format.\r\nShould be at least " + std::to_string(kRateHeaderSize) +
           " bytes, but is only " + std::to_string(fileSize) + ":\r\n" + name;
  }
  if (!ReadAt(fd, header.data(), header.size(), 0)) return unreadable;
  if (GetLE<std::int32_t>(header.data() + kOffHeaderSize) != kRateHeaderSize)
    return "Header size incorrect in:\r\n" + name;
  if (GetLE<std::int32_t>(header.data() + kOffTierSize) != kRateTierSize)
    return "Tier size incorrect in:\r\n" + name;
  const std::int64_t count = GetLE<std::int32_t>(header.data() + kOffCount);
  if (fileSize != kRateHeaderSize + kRateTierSize * count) return "Wrong tier count in file:\r\n" + name;
  if (!std::isfinite(GetDoubleLE(header.data() + kOffDefaultRate)))
    return "Default rate incorrect in:\r\n" + name;
  return CheckTiers(fd, name, count, tierBytes);
}

// Opens a file for the check: '' and an open descriptor, or the message.
std::string OpenForCheck(const std::string& name, int& fd) {
  fd = -1;
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) {
    if (name.empty() || errno == ENOENT || errno == ENOTDIR) return "File does not exist:\r\n" + name;
    return "File cannot be read:\r\n" + name;
  }
  // A folder is no file, whatever its name.
  if (S_ISDIR(st.st_mode)) return "File does not exist:\r\n" + name;
  // Non-blocking so that a named pipe in place of a file cannot stall the check.
  fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "File cannot be read:\r\n" + name;
  return {};
}

}  // namespace

std::array<std::uint8_t, kRateHeaderSize> EncodeRateHeader(const InterestFileHeader& h) {
  std::array<std::uint8_t, kRateHeaderSize> b{};
  PutLE<std::int16_t>(b.data() + kOffVersion, h.version);
  PutLE<std::int32_t>(b.data() + kOffJurisdiction, h.jurisdiction);
  PutLE<std::int32_t>(b.data() + kOffHeaderSize, h.headerSize);
  PutLE<std::int32_t>(b.data() + kOffTierSize, h.tierSize);
  PutShortString(b.data() + kOffNotice, kRateNoticeWidth, h.notice);
  PutShortString(b.data() + kOffFileName, kRateFileNameWidth, h.fileName);
  PutLE<std::int32_t>(b.data() + kOffCount, h.count);
  PutDoubleLE(b.data() + kOffDefaultRate, h.defaultRate);
  PutShortString(b.data() + kOffMenu, kRateMenuWidth, h.Menu);
  PutShortString(b.data() + kOffShortHint, kRateHintWidth, h.ShortHint);
  PutLE<std::int32_t>(b.data() + kOffImageSize, h.imageSize);
  b[kOffLockRvw] = h.LockRvw ? 1 : 0;
  b[kOffRateRule] = h.rateRule;
  b[kOffCompound] = h.Compound;
  b[kOffDpy] = h.Dpy;
  std::memcpy(b.data() + kOffExportStamp, h.exportStamp.data(), h.exportStamp.size());
  b[kOffExportMark] = h.exportMark;
  return b;
}

InterestFileHeader DecodeRateHeader(const std::uint8_t* b) {
  InterestFileHeader h;
  h.version = GetLE<std::int16_t>(b + kOffVersion);
  h.jurisdiction = GetLE<std::int32_t>(b + kOffJurisdiction);
  h.headerSize = GetLE<std::int32_t>(b + kOffHeaderSize);
  h.tierSize = GetLE<std::int32_t>(b + kOffTierSize);
  h.notice = GetShortString(b + kOffNotice, kRateNoticeWidth);
  h.fileName = GetShortString(b + kOffFileName, kRateFileNameWidth);
  h.count = GetLE<std::int32_t>(b + kOffCount);
  h.defaultRate = GetDoubleLE(b + kOffDefaultRate);
  h.Menu = GetShortString(b + kOffMenu, kRateMenuWidth);
  h.ShortHint = GetShortString(b + kOffShortHint, kRateHintWidth);
  h.imageSize = GetLE<std::int32_t>(b + kOffImageSize);
  h.LockRvw = b[kOffLockRvw] != 0;
  h.rateRule = b[kOffRateRule];
  h.Compound = b[kOffCompound];
  h.Dpy = b[kOffDpy];
  std::memcpy(h.exportStamp.data(), b + kOffExportStamp, h.exportStamp.size());
  h.exportMark = b[kOffExportMark];
  return h;
}

std::array<std::uint8_t, kRateTierSize> EncodeRateTier(const InterestTier& t) {
  std::array<std::uint8_t, kRateTierSize> b{};
  PutDoubleLE(b.data() + kOffDFrom, t.DFrom);
  PutDoubleLE(b.data() + kOffRate, t.Rate);
  PutShortString(b.data() + kOffComments, kRateCommentsWidth, t.Comments);
  return b;
}

InterestTier DecodeRateTier(const std::uint8_t* b) {
  InterestTier t;
  t.DFrom = GetDoubleLE(b + kOffDFrom);
  t.Rate = GetDoubleLE(b + kOffRate);
  t.Comments = GetShortString(b + kOffComments, kRateCommentsWidth);
  return t;
}

std::vector<std::uint8_t> RateFileBytes(const InterestFileHeader& header,
                                        const std::vector<InterestTier>& tiers) {
  InterestFileHeader h = header;
  h.version = kRateFileVersion;
  h.notice = kRateFileNotice;
  h.headerSize = kRateHeaderSize;
  h.tierSize = kRateTierSize;
  h.count = static_cast<std::int32_t>(tiers.size());
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kRateHeaderSize + kRateTierSize * tiers.size());
  const auto head = EncodeRateHeader(h);
  bytes.insert(bytes.end(), head.begin(), head.end());
  for (const InterestTier& t : tiers) {
    const auto tier = EncodeRateTier(t);
    bytes.insert(bytes.end(), tier.begin(), tier.end());
  }
  return bytes;
}

std::string CheckRateFile(const std::string& fileName) {
  int raw = -1;
  std::string message = OpenForCheck(fileName, raw);
  if (!message.empty()) return message;
  Fd fd(raw);
  std::int64_t size = 0;
  std::array<std::uint8_t, kRateHeaderSize> header{};
  return CheckOpenFile(fd.get(), fileName, size, header);
}

TIntFileImagePtr LoadRateFile(const std::string& fileName, const std::string& macroList) {
  const std::string name = ExpandPathMacros(macroList, fileName);
  int raw = -1;
  if (!OpenForCheck(name, raw).empty()) return nullptr;
  Fd fd(raw);
  std::int64_t size = 0;
  std::array<std::uint8_t, kRateHeaderSize> head{};
  // The check reads every tier before the image is built, so that an image is
  // never partly filled: a file that shrinks under us gives none.
  std::vector<std::uint8_t> tierBytes;
  if (!CheckOpenFile(fd.get(), name, size, head, &tierBytes).empty()) return nullptr;
  const std::size_t count = static_cast<std::size_t>((size - kRateHeaderSize) / kRateTierSize);

  auto image = std::make_unique<TIntFileImage>();
  image->header = DecodeRateHeader(head.data());
  image->header.fileName = name;
  image->header.imageSize = static_cast<std::int32_t>(size);
  image->tiers.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    image->tiers.push_back(DecodeRateTier(tierBytes.data() + i * kRateTierSize));
  return image;
}

void FreeRateFile(TIntFileImagePtr& image) { image.reset(); }

namespace {

// File times come from a clock that advances in ticks of at most 10 ms; a
// stamp taken this long after the last change is past any tick.
constexpr std::int64_t kSettledNs = 100'000'000;

std::int64_t Nanoseconds(std::int64_t sec, std::int64_t nsec) { return sec * 1'000'000'000 + nsec; }

}  // namespace

bool TRateFileStamp::Take(const std::string& name) {
  *this = TRateFileStamp();
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  device = static_cast<std::uint64_t>(st.st_dev);
  inode = static_cast<std::uint64_t>(st.st_ino);
  size = static_cast<std::int64_t>(st.st_size);
  modifiedSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  modifiedNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  changedSec = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  changedNsec = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  takenAt = Nanoseconds(static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec));
  return true;
}

bool TRateFileStamp::StillHolds(const TRateFileStamp& now) const {
  if (size < 0 || now.size < 0) return false;
  if (device != now.device || inode != now.inode || size != now.size || modifiedSec != now.modifiedSec ||
      modifiedNsec != now.modifiedNsec || changedSec != now.changedSec || changedNsec != now.changedNsec)
    return false;
  const std::int64_t lastChange =
      std::max(Nanoseconds(modifiedSec, modifiedNsec), Nanoseconds(changedSec, changedNsec));
  return takenAt - lastChange > kSettledNs;
}

}  // namespace zqt
