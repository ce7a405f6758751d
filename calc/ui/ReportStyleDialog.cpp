#include "calc/ui/ReportStyleDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "calc/RepInt.h"
#include "common/text/Messages.h"
#include "ui_FRepStyle.h"

namespace zqt {

ReportStyleDialog::ReportStyleDialog(const TRepInput& request, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FRepStyle>()), copy_(request) {
  ui_->setupUi(this);
  ui_->edPercent->setPicture(QStringLiteral("iii%"));
  ui_->edPercent->setRange(0, 100);
  ui_->edPercent->setSpinner(true);
  ui_->cbShading->setChecked(request.Shaded);
  ui_->edPercent->setAsInteger(request.ShadePercent);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, [this] { Choose(kTextStyle); });
  connect(ui_->SpeedButton1, &QPushButton::clicked, this, [this] { Choose(kTableStyle); });
  connect(ui_->cbShading, &QCheckBox::clicked, this, [this] { HandleVisibles(); });
  HandleVisibles();
}

ReportStyleDialog::~ReportStyleDialog() = default;

void ReportStyleDialog::HandleVisibles() {
  const bool shaded = ui_->cbShading->isChecked();
  ui_->edPercent->setVisible(shaded);
  ui_->laPercent->setVisible(shaded);
}

void ReportStyleDialog::Choose(std::uint8_t style) {
  ApplyReportStyleChoice(copy_, style, ui_->cbShading->isChecked(),
                         static_cast<int>(ui_->edPercent->AsInteger()));
  accept();
}

int EditReportStyle(TRepInput& request, QWidget* parent, const TDialogRunner& run) {
  ReportStyleDialog dialog(request, parent);
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return mrCancel;
  request = dialog.Copy();
  return mrOk;
}

}  // namespace zqt
