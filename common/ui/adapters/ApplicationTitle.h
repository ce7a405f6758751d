// The application's title: the name and version by which the program calls
// itself where no window caption applies (the job name of a print, a box of
// no particular kind). It is kept apart from Qt's application display name
// because the desktop's window titles carry that name behind every caption
// ("Tip — Zopal - V4.0.0"), while each window shows exactly its own caption.
#pragma once

#include <QString>

namespace zqt {

void SetApplicationTitle(const QString& title);
// The title set, or the application's name before one was set.
QString ApplicationTitle();

}  // namespace zqt
