#include "calc/rateeditor/DescribeRateFile.h"

#include <cmath>

#include "common/dates/Dates.h"
#include "common/text/Numbers.h"

namespace zqt {

std::string DescribeRateFile(const TIntFileImage* image, bool multiLine) {
  if (image == nullptr) return {};
  const std::string sep = multiLine ? "\r\n" : ", ";
  const InterestFileHeader& h = image->header;
  std::string text = h.Menu + sep + h.ShortHint + sep + "Default: " + FloatToStrCut(-6, h.defaultRate) + "%";
  for (const InterestTier& tier : image->tiers) {
    // A damaged tier (a day or rate that is no number) has no text to give;
    // the rest of the file is still described.
    if (!std::isfinite(tier.Rate) || !std::isfinite(tier.DFrom)) continue;
    std::string entry = FloatToStrCut(-6, tier.Rate) + "% from " + DateStrCentury(tier.DFrom);
    if (!tier.Comments.empty()) entry += "  " + tier.Comments;
    text += sep + entry;
  }
  return text;
}

}  // namespace zqt
