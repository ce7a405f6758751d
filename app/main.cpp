#include <QApplication>

#include "app/FZopal.h"
#include "app/ProductTexts.h"
#include "common/ui/Dbc1.h"
#include "common/ui/adapters/LocaleReader.h"
#include "common/ui/adapters/QtCursorHook.h"
#include "common/ui/adapters/QtMessageSink.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const zqt::TProductTexts& product = zqt::ProductTexts();
  QApplication::setApplicationName(QString::fromStdString(product.ShortName));
  QApplication::setApplicationVersion(QString::fromStdString(product.VersionText));

  zqt::InstallQtMessageSink();
  zqt::InstallQtCursorHook();
  zqt::InstallLocaleReader();
  zqt::StartLookupLists();

  zqt::TFZopal window;
  zqt::SetMessageMainWindow(&window);
  window.show();
  return app.exec();
}
