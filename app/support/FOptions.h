// The options dialog: the Internet proxy settings of options.ini (use a proxy,
// authenticate, the proxy's name, user name, password and port). The values
// are read when the dialog opens and written back when it is accepted, the
// password only in its protected form; a save that fails is reported.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/rates/ProxySettings.h"

namespace Ui {
class FOpt;
}

namespace zqt {

class TFOpt : public QDialog {
  Q_OBJECT

 public:
  explicit TFOpt(QWidget* parent = nullptr);
  ~TFOpt() override;

  Ui::FOpt& Form() { return *ui_; }

  // The controls from the record, and the record from the controls.
  void ShowSettings(const ProxySettings& settings);
  ProxySettings Settings() const;

 private:
  std::unique_ptr<Ui::FOpt> ui_;
};

// Shows the dialog over `parent` for the settings of `iniFile` (empty: the
// user's options.ini). True when it was accepted and the settings were
// saved; a failed save is reported in an error box and gives false.
bool ShowOptionsDialog(QWidget* parent, const std::string& iniFile = {});

}  // namespace zqt
