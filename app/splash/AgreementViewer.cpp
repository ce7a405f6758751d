#include "app/splash/AgreementViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>

#include "app/store/SplashTexts.h"
#include "common/richtext/RtfReader.h"
#include "common/ui/RichTextQt.h"
#include "ui_FAbout.h"

namespace zqt {

TAgreementViewer::TAgreementViewer(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FAbout>()) {
  ui_->setupUi(this);
  setWindowTitle(QString::fromStdString(DoubleAmpersands(splash_text::kViewerTitle)));
  connect(ui_->btPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(ui_->miCopyAll, &QAction::triggered, this, [this] { CopyAll(); });
}

TAgreementViewer::~TAgreementViewer() = default;

void TAgreementViewer::SetAgreement(const std::string& text) {
  RichDocument doc;
  if (LooksLikeRtf(text)) {
    RtfReader reader;
    doc = reader.Read(text);
  } else {
    doc = RichDocumentFromPlainText(text);
  }
  RichDocumentToQt(doc, *ui_->reAgreement->document());
}

template <class Action>
void TAgreementViewer::InBlack(Action action) {
  QTextEdit* editor = ui_->reAgreement;
  QTextCursor all(editor->document());
  all.select(QTextCursor::Document);
  QTextCharFormat black;
  black.setForeground(Qt::black);
  all.mergeCharFormat(black);
  editor->setTextCursor(all);
  action();
  QTextCursor none = editor->textCursor();
  none.clearSelection();
  editor->setTextCursor(none);
}

void TAgreementViewer::CopyAll() {
  InBlack([this] { ui_->reAgreement->copy(); });
}

void TAgreementViewer::Print() {
  InBlack([this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) ui_->reAgreement->print(&printer);
  });
}

}  // namespace zqt
