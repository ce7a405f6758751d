#include "common/ui/adapters/QtMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>

#include "common/ui/adapters/ApplicationTitle.h"

namespace zqt {
namespace {

QMessageBox::Icon IconOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return QMessageBox::Warning;
    case MsgDlgType::Error:
      return QMessageBox::Critical;
    case MsgDlgType::Information:
      return QMessageBox::Information;
    case MsgDlgType::Confirmation:
      return QMessageBox::Question;
    case MsgDlgType::Custom:
      break;
  }
  return QMessageBox::NoIcon;
}

QString CaptionOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return QStringLiteral("Warning");
    case MsgDlgType::Error:
      return QStringLiteral("Error");
    case MsgDlgType::Information:
      return QStringLiteral("Information");
    case MsgDlgType::Confirmation:
      return QStringLiteral("Confirm");
    case MsgDlgType::Custom:
      break;
  }
  return ApplicationTitle();
}

struct ButtonKind {
  MsgDlgBtn flag;
  ModalResult result;
  QMessageBox::StandardButton standard;  // NoButton: a button of our own with `text`
  const char* text;
};

// In the order the platform's boxes show them. The help button is left out:
// no box of the program has a help context.
constexpr ButtonKind kButtons[] = {
    {mbYes, mrYes, QMessageBox::Yes, nullptr},
    {mbNo, mrNo, QMessageBox::No, nullptr},
    {mbOK, mrOk, QMessageBox::Ok, nullptr},
    {mbCancel, mrCancel, QMessageBox::Cancel, nullptr},
    {mbAbort, mrAbort, QMessageBox::Abort, nullptr},
    {mbRetry, mrRetry, QMessageBox::Retry, nullptr},
    {mbIgnore, mrIgnore, QMessageBox::Ignore, nullptr},
    {mbAll, mrAll, QMessageBox::NoButton, "&All"},
    {mbNoToAll, mrNoToAll, QMessageBox::NoToAll, nullptr},
    {mbYesToAll, mrYesToAll, QMessageBox::YesToAll, nullptr},
};

QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

ModalResult QtMessageSink::ShowMessage(const MessageBoxRequest& request) {
  QCoreApplication::processEvents();

  QMessageBox box;
  box.setIcon(IconOf(request.type));
  box.setWindowTitle(CaptionOf(request.type));
  box.setTextFormat(Qt::PlainText);
  QString text = QString::fromStdString(request.text);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  box.setText(text);
  box.setWindowModality(Qt::ApplicationModal);

  MsgDlgButtons buttons = request.buttons & ~static_cast<MsgDlgButtons>(mbHelp);
  if (buttons == 0) buttons = mbOK;
  std::map<QAbstractButton*, ModalResult> results;
  std::map<ModalResult, QAbstractButton*> byResult;
  for (const ButtonKind& kind : kButtons) {
    if (!(buttons & kind.flag)) continue;
    QAbstractButton* b = kind.standard != QMessageBox::NoButton
                             ? static_cast<QAbstractButton*>(box.addButton(kind.standard))
                             : box.addButton(QString::fromLatin1(kind.text), QMessageBox::AcceptRole);
    results[b] = kind.result;
    byResult[kind.result] = b;
  }
  for (ModalResult preferred : {mrYes, mrOk}) {
    if (auto it = byResult.find(preferred); it != byResult.end()) {
      box.setDefaultButton(qobject_cast<QPushButton*>(it->second));
      break;
    }
  }
  const ModalResult dismissed = DismissedResult(buttons);
  if (auto it = byResult.find(dismissed); it != byResult.end()) box.setEscapeButton(it->second);

  if (request.positioned) box.move(request.left, request.top);
  box.exec();

  if (auto it = results.find(box.clickedButton()); it != results.end()) return it->second;
  return dismissed;
}

void InstallQtMessageSink() { SetMessageSink(std::make_shared<QtMessageSink>()); }

void SetMessageMainWindow(QWidget* window) {
  MainWindow() = window;
  if (window == nullptr) {
    SetMainWindowGeometryProvider(nullptr);
    return;
  }
  SetMainWindowGeometryProvider([]() -> std::optional<WindowGeometry> {
    QWidget* w = MainWindow().data();
    if (w == nullptr) return std::nullopt;
    const QRect frame = w->frameGeometry();
    return WindowGeometry{frame.left(), frame.top(), frame.width(), frame.height()};
  });
}

}  // namespace zqt
