// The desktop side of the report destinations over Qt: the save dialog of the
// spreadsheet and document files, the clipboard, and opening a file, page or
// mail draft with the desktop's handler (common/ui/adapters/Shell.h). The
// opener and the save dialog can be replaced, so tests open nothing and answer
// the dialog themselves.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "calc/destinations/ReportDestinations.h"

class QWidget;

namespace zqt {

// Qt's form of a filter "Name (*.ext)|*.ext": the part before the first '|'.
QString QtFileFilter(const std::string& filter);

class QtDestinationHost : public TDestinationHost {
 public:
  // Opens a target; true when it was opened.
  using Opener = std::function<bool(const std::string& target)>;
  // The save dialog: the chosen file, or empty on Cancel.
  using SaveAsker = std::function<std::string(const std::string& defaultFile, const std::string& filter)>;

  // Empty functions take the desktop's handler and QFileDialog over `parent`.
  explicit QtDestinationHost(QWidget* parent = nullptr, Opener opener = {}, SaveAsker asker = {});

  std::string AskSaveFile(const std::string& defaultFile, const std::string& filter) override;
  bool Open(const std::string& target) override;
  void SetClipboard(const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
  Opener opener_;
  SaveAsker asker_;
};

// The destinations 4-8 for the report engine (TRepInt::SetDestinations).
std::unique_ptr<TReportDestinations> MakeReportDestinations(QWidget* parent = nullptr,
                                                            QtDestinationHost::Opener opener = {},
                                                            QtDestinationHost::SaveAsker asker = {});

}  // namespace zqt
