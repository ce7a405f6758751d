#include "support/CalcFixtures.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/TestEnv.h"

namespace zqt::test {

TIntInput SingleRateInput(double principal, double rate, double first, double last, std::uint8_t dpy) {
  TIntInput in;
  in.StartPrincipal = principal;
  in.SingleIntRate = rate;
  in.Startdate = first;
  in.EndDate = last;
  in.IncludeStartDate = true;
  in.IncludeEndDate = true;
  in.DPY = dpy;
  return in;
}

void WalkOnce(TIntObj& engine, TIntInput& in) {
  engine.Input = &in;
  engine.WalkFirst = engine.EventFirst = engine.ComFirst = in.Startdate;
  engine.WalkLast = engine.EventLast = engine.ComLast = in.EndDate;
  engine.ClearLines();
  engine.ClearEventLists();
  engine.BuildEvents();
  engine.Walk();
}

std::string WriteTestRates(const std::vector<InterestTier>& tiers, double defaultRate, std::uint8_t rule,
                           const std::string& menu, const std::string& name) {
  InterestFileHeader header;
  header.defaultRate = defaultRate;
  header.rateRule = rule;
  header.Menu = menu;
  const std::string path = (TestHome() / name).string();
  EXPECT_TRUE(WriteRateFile(path, header, tiers, kRateBackupExt, true)) << path;
  return path;
}

ReportFontStyle MakeFontStyle(std::string style, std::string font, std::int32_t colour, std::int16_t size,
                              bool bold, bool underline, bool italic, std::uint8_t charcase, bool strikeout) {
  ReportFontStyle s;
  s.style = std::move(style);
  s.font = std::move(font);
  s.colour = colour;
  s.size = size;
  s.bold = bold;
  s.underline = underline;
  s.italic = italic;
  s.charcase = charcase;
  s.strikeout = strikeout;
  return s;
}

}  // namespace zqt::test
