#include "common/ui/datamodules/RichEditorDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/text/Messages.h"

namespace zqt {
namespace {

class PopupEditor : public QDialog {
 public:
  PopupEditor(QTextEdit& editor) : QDialog(editor.window()), editor_(&editor) {
    const QString caption = editor.property("popupCaption").toString();
    setWindowTitle(caption.isEmpty() ? QString::fromLatin1(kPopupDefaultCaption) : caption);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("popupText"));
    text_->setDocument(editor.document()->clone(text_));
    text_->setFont(editor.font());
    text_->document()->setModified(false);
    layout->addWidget(text_);
    AddAlign(bar, QStringLiteral("Left"), Qt::AlignLeft);
    AddAlign(bar, QStringLiteral("Centre"), Qt::AlignHCenter);
    AddAlign(bar, QStringLiteral("Right"), Qt::AlignRight);
    if (editor.property("popupJustifyButton").toBool())
      AddAlign(bar, QStringLiteral("Justify"), Qt::AlignJustify);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 480);
    if (editor.property("popupMaximised").toBool()) setWindowState(windowState() | Qt::WindowMaximized);
  }

  void accept() override {
    if (editor_) editor_->setHtml(text_->toHtml());
    QDialog::accept();
  }

  void reject() override {
    const bool ask = editor_ && !editor_->property("popupNoConfirmation").toBool();
    if (ask && text_->document()->isModified()) {
      const ModalResult answer = MsgYesNoCancel("Save the changes to the text?");
      if (answer == mrCancel) return;
      if (answer == mrYes) {
        accept();
        return;
      }
    }
    QDialog::reject();
  }

 private:
  void AddAlign(QToolBar* bar, const QString& caption, Qt::Alignment alignment) {
    QAction* action = bar->addAction(caption);
    connect(action, &QAction::triggered, this, [this, alignment] { text_->setAlignment(alignment); });
  }

  QTextEdit* editor_;
  QTextEdit* text_ = nullptr;
};

}  // namespace

QDialog* MakePopupEditor(QTextEdit& editor) { return new PopupEditor(editor); }

bool OpenPopupEditor(QTextEdit& editor) {
  std::unique_ptr<QDialog> dialog(MakePopupEditor(editor));
  return dialog->exec() == QDialog::Accepted;
}

bool FindInEditor(QTextEdit& editor, const QString& text) {
  if (text.isEmpty()) return false;
  if (editor.find(text)) return true;
  QTextCursor start = editor.textCursor();
  start.movePosition(QTextCursor::Start);
  editor.setTextCursor(start);
  return editor.find(text);
}

int ReplaceAllInEditor(QTextEdit& editor, const QString& text, const QString& by) {
  if (text.isEmpty()) return 0;
  int count = 0;
  QTextCursor edit(editor.document());
  edit.beginEditBlock();
  QTextCursor found = editor.document()->find(text, 0);
  while (!found.isNull()) {
    found.insertText(by);
    ++count;
    found = editor.document()->find(text, found.position());
  }
  edit.endEditBlock();
  return count;
}

void ShowFindDialog(QTextEdit& editor) {
  bool ok = false;
  const QString text = QInputDialog::getText(&editor, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                             QLineEdit::Normal, editor.textCursor().selectedText(), &ok);
  if (ok && !text.isEmpty() && !FindInEditor(editor, text))
    MsgInfo("\"" + text.toStdString() + "\" was not found.");
}

void ShowReplaceDialog(QTextEdit& editor) {
  QDialog dialog(&editor);
  dialog.setWindowTitle(QStringLiteral("Replace"));
  auto* form = new QFormLayout(&dialog);
  auto* what = new QLineEdit(editor.textCursor().selectedText(), &dialog);
  auto* with = new QLineEdit(&dialog);
  form->addRow(QStringLiteral("Find what:"), what);
  form->addRow(QStringLiteral("Replace with:"), with);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
  buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::AcceptRole);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return;
  const int count = ReplaceAllInEditor(editor, what->text(), with->text());
  MsgInfo(std::to_string(count) + (count == 1 ? " occurrence was replaced." : " occurrences were replaced."));
}

}  // namespace zqt
