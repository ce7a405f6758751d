#include "calc/ui/ReportDestinationsQt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "common/ui/Clipboard.h"
#include "common/ui/adapters/Shell.h"

namespace zqt {

QString QtFileFilter(const std::string& filter) {
  const std::size_t bar = filter.find('|');
  return QString::fromStdString(filter.substr(0, bar));
}

QtDestinationHost::QtDestinationHost(QWidget* parent, Opener opener, SaveAsker asker)
    : parent_(parent), opener_(std::move(opener)), asker_(std::move(asker)) {}

std::string QtDestinationHost::AskSaveFile(const std::string& defaultFile, const std::string& filter) {
  if (asker_) return asker_(defaultFile, filter);
  const QString suffix = QFileInfo(QString::fromStdString(defaultFile)).suffix();
  QFileDialog dialog(parent_.data());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QtFileFilter(filter));
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(QString::fromStdString(defaultFile));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

bool QtDestinationHost::Open(const std::string& target) {
  if (opener_) return opener_(target);
  return ShellOpen(target);
}

void QtDestinationHost::SetClipboard(const std::string& text) { TextToClipboard(text); }

std::unique_ptr<TReportDestinations> MakeReportDestinations(QWidget* parent, QtDestinationHost::Opener opener,
                                                            QtDestinationHost::SaveAsker asker) {
  return std::make_unique<TReportFileDestinations>(
      std::make_unique<QtDestinationHost>(parent, std::move(opener), std::move(asker)));
}

}  // namespace zqt
