// The rate series export: turns the rate series of a rates-data file into
// interest-rate files, one per series of the writer's package, in a folder
// tree by jurisdiction under the library folder (SeriesOutputPath). A series'
// tiers are its own rates, adjusted by `Adj` and bounded by `Min` and `Max`,
// or, when it names another series in `SameAs`, that series' file as just
// written. Series that are not published go into the same tree under the
// private temporary folder. A series whose output path the rates data would
// lead out of its base folder, or whose file cannot be written, is skipped
// and reported in Problems(); the others are still written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/rates/SeriesOutputPath.h"
#include "app/rates/TdmZQU.h"
#include "calc/RateFile.h"

namespace zqt {

// Whether each series (by Ukey) is published; a series not listed counts as published.
using PublishFlags = std::unordered_map<std::int32_t, bool>;

struct K7QWriterSetup {
  std::string packageCode;      // "AU"
  std::string dataFile;         // empty: RatesDataFileName(packageCode) in programFolder
  std::string outputFolder;     // the base of every written file (the library folder)
  std::uint8_t exportMode = 5;  // 0, 1 and 5 write ".ci2" files; any other writes nothing
  TdmZQU* reader = nullptr;     // used and not freed; none: the writer makes one
  bool countryLevel = false;    // output paths start with the Country folder
  std::string programFolder;    // where the default data file lies
  std::string tempFolder;       // unpublished series are written below it
  PackKey key;                  // opens the data file when the writer makes its reader
};

class TK7QWriter {
 public:
  // Keeps the values; when the data file exists, opens it with the reader and
  // takes a copy of its series' output-path parts.
  explicit TK7QWriter(K7QWriterSetup setup);
  ~TK7QWriter();
  TK7QWriter(const TK7QWriter&) = delete;
  TK7QWriter& operator=(const TK7QWriter&) = delete;

  // The data file this writer exports (the default name made as the reader's).
  const std::string& DataFile() const { return dataFile_; }
  // "ci2" in the writing modes, else empty.
  std::string Extension() const;
  bool WritingMode() const;

  // The three passes (publish flags; series of their own; series that take
  // another's rates), then the folder "Custom" under the output folder.
  // Returns the number of files written.
  int Export();
  int Count() const { return count_; }
  // The series the last export tried to write (its package, rate series,
  // writing mode), whether written or not.
  int Selected() const { return selected_; }
  // One text per series that was skipped or could not be written, and per
  // pass that an error ended.
  const std::vector<std::string>& Problems() const { return problems_; }

  // Writes the file of the reader's current "Dat" row; true when written.
  bool ExportSeries(const PublishFlags& flags);
  // The output path of a series: under the output folder, or under the
  // temporary folder when the series is not published. None when refused.
  std::optional<std::string> SeriesPath(std::int32_t ukey, const SeriesPathParts& parts,
                                        const PublishFlags& flags, std::string* why = nullptr) const;
  // The written file of the series with that Ukey, read whole (its file-name
  // field left empty); none for a Ukey of 0 or below, an unknown series, a
  // refused path, a missing or invalid file.
  std::optional<TIntFileImage> LoadSeriesFile(std::int32_t ukey, const PublishFlags& flags) const;

  // Frees the reader when the writer made it, and the series copy.
  void ReleaseReader();

  // min/max bounds: Min when not 0 and r is below it; then Max when not 0 and
  // r is above it (so Max wins over a Min above it).
  static double Bounded(double rate, double min, double max);

 private:
  struct SeriesCopy {
    std::int32_t ukey = 0;
    SeriesPathParts parts;
  };

  bool TakesPart() const;

  K7QWriterSetup setup_;
  std::string dataFile_;
  std::unique_ptr<TdmZQU> ownReader_;
  TdmZQU* reader_ = nullptr;
  std::vector<SeriesCopy> seriesCopy_;
  int count_ = 0;
  int selected_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace zqt
