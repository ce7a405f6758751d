// A stand-in for the desktop in Qt tests: while one lives, the URLs of its
// schemes that the program hands to QDesktopServices are recorded instead of
// opened, so no test starts a browser, a mail program or a file viewer.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <initializer_list>
#include <vector>

namespace zqt::test {

class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  explicit DesktopRecorder(std::initializer_list<const char*> schemes);
  ~DesktopRecorder() override;

  std::vector<QUrl> opened;  // in the order they were handed over

 public slots:
  void open(const QUrl& url);

 private:
  std::vector<QString> schemes_;
};

}  // namespace zqt::test
