// The options dialog: the Internet proxy settings of options.ini.
#pragma once

class QWidget;

namespace zqt {

// True when the dialog ended with Accept and the settings were saved.
bool ShowOptionsDialog(QWidget* parent);

}  // namespace zqt
