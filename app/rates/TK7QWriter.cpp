// The rate series export.
#include "app/rates/TK7QWriter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/table/FieldGetters.h"
#include "common/text/CursorStack.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"

namespace zqt {
namespace {

// The 8 bytes the export puts at header offset 684 of a series made from its own rates.
constexpr std::array<std::uint8_t, 8> kExportStamp{0x02, 0x01, 0x03, 0x00, 0x07, 0x07, 0x07, 0x07};

// A flag field read as the rates data may hold it: Boolean as it is, integer
// kinds when not 0, texts when they read as a whole number other than 0.
bool FieldFlag(const MemTable& table, std::string_view name) {
  try {
    const MemField* field = table.FindField(name);
    if (field == nullptr || field->IsNull()) return false;
    if (field->Kind() == FieldKind::Boolean) return field->AsBoolean();
    if (IsIntegerKind(field->Kind())) return field->AsInteger() != 0;
    if (IsTextKind(field->Kind())) {
      std::int64_t value = 0;
      return fieldvalue::ParseInt64(field->AsString(), value) && value != 0;
    }
  } catch (...) {
  }
  return false;
}

SeriesPathParts PartsOf(const MemTable& dat) {
  return {GetFieldStr(&dat, "Country"), GetFieldStr(&dat, "Province"), GetFieldStr(&dat, "Prefix"),
          GetFieldStr(&dat, "fname")};
}

std::string SeriesLabel(std::int32_t ukey, const std::string& menu) {
  std::string label = "Series " + std::to_string(ukey);
  if (!menu.empty()) label += " \"" + menu + "\"";
  return label;
}

}  // namespace

TK7QWriter::TK7QWriter(K7QWriterSetup setup) : setup_(std::move(setup)) {
  dataFile_ = setup_.dataFile;
  if (dataFile_.empty()) {
    dataFile_ = setup_.programFolder;
    if (dataFile_.empty() || dataFile_.back() != '/') dataFile_ += '/';
    dataFile_ += RatesDataFileName(setup_.packageCode);
  }
  reader_ = setup_.reader;
  if (reader_ == nullptr) {
    ownReader_ = std::make_unique<TdmZQU>(setup_.packageCode, setup_.key);
    reader_ = ownReader_.get();
  }
  // Opened even when missing: a reader handed in empties, so it never offers
  // the series of a file it read before.
  if (reader_->Open(dataFile_)) {
    MemTable& dat = reader_->Dat();
    if (dat.Active()) {
      for (dat.First(); !dat.Eof(); dat.Next())
        seriesCopy_.push_back({GetFieldInt(&dat, "Ukey"), PartsOf(dat)});
      dat.First();
    }
  }
}

TK7QWriter::~TK7QWriter() = default;

bool TK7QWriter::WritingMode() const {
  return setup_.exportMode == 0 || setup_.exportMode == 1 || setup_.exportMode == 5;
}

std::string TK7QWriter::Extension() const { return WritingMode() ? kRateFileExt : ""; }

double TK7QWriter::Bounded(double rate, double min, double max) {
  if (min != 0 && rate < min) rate = min;
  if (max != 0 && rate > max) rate = max;
  return rate;
}

bool TK7QWriter::TakesPart() const {
  const MemTable& dat = reader_->Dat();
  return reader_->PackageMatches(GetFieldStr(&dat, "Pac")) && GetFieldInt(&dat, "DataType") == 0;
}

int TK7QWriter::Export() {
  CursorGuard hourglass;
  count_ = 0;
  selected_ = 0;
  problems_.clear();
  PublishFlags flags;
  if (reader_ != nullptr && reader_->Dat().Active()) {
    MemTable& dat = reader_->Dat();
    for (int pass = 0; pass < 3; ++pass) {
      try {
        for (dat.First(); !dat.Eof(); dat.Next()) {
          if (!TakesPart()) continue;
          const std::int32_t ukey = GetFieldInt(&dat, "Ukey");
          if (pass == 0) {
            flags.emplace(ukey, FieldFlag(dat, "Pub"));
            continue;
          }
          const bool ownRates = GetFieldInt(&dat, "SameAs") <= 0;
          if ((pass == 1) != ownRates || !WritingMode()) continue;
          ++selected_;
          if (ExportSeries(flags)) ++count_;
        }
      } catch (const std::exception& e) {
        problems_.push_back("The export's pass " + std::to_string(pass) + " ended early: " + e.what());
      }
    }
  }
  std::string custom = setup_.outputFolder;
  if (!custom.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(ReduceDoubledSeparators(custom + "/Custom"), ec);
  }
  return count_;
}

std::optional<std::string> TK7QWriter::SeriesPath(std::int32_t ukey, const SeriesPathParts& parts,
                                                  const PublishFlags& flags, std::string* why) const {
  const auto flag = flags.find(ukey);
  const bool published = flag == flags.end() || flag->second;
  const std::string& base = published ? setup_.outputFolder : setup_.tempFolder;
  return SeriesOutputPath(base, setup_.countryLevel, parts, Extension(), why);
}

std::optional<TIntFileImage> TK7QWriter::LoadSeriesFile(std::int32_t ukey, const PublishFlags& flags) const {
  if (ukey <= 0) return std::nullopt;
  const auto row = std::find_if(seriesCopy_.begin(), seriesCopy_.end(),
                                [ukey](const SeriesCopy& s) { return s.ukey == ukey; });
  if (row == seriesCopy_.end()) return std::nullopt;
  const std::optional<std::string> path = SeriesPath(ukey, row->parts, flags);
  if (!path || !CheckRateFile(*path).empty()) return std::nullopt;
  std::string bytes;
  if (!ReadFileBytes(*path, bytes) || bytes.size() < static_cast<std::size_t>(kRateHeaderSize))
    return std::nullopt;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  TIntFileImage image;
  image.header = DecodeRateHeader(data);
  image.header.fileName.clear();
  const std::size_t count = static_cast<std::size_t>(std::max(image.header.count, 0));
  if (bytes.size() !=
      static_cast<std::size_t>(kRateHeaderSize) + count * static_cast<std::size_t>(kRateTierSize))
    return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    image.tiers.push_back(
        DecodeRateTier(data + kRateHeaderSize + i * static_cast<std::size_t>(kRateTierSize)));
  }
  return image;
}

bool TK7QWriter::ExportSeries(const PublishFlags& flags) {
  if (reader_ == nullptr || !reader_->Dat().Active() || reader_->Dat().IsEmpty()) return false;
  MemTable& dat = reader_->Dat();
  MemTable& rat = reader_->Rat();
  const std::int32_t ukey = GetFieldInt(&dat, "Ukey");
  const std::string menu = CutChars(GetFieldStr(&dat, "Menu"), kRateMenuWidth);
  std::string why;
  const std::optional<std::string> path = SeriesPath(ukey, PartsOf(dat), flags, &why);
  if (!path) {
    problems_.push_back(SeriesLabel(ukey, menu) + " was skipped: " + why + ".");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);

  const double adj = GetFieldFloat(&dat, "Adj");
  const double min = GetFieldFloat(&dat, "Min");
  const double max = GetFieldFloat(&dat, "Max");
  InterestFileHeader header;
  std::vector<InterestTier> tiers;
  if (std::optional<TIntFileImage> other = LoadSeriesFile(GetFieldInt(&dat, "SameAs"), flags)) {
    header = other->header;
    for (const InterestTier& tier : other->tiers)
      tiers.push_back({tier.DFrom, Bounded(tier.Rate + adj, min, max), tier.Comments});
  } else {
    header.defaultRate = GetFieldFloat(&dat, "Default Rate");
    header.ShortHint = GetFieldStr(&dat, "Short Hint");
    header.LockRvw = FieldFlag(dat, "LockRvw");
    header.rateRule = static_cast<std::uint8_t>(GetFieldInt(&dat, "Rvw"));
    header.Compound = static_cast<std::uint8_t>(GetFieldInt(&dat, "Compound"));
    header.Dpy = static_cast<std::uint8_t>(GetFieldInt(&dat, "Dpy"));
    header.exportStamp = kExportStamp;
    header.exportMark = 1;
    if (rat.Active() && !rat.IsEmpty()) {
      for (rat.Last();; rat.Prior()) {
        if (GetFieldInt(&rat, "Master") == ukey) {
          tiers.push_back({GetFieldDate(&rat, "DFrom"),
                           Bounded(GetFieldFloat(&rat, "Percent") + adj, min, max),
                           GetFieldStr(&rat, "Comment")});
        }
        if (rat.RecNo() <= 1) break;
      }
    }
  }
  // The tier table is kept in ascending DFrom order; rows of one day keep the
  // order they were added in.
  std::stable_sort(tiers.begin(), tiers.end(),
                   [](const InterestTier& a, const InterestTier& b) { return a.DFrom < b.DFrom; });
  header.fileName.clear();
  const std::int64_t ident = GetFieldInt(&dat, "Ident");
  header.jurisdiction =
      static_cast<std::int32_t>(std::max<std::int64_t>(-(ident < 0 ? -ident : ident), INT32_MIN));
  header.Menu = menu;
  if (!WriteRateFile(*path, header, tiers, kRateBackupExt, true)) {
    problems_.push_back(SeriesLabel(ukey, menu) + " could not be written to " + *path + ".");
    return false;
  }
  return true;
}

void TK7QWriter::ReleaseReader() {
  ownReader_.reset();
  if (setup_.reader == nullptr) reader_ = nullptr;
  seriesCopy_.clear();
}

}  // namespace zqt
