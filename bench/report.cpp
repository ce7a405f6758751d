// Speed of the table report: the result lines of a calculation of about a
// thousand lines printed as a table to a PDF file by the report engine on the
// page canvas, against a floor that draws the same texts at the same places in
// the same fonts with a bare QPainter on the same kind of printer. The floor's
// texts and places are taken from one run of the report itself; the ratio of
// the two times (medians of runs made in turn) and the two files' sizes are
// printed after the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/IntObj.h"
#include "calc/RepInt.h"
#include "calc/ReportFonts.h"
#include "calc/ui/PageCanvas.h"
#include "calc/ui/QtReportFont.h"
#include "calc/ui/ReportProducer.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/ui/adapters/LocaleReader.h"
#include "support/CalcFixtures.h"

namespace {

using namespace zqt;

constexpr double kMmPerInch = 25.4;

std::filesystem::path g_folder;  // the PDF files, removed at the end

std::unique_ptr<QPrinter> PdfPrinter(const std::string& file) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(file));
  printer->setPageSize(QPageSize(QPageSize::A4));
  return printer;
}

// A machine with a printer that needs nobody to answer.
class SilentPrintUi : public TPrintUi {
 public:
  bool HasPrinter() const override { return true; }
  bool RunPrintDialog(QPrinter&) override { return true; }
  void RunPreview(QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

// 250,000.00 at 7.25 % with interest applied at every month's end for 83
// years: a thousand interest lines, with the rate and total lines.
TIntInput ThousandLines() {
  TIntInput in =
      test::SingleRateInput(250000, 0.0725, SafeEncodeDate(1940, 1, 1), SafeEncodeDate(2023, 4, 30));
  in.FreqMode = true;
  in.IntFreq = fqCalMonth;
  in.IntUnits = 1;
  return in;
}

// The request the main window makes for a table report.
TRepInput TableRequest() {
  TRepInput rq;
  TRepInt::InitRepInput(rq);
  rq.Style = kTableStyle;
  rq.Abbreviate = true;
  rq.PrintTitle = true;
  rq.Title = "Smith v Jones interest";
  rq.ProducedBy = "Produced by ZQT - 4.0";
  return rq;
}

// One text as the report put it on its page, in printer pixels.
struct PlacedText {
  int page;
  QRectF rect;
  int flags;
  std::size_t look;  // the font and colour, by their place in the recording's list of them
  QString text;
};

// The fonts and colours of a recording, each once.
using Looks = std::vector<std::pair<QFont, QColor>>;

struct Recording {
  std::vector<PlacedText> texts;
  Looks looks;
};

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A page canvas that notes every text it is given and where, so that the
// floor can draw the same texts at the same places.
class RecordingCanvas : public TReportCanvas, public TReportFontTarget {
 public:
  RecordingCanvas(QPrinter& printer, const TRp* styles, Recording& out)
      : inner_(printer, styles), printer_(printer), styles_(styles), out_(out) {
    if (const ReportFontStyle* body = FactoryFontStyle(kStyleBodyText)) SetReportFont(*body);
  }
  bool Begin(const TPagePlan& plan) { return inner_.Begin(plan); }
  bool End() { return inner_.End(); }

  double SectionLeft() const override { return inner_.SectionLeft(); }
  double SectionRight() const override { return inner_.SectionRight(); }
  double SectionTop() const override { return inner_.SectionTop(); }
  double SectionBottom() const override { return inner_.SectionBottom(); }
  void SetFooterReserve(double height) override { inner_.SetFooterReserve(height); }
  double YPos() const override { return inner_.YPos(); }
  void SetYPos(double y) override { inner_.SetYPos(y); }
  int LinesLeft() const override { return inner_.LinesLeft(); }
  double LineHeight() const override { return inner_.LineHeight(); }
  double FontHeight() const override { return inner_.FontHeight(); }
  double TextWidth(std::string_view text) const override { return inner_.TextWidth(text); }
  void ApplyStyle(std::string_view style) override {
    if (styles_) {
      styles_->ApplyStyle(*this, style);
    } else if (const ReportFontStyle* factory = FactoryFontStyle(style)) {
      SetReportFont(*factory);
    }
  }
  void SaveFont() override {
    saved_.push_back({font_, colour_});
    inner_.SaveFont();
  }
  void RestoreFont() override {
    if (!saved_.empty()) {
      font_ = saved_.back().first;
      colour_ = saved_.back().second;
      saved_.pop_back();
    }
    inner_.RestoreFont();
  }
  void SetPen(double widthInch) override { inner_.SetPen(widthInch); }
  void ClearTabs() override {
    tabs_.clear();
    inner_.ClearTabs();
  }
  void SetTab(double left, double width, TJustify justify, int shadePercent, bool boxLines) override {
    tabs_.push_back({left, width, justify});
    inner_.SetTab(left, width, justify, shadePercent, boxLines);
  }
  void PrintTabbedLine(std::string_view text) override {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t tab = text.find('\t'); tab != std::string_view::npos; tab = text.find('\t', start)) {
      parts.push_back(text.substr(start, tab - start));
      start = tab + 1;
    }
    parts.push_back(text.substr(start));
    Note(parts.front(), SectionLeft(), SectionRight() - SectionLeft(), YPos(), TJustify::Left);
    for (std::size_t i = 1; i < parts.size() && i - 1 < tabs_.size(); ++i)
      Note(parts[i], tabs_[i - 1].left, tabs_[i - 1].width, YPos(), tabs_[i - 1].justify);
    inner_.PrintTabbedLine(text);
  }
  void PrintLine(std::string_view text, double left, double right, TJustify justify) override {
    Note(text, left, right - left, YPos(), justify);
    inner_.PrintLine(text, left, right, justify);
  }
  void PrintFooterText(std::string_view text, TJustify justify) override {
    Note(text, SectionLeft(), SectionRight() - SectionLeft(), SectionBottom() - LineHeight(), justify);
    inner_.PrintFooterText(text, justify);
  }
  void DrawRule(double left, double right, double y) override { inner_.DrawRule(left, right, y); }
  void NextSheet() override { inner_.NextSheet(); }
  int PageNumber() const override { return inner_.PageNumber(); }

  void SetReportFont(const ReportFontStyle& style) override {
    font_ = FontStyleFont(style);
    colour_ = FontStyleColour(style);
    inner_.SetReportFont(style);
  }

 private:
  struct Tab {
    double left, width;
    TJustify justify;
  };

  void Note(std::string_view text, double left, double width, double top, TJustify justify) {
    if (text.empty()) return;
    const double dx = printer_.logicalDpiX() / kMmPerInch;
    const double dy = printer_.logicalDpiY() / kMmPerInch;
    std::size_t look = 0;
    while (look < out_.looks.size() &&
           !(out_.looks[look].first == font_ && out_.looks[look].second == colour_))
      ++look;
    if (look == out_.looks.size()) out_.looks.emplace_back(font_, colour_);
    out_.texts.push_back({PageNumber(), QRectF(left * dx, top * dy, width * dx, LineHeight() * dy),
                          static_cast<int>(TextAlignment(justify) | Qt::AlignVCenter | Qt::TextSingleLine),
                          look, Q(text)});
  }

  PageCanvas inner_;
  QPrinter& printer_;
  const TRp* styles_;
  Recording& out_;
  QFont font_;
  QColor colour_ = Qt::black;
  std::vector<std::pair<QFont, QColor>> saved_;
  std::vector<Tab> tabs_;
};

// A report system that prints the report once on a recording canvas.
class RecordingSystem : public TReportSystem {
 public:
  RecordingSystem(const std::string& file, Recording& texts, TPagePlan& plan, bool& done)
      : file_(file), texts_(texts), plan_(plan), done_(done) {}
  void Run(TRepInt& engine, std::uint8_t) override {
    auto printer = PdfPrinter(file_);
    plan_ = engine.BeforePrint(PageGeometryOf(*printer, QPageLayout::Portrait),
                               PageGeometryOf(*printer, QPageLayout::Landscape));
    RecordingCanvas canvas(*printer, engine.Rp, texts_);
    if (!canvas.Begin(plan_)) return;
    engine.Render(canvas);
    done_ = canvas.End();
  }

 private:
  std::string file_;
  Recording& texts_;
  TPagePlan& plan_;
  bool& done_;
};

struct Fixture {
  TRp styles{"", ""};
  TIntInput input = ThousandLines();
  TRepInt engine;
  TRepInput request = TableRequest();
  TPagePlan plan;
  Recording texts;
  bool ready = false;

  Fixture() {
    styles.AddDefaultStyles();
    engine.Rp = &styles;
    if (engine.Calculate(&input) != 0) return;
    // Once through the report as it is printed, noting its texts and places.
    engine.SetReportSystem(
        std::make_unique<RecordingSystem>((g_folder / "recorded.pdf").string(), texts, plan, ready));
    engine.Produce(request, rdPrinter);
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// Prints the report to `file` as the report command does.
void PrintReport(Fixture& f, const std::string& file) {
  auto producer = std::make_unique<ReportProducer>(std::make_unique<SilentPrintUi>());
  producer->SetPrinter(PdfPrinter(file));
  f.engine.SetReportSystem(std::move(producer));
  f.engine.Produce(f.request, rdPrinter);
}

// The floor: the recorded texts drawn with a bare painter, the font and pen
// set only when they change. False when the PDF could not be started.
bool DrawFloor(const Fixture& f, const std::string& file) {
  auto printer = PdfPrinter(file);
  printer->setFullPage(true);
  printer->setPageOrientation(f.plan.Orientation == TOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(printer.get())) return false;
  int page = 1;
  std::size_t look = f.texts.looks.size();
  for (const PlacedText& t : f.texts.texts) {
    for (; page < t.page; ++page) printer->newPage();
    if (t.look != look) {
      look = t.look;
      painter.setFont(f.texts.looks[look].first);
      painter.setPen(f.texts.looks[look].second);
    }
    painter.drawText(t.rect, t.flags, t.text);
  }
  return painter.end();
}

std::uintmax_t g_reportBytes = 0;
std::uintmax_t g_floorBytes = 0;
double g_reportMedian = 0;  // seconds, of the interleaved runs
double g_floorMedian = 0;

void BM_TableReportToPdf(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) {
    state.SkipWithError("no report to print");
    return;
  }
  const std::string file = (g_folder / "report.pdf").string();
  for (auto _ : state) PrintReport(f, file);
  g_reportBytes = std::filesystem::file_size(file);
  state.counters["lines"] = f.engine.Lines.Count();
  state.counters["pdf_bytes"] = static_cast<double>(g_reportBytes);
}
BENCHMARK(BM_TableReportToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BarePainterSameTexts(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) {
    state.SkipWithError("no report to print");
    return;
  }
  const std::string file = (g_folder / "floor.pdf").string();
  for (auto _ : state) {
    if (!DrawFloor(f, file)) {
      state.SkipWithError("the PDF could not be started");
      return;
    }
  }
  g_floorBytes = std::filesystem::file_size(file);
  state.counters["texts"] = static_cast<double>(f.texts.texts.size());
  state.counters["pdf_bytes"] = static_cast<double>(g_floorBytes);
}
BENCHMARK(BM_BarePainterSameTexts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The ratio itself: a report and a floor in turn in every iteration, so that
// both meet the same load of a shared machine; the medians are compared.
void BM_ReportOverFloorInTurn(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) {
    state.SkipWithError("no report to print");
    return;
  }
  const std::string reportFile = (g_folder / "report.pdf").string();
  const std::string floorFile = (g_folder / "floor.pdf").string();
  std::vector<double> report;
  std::vector<double> floor;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PrintReport(f, reportFile);
    const auto t1 = std::chrono::steady_clock::now();
    if (!DrawFloor(f, floorFile)) {
      state.SkipWithError("the PDF could not be started");
      return;
    }
    const auto t2 = std::chrono::steady_clock::now();
    report.push_back(std::chrono::duration<double>(t1 - t0).count());
    floor.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  g_reportMedian = Median(report);
  g_floorMedian = Median(floor);
  state.counters["report_ms"] = g_reportMedian * 1e3;
  state.counters["floor_ms"] = g_floorMedian * 1e3;
  if (g_floorMedian > 0) state.counters["ratio"] = g_reportMedian / g_floorMedian;
}
BENCHMARK(BM_ReportOverFloorInTurn)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The Australian settings of the tests, through the program's own locale reader.
  SetIntlSourceProvider([] { return IntlSourceFromLocale(QLocale(QLocale::English, QLocale::Australia)); });
  StartIntlSettings();
  ApplyDateFormat("dd/mm/yyyy");
  g_folder = std::filesystem::temp_directory_path() / ("zqt-bench-report-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_folder);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_reportMedian > 0 && g_floorMedian > 0) {
    std::printf(
        "1,000-line table report to PDF (medians, in turn): report %.1f ms, bare painter %.1f ms, "
        "ratio %.2f (target <= 1.3)\n",
        g_reportMedian * 1e3, g_floorMedian * 1e3, g_reportMedian / g_floorMedian);
  }
  if (g_reportBytes > 0 && g_floorBytes > 0) {
    std::printf("PDF size: report %ju bytes, bare painter %ju bytes, ratio %.2f\n", g_reportBytes,
                g_floorBytes, static_cast<double>(g_reportBytes) / static_cast<double>(g_floorBytes));
  }
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
  return 0;
}
