#include <QApplication>

#include "app/FZopal.h"
#include "app/ProductTexts.h"
#include "calc/Repay.h"
#include "common/ui/Dbc1.h"
#include "platform/ui/LocaleReader.h"
#include "platform/ui/QtCursorHook.h"
#include "platform/ui/QtMessageSink.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const zqt::TProductTexts& product = zqt::ProductTexts();
  QApplication::setApplicationName(QString::fromStdString(product.ShortName));
  QApplication::setApplicationVersion(QString::fromStdString(product.VersionText));

  zqt::InstallQtMessageSink();
  zqt::InstallQtCursorHook();
  zqt::InstallLocaleReader();
  zqt::StartLookupLists();
  zqt::RegisterRepaySolvers();

  zqt::TFZopal window;
  zqt::SetMessageMainWindow(&window);
  window.show();
  return app.exec();
}
