// The report system over Qt printing: it runs a report to the printer, to the
// preview window, or through the printer set-up to the preview (destinations
// 1, 2 and 3 of TRepInt::Produce). The printer is made on first use and kept
// with its settings for the rest of the run. Every rendering (a print, and
// each time the preview draws its pages again after a page set-up change)
// plans the sheet, draws the report on a PageCanvas and reports a failure in
// an error box. A machine without a printer is told so, the print dialog
// then offers a PDF file, and the user is told where the file went. What needs a person or the machine's
// printers goes through TPrintUi, so it can be replaced where nobody is there to answer.
#pragma once

#include <QPageLayout>
#include <functional>
#include <memory>
#include <string>

#include "calc/RepInt.h"

class QPrinter;
class QWidget;

namespace zqt {

class TPrintUi {
 public:
  virtual ~TPrintUi() = default;
  // True when the machine has at least one printer.
  virtual bool HasPrinter() const = 0;
  // The printer set-up dialog on `printer`; true when the user chose to go on.
  virtual bool RunPrintDialog(QPrinter& printer) = 0;
  // The preview window of `printer`, maximised; `render` draws the report on
  // the preview's printer, again whenever the preview asks for its pages.
  virtual void RunPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render) = 0;
};

// The real thing: installed printers, QPrintDialog and QPrintPreviewDialog over `parent`.
std::unique_ptr<TPrintUi> MakeQtPrintUi(QWidget* parent);

// The message for a machine without a printer.
inline constexpr const char* kNoPrinterText =
    "No printer is installed on this computer.\r\nYou can print the report to a PDF file instead.";

// The message once a report went to a PDF file because there is no printer.
std::string PdfWrittenText(const std::string& file);

// The sheet of the printer's paper in one orientation, in millimetres, with
// the edges the printer cannot reach, as the report engine plans its pages on it.
TPageGeometry PageGeometryOf(const QPrinter& printer, QPageLayout::Orientation orientation);

class ReportProducer : public TReportSystem {
 public:
  // With the Qt dialogs over `parent`.
  explicit ReportProducer(QWidget* parent = nullptr);
  explicit ReportProducer(std::unique_ptr<TPrintUi> ui);
  ~ReportProducer() override;

  void Run(TRepInt& engine, std::uint8_t destination) override;

  // Draws the engine's current report on `printer`; false (and an error box)
  // when it could not be printed.
  bool Print(TRepInt& engine, QPrinter& printer);

  // The printer, made on first use. Without a printer on the machine it
  // writes a PDF file in the documents folder.
  QPrinter& Printer();
  // Replaces the printer (a configured one, or one writing a PDF file).
  void SetPrinter(std::unique_ptr<QPrinter> printer);

 private:
  bool SetUpWithoutPrinter(QPrinter& printer);

  std::unique_ptr<TPrintUi> ui_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace zqt
