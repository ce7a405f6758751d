#include "common/ui/adapters/ApplicationTitle.h"

#include <QCoreApplication>

namespace zqt {
namespace {

QString& Title() {
  static QString title;
  return title;
}

}  // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }

QString ApplicationTitle() { return Title().isEmpty() ? QCoreApplication::applicationName() : Title(); }

}  // namespace zqt
