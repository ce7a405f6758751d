#include "app/FRepay.h"

#include <QApplication>

#include "app/ZopalInputs.h"
#include "common/ui/DateField.h"
#include "common/ui/FormFieldTransfer.h"
#include "ui_FRepay.h"

namespace zqt {

TFRepInp::TFRepInp(const TRepayParams& params, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::FRepay>()),
      plan_(params) {
  ui_->setupUi(this);
  setFixedSize(size());
  ui_->edUnits->setRange(kRepayUnitsMin, kRepayUnitsMax);
  QStringList styles;
  for (const std::string& item : TRepayPlan::StyleItems()) styles << QString::fromStdString(item);
  ui_->dbcStyle->setDesignItems(styles);
  connect(ui_->sbAccept, &QPushButton::clicked, this, &TFRepInp::accept);
  connect(ui_->sbCancel, &QPushButton::clicked, this, &TFRepInp::reject);
  // Loaded once here, never again on activation: what the user typed stays.
  Transfer(TTransferOp::Put);
  ApplyLayout();
  connect(ui_->dbcStyle, &QComboBox::currentIndexChanged, this, &TFRepInp::ApplyLayout);
  connect(ui_->dbcRepayFreq, &QComboBox::currentIndexChanged, this, &TFRepInp::ApplyLayout);
}

TFRepInp::~TFRepInp() = default;

void TFRepInp::Transfer(TTransferOp op) {
  for (const TRepayPlanBinding& binding : plan_.Bindings())
    FormFieldTransfer(findChild<QObject*>(QString::fromStdString(binding.Control)), binding.Field, op);
}

void TFRepInp::ApplyLayout() {
  const TRepayPlanLayout layout = TRepayPlan::Layout(static_cast<std::uint8_t>(ui_->dbcStyle->Value()),
                                                     static_cast<std::uint8_t>(ui_->dbcRepayFreq->Value()));
  ui_->nb0->setCurrentIndex(layout.Page);
  if (layout.UnitsVisible) ui_->laUnits->setText(QString::fromStdString(layout.UnitsCaption));
  ui_->laUnits->setVisible(layout.UnitsVisible);
  ui_->edUnits->setVisible(layout.UnitsVisible);
}

void TFRepInp::accept() {
  // A date that cannot be read would be taken as no date: the dialog stays
  // open on it instead.
  for (const TRepayPlanDate& date : TRepayPlan::DateControls()) {
    auto* field = findChild<TDateField*>(QString::fromStdString(date.Control));
    if (field == nullptr || field->HasValidDate()) continue;
    MsgWarning(InvalidDateMessage(date.Caption));
    if (field->isVisibleTo(this)) {
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
    }
    return;
  }
  Transfer(TTransferOp::Get);
  QDialog::accept();
}

ModalResult ShowRepayPlan(TRepayParams& params, QWidget* parent) {
  TFRepInp dialog(params, parent ? parent : QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return mrCancel;
  params = dialog.Params();
  return mrOk;
}

}  // namespace zqt
