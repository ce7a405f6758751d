#include <QApplication>
#include <QMainWindow>

#include "platform/Version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Zopal Interest - " ZQT_VERSION_TEXT));
  w.resize(800, 600);
  w.show();
  return app.exec();
}
