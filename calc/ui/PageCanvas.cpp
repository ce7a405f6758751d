/*
 * Draws report pages with a QPainter on a QPrinter, taking positions in millimetres and turning
 * them into device pixels with the printer's logical DPI. Begin sets orientation and full-page
 * mode, opens the painter and resets the write position, the page count and all cached font state;
 * End closes the document. Lines are written at y_, which PrintLine, PrintTabbedLine and NextSheet
 * advance. Font metrics are cached per font and looked up again only when SetFont changes the
 * font. The font and pen last given to the painter are remembered so DrawText sets them only when
 * they change. Errors are kept in error_, and only the first one is recorded.
 */
#include "calc/ui/PageCanvas.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrinter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "calc/ui/QtReportFont.h"

namespace zqt {

namespace {

constexpr double kMmPerInch = 25.4;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The grey of a shade given in percent of black.
QColor ShadeColour(int percent) {
  const int p = std::clamp(percent, 0, 100);
  // Percent of black becomes grey inverted: 0 gives white (255), 100 gives black (0), and 25 gives
  // 255 × 75 / 100 = 191.25, rounded to 191.
  const int level = static_cast<int>(std::lround(255.0 * (100 - p) / 100.0));
  return QColor(level, level, level);
}

// n tabs give n + 1 parts, so "a\t\tb" gives "a", "", "b" and empty text gives one empty part. The
// parts are views into `text`, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

Qt::Alignment TextAlignment(TJustify justify) {
  switch (justify) {
    case TJustify::Right:
      return Qt::AlignRight;
    case TJustify::Center:
      return Qt::AlignHCenter;
    // Any other justification falls back to left.
    default:
      return Qt::AlignLeft;
  }
}

PageCanvas::PageCanvas(QPrinter& printer, const TRp* styles)
    : printer_(printer), styles_(styles), dpiX_(printer.logicalDpiX()), dpiY_(printer.logicalDpiY()) {
  // If the factory has a body-text style, the canvas starts in it; otherwise the default QFont and
  // black are used.
  if (const ReportFontStyle* body = FactoryFontStyle(kStyleBodyText))
    SetFont(FontStyleFont(*body), FontStyleColour(*body));
}

PageCanvas::~PageCanvas() {
  // An open painter is ended so the document is closed even when End was not called.
  if (painter_.isActive()) painter_.end();
}

bool PageCanvas::Begin(const TPagePlan& plan) {
  plan_ = plan;
  error_.clear();
  printer_.setFullPage(true);
  printer_.setPageOrientation(plan.Orientation == TOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  if (!painter_.begin(&printer_)) {
    if (printer_.outputFormat() == QPrinter::PdfFormat)
      error_ = "The report could not be written to the file\r\n" + printer_.outputFileName().toStdString();
    else
      error_ = "The printer " + printer_.printerName().toStdString() + " could not be started.";
    return false;
  }
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // The page set-up may have changed the printer's resolution.
  dpiX_ = printer_.logicalDpiX();
  dpiY_ = printer_.logicalDpiY();
  // Cached metrics belong to the old resolution, and a fresh painter has none of the remembered
  // font or pen, so all of this is reset.
  metricsCache_.clear();
  metrics_ = nullptr;
  painterFont_.reset();
  painterColour_.reset();
  page_ = 1;
  y_ = plan.SectionTop;
  return true;
}

bool PageCanvas::End() {
  // When the painter never started, the result only reflects any error already recorded.
  if (!painter_.isActive()) return error_.empty();
  // An error from earlier is kept in preference to this generic one.
  if (!painter_.end() && error_.empty()) error_ = "The report could not be completed.";
  return error_.empty();
}

// At 600 dpi, 25.4 mm is 600 px.
double PageCanvas::XPx(double mm) const { return mm * dpiX_ / kMmPerInch; }
double PageCanvas::YPx(double mm) const { return mm * dpiY_ / kMmPerInch; }
double PageCanvas::MmFromXPx(double px) const { return px * kMmPerInch / dpiX_; }
double PageCanvas::MmFromYPx(double px) const { return px * kMmPerInch / dpiY_; }

const QFontMetricsF& PageCanvas::Metrics() const {
  // A report uses a handful of fonts, and asks for line heights all the time:
  // the printer's metrics of each font are made once.
  if (metrics_ == nullptr) {
    // A linear search by QFont equality, which suits the few fonts a report uses.
    for (const auto& [font, metrics] : metricsCache_) {
      if (font == font_) {
        metrics_ = metrics.get();
        return *metrics_;
      }
    }
    metricsCache_.emplace_back(font_, std::make_unique<QFontMetricsF>(font_, &printer_));
    metrics_ = metricsCache_.back().second.get();
  }
  return *metrics_;
}

void PageCanvas::SetFont(const QFont& font, const QColor& colour) {
  // Only a change of font drops the metrics pointer; a change of colour keeps it.
  if (!(font == font_)) metrics_ = nullptr;
  font_ = font;
  colour_ = colour;
}

double PageCanvas::LineHeight() const { return MmFromYPx(Metrics().lineSpacing()); }

double PageCanvas::FontHeight() const { return MmFromYPx(Metrics().height()); }

double PageCanvas::TextWidth(std::string_view text) const {
  return MmFromXPx(Metrics().horizontalAdvance(Q(text)));
}

int PageCanvas::LinesLeft() const {
  const double lh = LineHeight();
  // The negated test also returns 0 for a NaN line height.
  if (!(lh > 0)) return 0;
  // With a bottom of 280, a reserve of 10, y at 250 and lines of 5 mm, the room is 20 mm, which
  // gives 4 lines.
  const double room = plan_.SectionBottom - reserve_ - y_;
  // A hair of tolerance so that a line that fits exactly is not lost to rounding.
  return std::max(0, static_cast<int>(std::floor(room / lh + 1e-9)));
}

void PageCanvas::SetReportFont(const ReportFontStyle& style) {
  SetFont(FontStyleFont(style), FontStyleColour(style));
}

void PageCanvas::ApplyStyle(std::string_view style) {
  if (styles_) {
    styles_->ApplyStyle(*this, style);
  } else if (const ReportFontStyle* factory = FactoryFontStyle(style)) {
    SetReportFont(*factory);
  }
}

void PageCanvas::SaveFont() { saved_.push_back({font_, colour_}); }

void PageCanvas::RestoreFont() {
  // A restore with nothing saved does nothing.
  if (saved_.empty()) return;
  SetFont(saved_.back().font, saved_.back().colour);
  saved_.pop_back();
}

void PageCanvas::SetTab(double left, double width, TJustify justify, int shadePercent, bool boxLines) {
  tabs_.push_back({left, width, justify, shadePercent, boxLines});
}

void PageCanvas::UseRulePen() {
  QPen pen(Qt::black);
  pen.setStyle(Qt::SolidLine);
  // The width in inches times the DPI, never under one device pixel: 0.01 in at 600 dpi gives 6
  // px.
  pen.setWidthF(std::max(1.0, penInch_ * dpiX_));
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  // setPen has replaced the text pen, so the next DrawText must set the colour again.
  painterColour_.reset();
}

void PageCanvas::DrawText(std::string_view text, double left, double width, double top, TJustify justify) {
  if (text.empty() || !painter_.isActive()) return;
  // Every change of font or pen is written into the document: set them only
  // when they change.
  if (!painterFont_ || !(*painterFont_ == font_)) {
    painter_.setFont(font_);
    painterFont_ = font_;
  }
  if (!painterColour_ || *painterColour_ != colour_) {
    painter_.setPen(colour_);
    painterColour_ = colour_;
  }
  // The cell is one line high, and the text is centred vertically within it.
  const QRectF rect(XPx(left), YPx(top), XPx(width), YPx(LineHeight()));
  // The cell clips its text, as a table's column does. The painter clips a
  // text only when it does not fit its rectangle, so the many cells that fit
  // cost no clipping.
  painter_.drawText(rect, static_cast<int>(TextAlignment(justify) | Qt::AlignVCenter | Qt::TextSingleLine),
                    Q(text));
}

void PageCanvas::PrintTabbedLine(std::string_view text) {
  const std::vector<std::string_view> parts = SplitTabs(text);
  const double lh = LineHeight();
  // Text before the first tab spans the whole section width.
  if (!parts.front().empty())
    DrawText(parts.front(), plan_.SectionLeft, plan_.SectionRight - plan_.SectionLeft, y_, TJustify::Left);
  // Parts beyond the last tab are dropped, and tabs beyond the last part stay empty; parts always
  // holds at least one element, so the subtraction cannot underflow.
  const std::size_t cells = std::min(parts.size() - 1, tabs_.size());
  // If any cell in use has box lines, the whole row is drawn cell by cell below.
  const bool ruled = std::any_of(tabs_.begin(), tabs_.begin() + static_cast<std::ptrdiff_t>(cells),
                                 [](const Tab& tab) { return tab.box; });
  if (painter_.isActive() && !ruled) {
    // A shaded row is one fill per run of touching cells of one shade: the
    // same grey with far fewer drawing operations in the document.
    for (std::size_t i = 0; i < cells;) {
      const Tab& first = tabs_[i];
      double right = first.left + first.width;
      std::size_t next = i + 1;
      for (; next < cells && tabs_[next].shade == first.shade && std::abs(tabs_[next].left - right) < 1e-9;
           ++next)
        right += tabs_[next].width;
      // A run with no shade is skipped as a whole, with no fill.
      if (first.shade > 0)
        painter_.fillRect(QRectF(XPx(first.left), YPx(y_), XPx(right - first.left), YPx(lh)),
                          ShadeColour(first.shade));
      i = next;
    }
  }
  for (std::size_t i = 1; i <= cells; ++i) {
    const Tab& tab = tabs_[i - 1];
    if (painter_.isActive() && ruled) {
      const QRectF cell(XPx(tab.left), YPx(y_), XPx(tab.width), YPx(lh));
      if (tab.shade > 0) painter_.fillRect(cell, ShadeColour(tab.shade));
      // Only top and bottom rules are drawn; there are no vertical lines between cells.
      if (tab.box) {
        UseRulePen();
        painter_.drawLine(QPointF(cell.left(), cell.top()), QPointF(cell.right(), cell.top()));
        painter_.drawLine(QPointF(cell.left(), cell.bottom()), QPointF(cell.right(), cell.bottom()));
      }
    }
    // Text is drawn after the fills so the shading does not cover it.
    DrawText(parts[i], tab.left, tab.width, y_, tab.justify);
  }
  // The position advances even when the painter is inactive, so the layout stays the same.
  y_ += lh;
}

void PageCanvas::PrintLine(std::string_view text, double left, double right, TJustify justify) {
  DrawText(text, left, right - left, y_, justify);
  y_ += LineHeight();
}

void PageCanvas::PrintFooterText(std::string_view text, TJustify justify) {
  // The footer sits on the section's last line and does not move y_.
  DrawText(text, plan_.SectionLeft, plan_.SectionRight - plan_.SectionLeft,
           plan_.SectionBottom - LineHeight(), justify);
}

void PageCanvas::DrawRule(double left, double right, double y) {
  if (!painter_.isActive()) return;
  UseRulePen();
  painter_.drawLine(QPointF(XPx(left), YPx(y)), QPointF(XPx(right), YPx(y)));
}

void PageCanvas::NextSheet() {
  // The page number and position advance even if newPage fails, and only the first error is kept.
  if (painter_.isActive() && !printer_.newPage() && error_.empty())
    error_ = "The printer could not start a new page.";
  ++page_;
  y_ = plan_.SectionTop;
}

}  // namespace zqt
