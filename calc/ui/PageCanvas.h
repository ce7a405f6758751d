// The page canvas over a printer. A report (calc/RepInt.h) lays out its pages
// in millimetres against TReportCanvas; PageCanvas carries that out with a
// QPainter on a QPrinter (a real printer, a PDF file or the preview's pages):
// the sheet's orientation and section from the page set-up, a write position,
// tab stops with justification, shade and rules, text in the fonts of the
// report font styles, line and font heights from the printer's own font
// metrics, rules, and new sheets. The painter works in device pixels from the
// sheet's corner (full-page mode), so the margins are the report's own.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/RepInt.h"
#include "calc/ReportFonts.h"

class QPrinter;

namespace zqt {

// The Qt alignment of a cell's justification.
Qt::Alignment TextAlignment(TJustify justify);

class PageCanvas : public TReportCanvas, public TReportFontTarget {
 public:
  // `styles` gives the fonts by style name; without it the factory styles do.
  PageCanvas(QPrinter& printer, const TRp* styles);
  ~PageCanvas() override;
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  // Sets the printer's orientation and starts the first sheet. False when the
  // printer (or the file) cannot be started; ErrorText says why.
  bool Begin(const TPagePlan& plan);
  // Finishes the document. False when it could not be completed.
  bool End();
  bool Active() const { return painter_.isActive(); }
  const std::string& ErrorText() const { return error_; }

  // TReportCanvas
  double SectionLeft() const override { return plan_.SectionLeft; }
  double SectionRight() const override { return plan_.SectionRight; }
  double SectionTop() const override { return plan_.SectionTop; }
  double SectionBottom() const override { return plan_.SectionBottom; }
  void SetFooterReserve(double height) override { reserve_ = height; }
  double YPos() const override { return y_; }
  void SetYPos(double y) override { y_ = y; }
  int LinesLeft() const override;
  double LineHeight() const override;
  double FontHeight() const override;
  double TextWidth(std::string_view text) const override;
  void ApplyStyle(std::string_view style) override;
  void SaveFont() override;
  void RestoreFont() override;
  void SetPen(double widthInch) override { penInch_ = widthInch; }
  void ClearTabs() override { tabs_.clear(); }
  void SetTab(double left, double width, TJustify justify, int shadePercent, bool boxLines) override;
  void PrintTabbedLine(std::string_view text) override;
  void PrintLine(std::string_view text, double left, double right, TJustify justify) override;
  void PrintFooterText(std::string_view text, TJustify justify) override;
  void DrawRule(double left, double right, double y) override;
  void NextSheet() override;
  int PageNumber() const override { return page_; }

  // TReportFontTarget
  void SetReportFont(const ReportFontStyle& style) override;

 private:
  struct Tab {
    double left, width;
    TJustify justify;
    int shade;
    bool box;
  };
  struct SavedFont {
    QFont font;
    QColor colour;
  };

  // The printer's metrics of the current font.
  const QFontMetricsF& Metrics() const;
  void SetFont(const QFont& font, const QColor& colour);
  double XPx(double mm) const;
  double YPx(double mm) const;
  double MmFromYPx(double px) const;
  double MmFromXPx(double px) const;
  void DrawText(std::string_view text, double left, double width, double top, TJustify justify);
  void UseRulePen();

  QPrinter& printer_;
  const TRp* styles_;
  QPainter painter_;
  TPagePlan plan_;
  std::string error_;
  double y_ = 0;
  double reserve_ = 0;
  double penInch_ = 0.01;
  int page_ = 0;
  double dpiX_;
  double dpiY_;
  QFont font_;
  QColor colour_ = Qt::black;
  // The font and text colour last set on the painter (none: unknown).
  std::optional<QFont> painterFont_;
  std::optional<QColor> painterColour_;
  mutable std::vector<std::pair<QFont, std::unique_ptr<QFontMetricsF>>> metricsCache_;
  mutable const QFontMetricsF* metrics_ = nullptr;  // of font_, in metricsCache_
  std::vector<SavedFont> saved_;
  std::vector<Tab> tabs_;
};

}  // namespace zqt
