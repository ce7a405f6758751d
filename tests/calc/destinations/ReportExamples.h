// Engine examples for the destination tests: a calculation run by the report
// engine with the request the main window makes for it, and the cells each
// result line should show, worked out from the engine's cell texts and blank
// columns rather than from the joined line texts the destinations use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/IntRecords.h"
#include "calc/RateFile.h"
#include "calc/RepInt.h"
#include "common/dates/FreqDates.h"
#include "support/CalcFixtures.h"
#include "support/TestDates.h"

namespace zqt::test {

enum class ReportExample {
  OneYear,    // one rate for 2005: an interest line and the total
  RateFile,   // rates from a file, a change on 1 July 2005 (rate column shown)
  Quarterly,  // quarterly interest compounded quarterly (principal columns shown)
};

// A calculated engine with its current request. The rate file's comments can
// be chosen, so a test can put markup or separators into the descriptions.
class ReportFixture {
 public:
  explicit ReportFixture(ReportExample example, bool abbreviate = false, std::string oldComment = "Old",
                         std::string newComment = "New") {
    input_ = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31), yd365);
    if (example == ReportExample::RateFile) {
      input_.SingleIntRate = 0.99;
      input_.RateStyle = rsFileRate;
      input_.IntRateFilename =
          WriteTestRates({{D(2000, 1, 1), 5, oldComment}, {D(2005, 7, 1), 6, newComment}}, 4);
    } else if (example == ReportExample::Quarterly) {
      input_.FreqMode = true;
      input_.IntFreq = fqQuarter;
      input_.IntUnits = 1;
      input_.ComFreq = fqQuarter;
      input_.ComUnits = 1;
    }
    engine_ = std::make_unique<TRepInt>();
    EXPECT_EQ(engine_->Calculate(&input_), 0);
    TRepInt::InitRepInput(request_);
    request_.Abbreviate = abbreviate;
    request_.RateColumn = input_.RateStyle == rsFileRate || input_.RateStyle == rsAdjFileRate;
    request_.PrincipalColumns = input_.FreqMode && input_.ComFreq != fqNone;
    request_.PrintTitle = true;
    request_.Title = "Calculation Result";
    request_.ProducedBy = "Produced by ZQT - 4.0";
    Engine().SetRequest(&request_);
    Engine().ArrangeColumns(request_);
  }
  ~ReportFixture() {
    if (engine_) engine_->SetRequest(nullptr);
  }
  ReportFixture(const ReportFixture&) = delete;
  ReportFixture& operator=(const ReportFixture&) = delete;

  TRepInt& Engine() { return *engine_; }
  TRepInput& Request() { return request_; }

  // Every result line's cells in the report's column order, blank columns
  // empty, never abbreviated.
  std::vector<std::vector<std::string>> ExpectedCells(bool skipInstructions = false) {
    std::vector<std::vector<std::string>> rows;
    for (const TIntLine* l = Engine().Lines.First(); l; l = l->Next) {
      if (skipInstructions && (l->Flags & lfText)) continue;
      const std::uint16_t blank = BlankColumns(l->Flags);
      std::vector<std::string> row;
      for (int code : Engine().ColumnOrder)
        row.push_back((blank & (1u << code)) ? std::string() : Engine().CellText(*l, code));
      rows.push_back(row);
    }
    return rows;
  }

  // The captions of the report's columns in order.
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (int code : Engine().ColumnOrder)
      out.emplace_back(kReportColumns[static_cast<std::size_t>(code)].Caption);
    return out;
  }

 private:
  TIntInput input_;
  std::unique_ptr<TRepInt> engine_;
  TRepInput request_;
};

// Splits a text at a one-character separator, keeping empty parts.
inline std::vector<std::string> SplitAt(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The lines of a CR LF text; the last line's break is required, so a text
// that does not end in one fails the test.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", from);
    if (at == std::string::npos) break;
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  EXPECT_EQ(from, text.size()) << "text does not end in CR LF: " << text.substr(from);
  return lines;
}

}  // namespace zqt::test
