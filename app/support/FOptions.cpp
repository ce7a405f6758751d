/*
 * Shows the stored proxy settings in a modal dialog and saves them when the user accepts.
 * ShowOptionsDialog loads the settings from the ini file and fills the form through ShowSettings.
 * On acceptance it reads the form back through Settings and saves the result. After a successful
 * save it loads the settings again, so the program's record matches the file.
 */
#include "app/support/FOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "common/text/Messages.h"
#include "ui_FOptions.h"

namespace zqt {

TFOpt::TFOpt(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FOpt>()) {
  ui_->setupUi(this);
  // The password note stays hidden until ShowSettings has an error to show.
  ui_->laPasswordNote->hide();
  connect(ui_->sbAccept, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->sbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFOpt::~TFOpt() = default;

void TFOpt::ShowSettings(const ProxySettings& settings) {
  ui_->cbUseProxy->setChecked(settings.UseProxy);
  ui_->cbUseProxyAuth->setChecked(settings.UseProxyAuth);
  ui_->edProxyName->setText(QString::fromStdString(settings.ProxyName));
  ui_->edProxyUserName->setText(QString::fromStdString(settings.ProxyUserName));
  ui_->edProxyPassword->setText(QString::fromStdString(settings.ProxyPassword));
  ui_->edProxyPort->setValue(settings.ProxyPort);
  // A stored password this user's key cannot open has to be typed again.
  ui_->laPasswordNote->setText(QString::fromStdString(settings.passwordError));
  ui_->laPasswordNote->setVisible(!settings.passwordError.empty());
}

ProxySettings TFOpt::Settings() const {
  // Only the form's six fields and the loaded flag are filled; passwordError is not carried back.
  ProxySettings settings;
  settings.loaded = true;
  settings.UseProxy = ui_->cbUseProxy->isChecked();
  settings.UseProxyAuth = ui_->cbUseProxyAuth->isChecked();
  settings.ProxyName = ui_->edProxyName->text().toStdString();
  settings.ProxyUserName = ui_->edProxyUserName->text().toStdString();
  settings.ProxyPassword = ui_->edProxyPassword->text().toStdString();
  settings.ProxyPort = ui_->edProxyPort->value();
  return settings;
}

bool ShowOptionsDialog(QWidget* parent, const std::string& iniFile) {
  ProxySettings stored;
  // The load's result is not checked, so the form shows whatever the record holds after the call.
  LoadProxySettings(0, iniFile, {}, &stored);
  TFOpt dialog(parent);
  dialog.ShowSettings(stored);
  // Cancelling or closing the window saves nothing and returns false.
  if (dialog.exec() != QDialog::Accepted) return false;
  std::string error;
  // A failed save is reported and returns false, and in that case the program's record is not
  // reloaded.
  if (!SaveProxySettings(dialog.Settings(), &error, iniFile)) {
    MsgError("The options could not be saved: " + error);
    return false;
  }
  // The program's record follows what was saved.
  LoadProxySettings(0, iniFile);
  return true;
}

}  // namespace zqt
