#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/RateFile.h"
#include "calc/RepInt.h"
#include "calc/ReportFonts.h"
#include "calc/ui/ReportProducer.h"
#include "common/dates/Dates.h"
#include "common/dates/FreqDates.h"
#include "common/dates/IntlSettings.h"
#include "common/text/Messages.h"
#include "platform/Folders.h"
#include "support/AustralianIntlSettings.h"
#include "support/CalcFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestDates.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::D;
using test::SingleRateInput;

constexpr double kPtPerMm = 72.0 / 25.4;

std::string Home(const std::string& name) { return (test::TestHome() / name).string(); }

std::unique_ptr<QPrinter> PdfPrinter(const std::string& file) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(file));
  printer->setPageSize(QPageSize(QPageSize::A4));
  return printer;
}

std::string RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

// One word of a PDF with its place on its page (points from the top left).
struct PdfWord {
  int page;
  double x, y;
  std::string text;
};

struct PdfPage {
  double width, height;
};

// What a PDF shows, read back with the poppler tools.
struct PdfText {
  std::vector<PdfPage> pages;
  std::vector<PdfWord> words;
  std::string text;  // all pages, blanks and line breaks folded to one blank

  explicit PdfText(const std::string& file) {
    const std::string html = RunTool("pdftotext", {"-bbox", QString::fromStdString(file), "-"});
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    auto it = tag.globalMatch(QString::fromStdString(html));
    while (it.hasNext()) {
      const auto m = it.next();
      if (!m.captured(1).isEmpty()) {
        pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
      } else {
        QString w = m.captured(5);
        w.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        words.push_back({static_cast<int>(pages.size()), m.captured(3).toDouble(), m.captured(4).toDouble(),
                         w.toStdString()});
      }
    }
    const std::string raw = RunTool("pdftotext", {"-layout", QString::fromStdString(file), "-"});
    for (char c : raw) {
      const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
      if (!blank)
        text += c;
      else if (!text.empty() && text.back() != ' ')
        text += ' ';
    }
  }

  bool Has(const std::string& s) const { return text.find(s) != std::string::npos; }
  // The words of a page's line that holds `word` (same top, within a point), left to right.
  std::vector<std::string> LineOf(int page, const std::string& word) const {
    const PdfWord* anchor = nullptr;
    for (const PdfWord& w : words)
      if (w.page == page && w.text == word) {
        anchor = &w;
        break;
      }
    std::vector<std::pair<double, std::string>> line;
    if (anchor)
      for (const PdfWord& w : words)
        if (w.page == page && std::abs(w.y - anchor->y) < 1.0) line.push_back({w.x, w.text});
    std::sort(line.begin(), line.end());
    std::vector<std::string> out;
    for (auto& [x, t] : line) out.push_back(t);
    return out;
  }
  double XOf(int page, const std::string& word) const {
    for (const PdfWord& w : words)
      if (w.page == page && w.text == word) return w.x;
    return -1;
  }
};

// Printer and dialogs without a person or a machine's printers.
class FakePrintUi : public TPrintUi {
 public:
  bool hasPrinter = true;
  bool dialogAnswer = true;
  std::string dialogFile;                 // the PDF file the dialog chooses
  std::vector<std::string> previewFiles;  // where each preview rendering goes
  std::vector<std::string> calls;

  bool HasPrinter() const override { return hasPrinter; }
  bool RunPrintDialog(QPrinter& printer) override {
    calls.push_back("dialog");
    if (!hasPrinter) {
      EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat)
          << "without a printer the dialog offers a PDF file";
    }
    if (dialogAnswer && !dialogFile.empty()) printer.setOutputFileName(QString::fromStdString(dialogFile));
    return dialogAnswer;
  }
  void RunPreview(QPrinter&, const std::function<void(QPrinter*)>& render) override {
    calls.push_back("preview");
    for (const std::string& file : previewFiles) {
      auto printer = PdfPrinter(file);
      render(printer.get());
    }
  }
};

class ReportProducerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallAustralianIntlSettings();
    styles_ = std::make_unique<TRp>("", "");
    styles_->AddDefaultStyles();
    engine_.Rp = styles_.get();
  }

  static std::string RateFile() {
    return test::WriteTestRates({{D(2000, 1, 1), 5, "Old"}, {D(2005, 7, 1), 6, "New"}}, 4);
  }

  // The request the main window makes.
  TRepInput Request(std::uint8_t style) const {
    TRepInput rq;
    TRepInt::InitRepInput(rq);
    rq.Style = style;
    rq.Abbreviate = true;
    rq.RateColumn = input_.RateStyle != rsSingleRate;
    rq.PrincipalColumns = input_.FreqMode && input_.ComFreq != fqNone;
    rq.PrintTitle = true;
    rq.Title = "Smith v Jones interest";
    rq.ProducedBy = "Produced by ZQT - 4.0";
    return rq;
  }

  // A producer whose printer writes `file`.
  FakePrintUi* Install(const std::string& file) {
    auto ui = std::make_unique<FakePrintUi>();
    FakePrintUi* fake = ui.get();
    auto producer = std::make_unique<ReportProducer>(std::move(ui));
    producer->SetPrinter(PdfPrinter(file));
    engine_.SetReportSystem(std::move(producer));
    return fake;
  }

  void Calculate(const TIntInput& in) {
    input_ = in;
    ASSERT_EQ(engine_.Calculate(&input_), 0);
  }

  TIntInput input_;
  TRepInt engine_;
  std::unique_ptr<TRp> styles_;
};

TEST_F(ReportProducerTest, TableReportIsLandscapeAndCentred) {
  TIntInput quarterly = SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31));
  quarterly.FreqMode = true;
  quarterly.IntFreq = fqQuarter;
  quarterly.IntUnits = 1;
  quarterly.ComFreq = fqQuarter;
  quarterly.ComUnits = 1;
  TIntInput tiered = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31));
  tiered.RateStyle = rsFileRate;
  tiered.IntRateFilename = RateFile();

  struct Case {
    std::string name;
    TIntInput input;
    double tableWidth;  // mm
    std::vector<std::string> heading;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"single rate: six columns",
       SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31)),
       187,
       {"Date", "Description", "Op", "Bal", "Days", "Interest", "Cl", "Bal"},
       {"31/12/2005 Interest ($1,000.00 x 10% ÷ 365 x 365 days ) $1,000.00 365 $99.99 $1,099.99",
        "Total 365 $99.99 $1,099.99"}},
      {"rate file: the rate column",
       tiered,
       199,
       {"Date", "Description", "Op", "Bal", "Days", "Rate", "Interest", "Cl", "Bal"},
       {"01/01/2005 Interest rate started at 5% (Old) 5.00%",
        "30/06/2005 Interest ($1,000.00 x 5% ÷ 365 x 181 days ) $1,000.00 181 \" $24.79 $1,024.79",
        "01/07/2005 Interest rate change to 6% (New) 6.00%"}},
      {"compounding: the principal columns",
       quarterly,
       245,
       {"Date", "Description", "Op", "Bal", "Days", "Interest", "Cl", "Bal", "Cl", "Bal", "Principal", "Cl",
        "Bal", "Interest"},
       {"\" Interest compounded $1,024.65 $1,024.65 $0.00", "Total 365 $103.79 $1,103.79"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Home("table.pdf");
    std::filesystem::remove(file);
    Install(file);
    Calculate(c.input);
    TRepInput rq = Request(kTableStyle);
    engine_.Produce(rq, rdPrinter);
    ASSERT_TRUE(std::filesystem::exists(file));
    const PdfText pdf(file);
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_GT(pdf.pages[0].width, pdf.pages[0].height) << "landscape";
    EXPECT_TRUE(pdf.Has("Smith v Jones interest"));
    EXPECT_TRUE(pdf.Has("Produced by ZQT - 4.0"));
    EXPECT_TRUE(pdf.Has("Page 1"));
    EXPECT_EQ(pdf.LineOf(1, "Description"), c.heading);
    for (const std::string& s : c.shown) EXPECT_TRUE(pdf.Has(s)) << s << "\nin: " << pdf.text;
    // The table is centred on the sheet: its first column starts half the
    // spare width in.
    const double left = (pdf.pages[0].width / kPtPerMm - c.tableWidth) / 2 * kPtPerMm;
    EXPECT_NEAR(pdf.XOf(1, "Date"), left, 2.0);
  }
}

TEST_F(ReportProducerTest, TextReportIsPortraitWithLetteredParagraphs) {
  Calculate(SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31)));
  FakePrintUi* ui = Install(Home("unused.pdf"));
  const std::string file = Home("text.pdf");
  ui->previewFiles = {file};
  TRepInput rq = Request(kTextStyle);
  engine_.Produce(rq, rdPreview);
  EXPECT_EQ(ui->calls, std::vector<std::string>{"preview"});
  const PdfText pdf(file);
  ASSERT_EQ(pdf.pages.size(), 1u);
  EXPECT_LT(pdf.pages[0].width, pdf.pages[0].height) << "portrait";
  for (const std::string s :
       {"Smith v Jones interest",
        "(a) Interest on $1,000.00 (principal) at 10% per annum (interest rate) ÷ 365 (days per year) "
        "percent per day over 365 days (01/01/2005 - 31/12/2005 inclusive) is $99.99.",
        "(b) The total amount owing is $1,099.99 comprising principal $1,000.00 and interest $99.99.",
        "Produced by ZQT - 4.0", "Page 1"})
    EXPECT_TRUE(pdf.Has(s)) << s << "\nin: " << pdf.text;
  EXPECT_NEAR(pdf.XOf(1, "(a)"), kMinSideMargin * kPtPerMm, 2.0);
  EXPECT_EQ(pdf.text.find("Description"), std::string::npos) << "no column heading";
}

TEST_F(ReportProducerTest, EveryPreviewRenderingStartsAfresh) {
  TIntInput in = SingleRateInput(1000, 0.99, D(2005, 1, 1), D(2005, 12, 31));
  in.RateStyle = rsFileRate;
  in.IntRateFilename = RateFile();
  Calculate(in);
  FakePrintUi* ui = Install(Home("unused.pdf"));
  ui->previewFiles = {Home("first.pdf"), Home("again.pdf")};
  TRepInput rq = Request(kTableStyle);
  engine_.Produce(rq, rdPreview);
  const PdfText first(Home("first.pdf")), again(Home("again.pdf"));
  EXPECT_EQ(first.text, again.text);
  EXPECT_EQ(
      again.LineOf(1, "01/01/2005"),
      (std::vector<std::string>{"01/01/2005", "Interest", "rate", "started", "at", "5%", "(Old)", "5.00%"}));
}

TEST_F(ReportProducerTest, LongTableRunsOnOverNumberedPages) {
  TIntInput in = SingleRateInput(1000, 0.1, D(2000, 1, 1), D(2009, 12, 31));
  in.FreqMode = true;
  in.IntFreq = fqCalMonth;
  in.IntUnits = 1;
  in.ComFreq = fqCalMonth;
  in.ComUnits = 1;
  Calculate(in);
  const std::string file = Home("long.pdf");
  Install(file);
  TRepInput rq = Request(kTableStyle);
  engine_.Produce(rq, rdPrinter);
  const PdfText pdf(file);
  ASSERT_GT(pdf.pages.size(), 2u);
  for (int page = 1; page <= static_cast<int>(pdf.pages.size()); ++page) {
    SCOPED_TRACE(page);
    const auto& sheet = pdf.pages[static_cast<std::size_t>(page - 1)];
    EXPECT_GT(sheet.width, sheet.height);
    EXPECT_EQ(pdf.LineOf(page, "Page"),
              (std::vector<std::string>{"Produced", "by", "ZQT", "-", "4.0", "Page", std::to_string(page)}));
    EXPECT_FALSE(pdf.LineOf(page, "Description").empty()) << "heading on every page";
    EXPECT_FALSE(pdf.LineOf(page, "Smith").empty()) << "title on every page";
  }
  EXPECT_TRUE(pdf.Has("Total 3653"));
}

TEST_F(ReportProducerTest, PreviewPagesFollowTheStyle) {
  // The preview's own printer draws through the same path, and its orientation
  // is set by the report's style on every drawing.
  TIntInput in = SingleRateInput(1000, 0.1, D(2000, 1, 1), D(2009, 12, 31));
  in.FreqMode = true;
  in.IntFreq = fqCalMonth;
  in.IntUnits = 1;
  Calculate(in);
  struct Case {
    std::uint8_t style;
    QPageLayout::Orientation orientation;
  };
  for (const Case& c : {Case{kTableStyle, QPageLayout::Landscape}, Case{kTextStyle, QPageLayout::Portrait}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(c.orientation == QPageLayout::Landscape ? QPageLayout::Portrait
                                                                       : QPageLayout::Landscape);
    ReportProducer producer(std::make_unique<FakePrintUi>());
    TRepInput rq = Request(c.style);
    engine_.SetRequest(&rq);
    engine_.ArrangeColumns(rq);
    QPrintPreviewWidget preview(&printer);
    int drawings = 0;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
      ++drawings;
      EXPECT_TRUE(producer.Print(engine_, *p));
    });
    preview.updatePreview();
    preview.updatePreview();
    EXPECT_EQ(drawings, 2);
    EXPECT_GT(preview.pageCount(), 1);
    EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
    engine_.SetRequest(nullptr);
  }
}

TEST_F(ReportProducerTest, PrinterAndSetUpWithAndWithoutAPrinter) {
  struct Case {
    std::string name;
    std::uint8_t destination;
    bool hasPrinter;
    bool dialogAnswer;
    std::vector<std::string> calls;
    bool warned;
    bool printed;  // the printer's file was written
    bool previewed;
  };
  const std::vector<Case> cases = {
      {"printer", rdPrinter, true, true, {}, false, true, false},
      {"no printer: a PDF file", rdPrinter, false, true, {"dialog"}, true, true, false},
      {"no printer, dialog cancelled", rdPrinter, false, false, {"dialog"}, true, false, false},
      {"set-up then preview", rdPrintSetup, true, true, {"dialog", "preview"}, false, false, true},
      {"set-up cancelled", rdPrintSetup, true, false, {"dialog"}, false, false, false},
      {"no printer: set-up then preview",
       rdPrintSetup,
       false,
       true,
       {"dialog", "preview"},
       true,
       false,
       true},
      {"preview", rdPreview, false, true, {"preview"}, false, false, true},
  };
  Calculate(SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string printed = Home("printed.pdf"), chosen = Home("chosen.pdf"),
                      previewed = Home("previewed.pdf");
    for (const auto& f : {printed, chosen, previewed}) std::filesystem::remove(f);
    FakePrintUi* ui = Install(printed);
    ui->hasPrinter = c.hasPrinter;
    ui->dialogAnswer = c.dialogAnswer;
    ui->dialogFile = chosen;
    ui->previewFiles = {previewed};
    if (c.warned) Boxes().Expect(MsgDlgType::Warning, "No printer is installed on this computer.");
    // Printed to a file for want of a printer: the user is told which.
    const bool toFile = !c.hasPrinter && c.printed;
    if (toFile) Boxes().Expect(MsgDlgType::Information, chosen);
    TRepInput rq = Request(kTableStyle);
    engine_.Produce(rq, c.destination);
    EXPECT_EQ(ui->calls, c.calls);
    const bool chose = c.dialogAnswer && std::find(c.calls.begin(), c.calls.end(), "dialog") != c.calls.end();
    EXPECT_EQ(std::filesystem::exists(chose ? chosen : printed), c.printed);
    EXPECT_EQ(std::filesystem::exists(previewed), c.previewed);
    Boxes().VerifyAllShown();
  }
}

TEST_F(ReportProducerTest, WithoutAPrinterTheReportGoesToAPdfFile) {
  auto ui = std::make_unique<FakePrintUi>();
  ui->hasPrinter = false;
  ReportProducer producer(std::move(ui));
  QPrinter& printer = producer.Printer();
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName().toStdString(), DocumentsFolder() + "/interest.pdf");
  EXPECT_EQ(&producer.Printer(), &printer) << "made once";
}

TEST_F(ReportProducerTest, AFileThatCannotBeWrittenIsReported) {
  Calculate(SingleRateInput(1000, 0.1, D(2005, 1, 1), D(2005, 12, 31)));
  const std::string file = Home("missing-folder/report.pdf");
  Install(file);
  Boxes().Expect(MsgDlgType::Error, "could not be written");
  TRepInput rq = Request(kTableStyle);
  engine_.Produce(rq, rdPrinter);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace zqt
