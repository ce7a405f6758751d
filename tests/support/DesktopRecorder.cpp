#include "support/DesktopRecorder.h"

#include <QDesktopServices>

namespace zqt::test {

DesktopRecorder::DesktopRecorder(std::initializer_list<const char*> schemes) {
  for (const char* scheme : schemes) {
    schemes_.push_back(QString::fromLatin1(scheme));
    QDesktopServices::setUrlHandler(schemes_.back(), this, "open");
  }
}

DesktopRecorder::~DesktopRecorder() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopRecorder::open(const QUrl& url) { opened.push_back(url); }

}  // namespace zqt::test
