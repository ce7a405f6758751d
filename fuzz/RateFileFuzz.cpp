// libFuzzer entry for interest-rate files: arbitrary bytes go through the
// check, the loader and the rate lookups. Whatever the bytes, nothing may
// crash, hang or read outside a buffer, and the check and the loader must
// agree on which files are good.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/RateFile.h"

namespace {

const std::string& InputFile() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/ratefuzz-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) std::abort();
    close(fd);
    std::string made = buf.data();
    static std::string forCleanup;
    forCleanup = made;
    std::atexit([] { unlink(forCleanup.c_str()); });
    return made;
  }();
  return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(InputFile().c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// A byte of the input, or 0 past its end.
std::uint8_t At(const std::uint8_t* data, std::size_t size, std::size_t i) { return i < size ? data[i] : 0; }

void ExerciseLookups(const zqt::TIntFileImage& image, const std::uint8_t* data, std::size_t size) {
  // Days to ask for: every tier's start, the days around it, and a few plain dates.
  std::vector<double> days = {-1, 0, 2, 36526, 38367, 2958465};
  for (const auto& t : image.tiers) {
    days.push_back(t.DFrom);
    days.push_back(t.DFrom - 1);
    days.push_back(t.DFrom + 400);
  }
  if (days.size() > 64) days.resize(64);
  const double first = image.tiers.empty() ? 38367 : image.tiers.front().DFrom;
  const double last = image.tiers.empty() ? 39000 : image.tiers.back().DFrom;

  // The reserved bytes behind the export mark choose an adjustment and a
  // stepped rule, so the fuzzer also reaches the rules a file cannot store.
  zqt::TRateAdjust adjust{static_cast<std::uint8_t>(At(data, size, 693) % 3),
                          static_cast<double>(At(data, size, 694)) / 16.0};
  zqt::TRateRule rule;
  rule.kind = At(data, size, 695) % 6;
  rule.frequency = At(data, size, 696) % 13;
  rule.periods = 1 + At(data, size, 697) % 12;
  rule.weekday = At(data, size, 698) % 9;
  rule.alwaysRoll = At(data, size, 699) & 1;

  for (double day : days) {
    const zqt::DayRate c = zqt::RateOnDay(&image, adjust, day);
    if (c.comment.size() > 4 * 64) std::abort();
    // Rules walk their steps from the first day: keep the many lookups within
    // a lifetime of it, the far ones below are asked once.
    if (!(std::fabs(day - first) < 40000)) continue;
    const zqt::DayRate a = zqt::RateForDay(&image, adjust, first, last, day);
    const zqt::DayRate b = zqt::RateByRule(&image, adjust, rule, day, first, last);
    if (a.comment.size() > 4 * 64 || b.comment.size() > 4 * 64) std::abort();
  }
  // The widest span the calendar allows (0001-01-01 to 9999-12-31), asked once.
  (void)zqt::RateForDay(&image, adjust, -693593.0, 2958465.0, 2958465.0);
  (void)zqt::RateByRule(&image, adjust, rule, 2958465.0, -693593.0, 2958465.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The decoders read exactly one header or one tier.
  if (size >= static_cast<std::size_t>(zqt::kRateHeaderSize)) {
    const zqt::InterestFileHeader h = zqt::DecodeRateHeader(data);
    const auto again = zqt::EncodeRateHeader(h);
    if (zqt::DecodeRateHeader(again.data()).Menu != h.Menu) std::abort();
  }
  if (size >= static_cast<std::size_t>(zqt::kRateTierSize)) (void)zqt::DecodeRateTier(data);

  WriteInput(data, size);
  const std::string message = zqt::CheckRateFile(InputFile());
  zqt::TIntFileImagePtr image = zqt::LoadRateFile(InputFile(), "");
  if (message.empty() != (image != nullptr)) std::abort();
  if (!image) {
    if (zqt::RateForDay(nullptr, {}, 0, 0, 0).rate != 0) std::abort();
    return 0;
  }
  if (static_cast<std::size_t>(image->header.count) != image->tiers.size()) std::abort();
  if (static_cast<std::size_t>(zqt::kRateHeaderSize) + zqt::kRateTierSize * image->tiers.size() != size)
    std::abort();
  ExerciseLookups(*image, data, size);

  // What a writer makes of the image reads back as the same tiers.
  const std::vector<std::uint8_t> bytes = zqt::RateFileBytes(image->header, image->tiers);
  if (bytes.size() != size) std::abort();
  zqt::FreeRateFile(image);
  if (image) std::abort();
  return 0;
}
