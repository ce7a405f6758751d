// The program's message boxes on screen: a MessageSink that shows each request
// as a modal QMessageBox with the icon, caption and buttons of its type, at the
// position the request gives (over the main window) or where Qt places it. The
// box's answer comes back as the platform's modal result; closing the box
// answers Cancel, or No when there is no Cancel button.
#pragma once

#include "common/text/Messages.h"

class QWidget;

namespace zqt {

class QtMessageSink : public MessageSink {
 public:
  ModalResult ShowMessage(const MessageBoxRequest& request) override;
};

// Installs a QtMessageSink as the program's message sink.
void InstallQtMessageSink();

// Boxes are centred over this window from now on (null: placed by Qt). The
// window is watched: once it is destroyed, boxes are placed by Qt again.
void SetMessageMainWindow(QWidget* window);

}  // namespace zqt
