#include "common/ui/HiddenRichEdit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace zqt {
namespace {

// The host of the hidden rich-text editors: never shown, removed when the
// application closes down (before the widget system goes).
QWidget* HiddenHost() {
  static QPointer<QWidget> host;
  if (!host) {
    host = new QWidget;
    host->setObjectName(QStringLiteral("HiddenRichEditHost"));
    qAddPostRoutine([] { delete host.data(); });
  }
  return host;
}

}  // namespace

QTextEdit* NewHiddenRichEdit(bool visible) {
  auto* edit = new QTextEdit(HiddenHost());
  edit->resize(10000, edit->height());
  edit->setVisible(visible);
  return edit;
}

}  // namespace zqt
