// The About box: the splash window shown modally in its About layout, with the
// product's pictures, the program's version, the links to the maker's and the
// product's pages and the licence agreement.
#pragma once

class QWidget;

namespace zqt {

// Shows the About box modally; nothing when no splash was made before.
void ShowAboutBox(QWidget* parent);

}  // namespace zqt
