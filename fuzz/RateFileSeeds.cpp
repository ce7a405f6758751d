// Writes a small seed corpus of valid interest-rate files for the fuzzer into
// the folder given as the only argument.
#include <cstdio>
#include <string>
#include <vector>

#include "calc/RateFile.h"

namespace {

bool Save(const std::string& folder, const std::string& name, const zqt::InterestFileHeader& header,
          const std::vector<zqt::InterestTier>& tiers) {
  const std::vector<std::uint8_t> bytes = zqt::RateFileBytes(header, tiers);
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  zqt::InterestFileHeader h;
  h.defaultRate = 10.0;
  h.Menu = "Default only";
  h.ShortHint = "No tiers";
  bool ok = Save(folder, "empty.ci2", h, {});

  const std::vector<zqt::InterestTier> tiers = {
      {36892, 5.0, "2001"}, {37257, 6.0, "2002"}, {37622, 4.75, "caf\xC3\xA9 \xE2\x82\xAC"}};
  for (int rule = 0; rule <= 5; ++rule) {
    h.rateRule = static_cast<std::uint8_t>(rule);
    h.Menu = "Rule " + std::to_string(rule);
    h.ShortHint = std::string(255, 'd');
    ok = Save(folder, "rule" + std::to_string(rule) + ".ci2", h, tiers) && ok;
  }

  h.rateRule = 4;
  h.jurisdiction = -3;
  h.exportMark = 1;
  h.LockRvw = true;
  h.exportStamp = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<zqt::InterestTier> weekly;
  for (int i = 0; i < 60; ++i) weekly.push_back({37600.0 + 7 * i, 1.0 + 0.05 * i, std::string(64, 'w')});
  ok = Save(folder, "export.ci2", h, weekly) && ok;
  return ok ? 0 : 1;
}
