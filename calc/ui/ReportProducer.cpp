#include "calc/ui/ReportProducer.h"

#include <QDialog>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QWidget>
#include <exception>
#include <string>

#include "calc/ui/PageCanvas.h"
#include "common/text/Messages.h"
#include "platform/Folders.h"

namespace zqt {

namespace {

class QtPrintUi : public TPrintUi {
 public:
  explicit QtPrintUi(QWidget* parent) : parent_(parent) {}

  bool HasPrinter() const override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

  bool RunPrintDialog(QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent_.data());
    return dialog.exec() == QDialog::Accepted;
  }

  void RunPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render) override {
    QPrintPreviewDialog dialog(&printer, parent_.data());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* p) { render(p); });
    dialog.exec();
  }

 private:
  QPointer<QWidget> parent_;
};

}  // namespace

std::string PdfWrittenText(const std::string& file) {
  return "The report has been saved as a PDF file:\r\n" + file;
}

TPageGeometry PageGeometryOf(const QPrinter& printer, QPageLayout::Orientation orientation) {
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(orientation);
  layout.setUnits(QPageLayout::Millimeter);
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF edges = layout.minimumMargins();
  TPageGeometry g;
  g.Width = full.width();
  g.Height = full.height();
  g.UnprintableLeft = edges.left();
  g.UnprintableTop = edges.top();
  g.UnprintableRight = edges.right();
  g.UnprintableBottom = edges.bottom();
  return g;
}

std::unique_ptr<TPrintUi> MakeQtPrintUi(QWidget* parent) { return std::make_unique<QtPrintUi>(parent); }

ReportProducer::ReportProducer(QWidget* parent) : ui_(MakeQtPrintUi(parent)) {}

ReportProducer::ReportProducer(std::unique_ptr<TPrintUi> ui) : ui_(std::move(ui)) {}

ReportProducer::~ReportProducer() = default;

QPrinter& ReportProducer::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!ui_->HasPrinter()) {
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(QString::fromStdString(DocumentsFolder() + "/interest.pdf"));
    }
  }
  return *printer_;
}

void ReportProducer::SetPrinter(std::unique_ptr<QPrinter> printer) { printer_ = std::move(printer); }

bool ReportProducer::SetUpWithoutPrinter(QPrinter& printer) {
  MsgWarning(kNoPrinterText);
  if (printer.outputFormat() != QPrinter::PdfFormat) printer.setOutputFormat(QPrinter::PdfFormat);
  if (printer.outputFileName().isEmpty())
    printer.setOutputFileName(QString::fromStdString(DocumentsFolder() + "/interest.pdf"));
  return ui_->RunPrintDialog(printer);
}

void ReportProducer::Run(TRepInt& engine, std::uint8_t destination) {
  QPrinter& printer = Printer();
  const auto render = [this, &engine](QPrinter* target) {
    if (target) Print(engine, *target);
  };
  switch (destination) {
    case rdPrinter:
      if (ui_->HasPrinter()) {
        Print(engine, printer);
        break;
      }
      if (!SetUpWithoutPrinter(printer)) return;
      // Nothing comes out of a printer: the user needs to know where the file went.
      if (Print(engine, printer) && printer.outputFormat() == QPrinter::PdfFormat &&
          !printer.outputFileName().isEmpty())
        MsgInfo(PdfWrittenText(printer.outputFileName().toStdString()));
      break;
    case rdPreview:
      ui_->RunPreview(printer, render);
      break;
    case rdPrintSetup:
      if (!ui_->HasPrinter()) {
        if (!SetUpWithoutPrinter(printer)) return;
      } else if (!ui_->RunPrintDialog(printer)) {
        return;
      }
      ui_->RunPreview(printer, render);
      break;
    default:
      break;
  }
}

bool ReportProducer::Print(TRepInt& engine, QPrinter& printer) {
  const TPagePlan plan = engine.BeforePrint(PageGeometryOf(printer, QPageLayout::Portrait),
                                            PageGeometryOf(printer, QPageLayout::Landscape));
  PageCanvas canvas(printer, engine.Rp);
  if (!canvas.Begin(plan)) {
    MsgError(canvas.ErrorText());
    return false;
  }
  // The preview calls in from its own event handling: nothing may escape.
  try {
    engine.Render(canvas);
  } catch (const std::exception& e) {
    canvas.End();
    MsgError(std::string("The report could not be printed.\r\n") + e.what());
    return false;
  }
  if (!canvas.End()) {
    MsgError(canvas.ErrorText());
    return false;
  }
  return true;
}

}  // namespace zqt
