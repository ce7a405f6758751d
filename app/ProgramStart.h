// The program's start and end: the modules' start-up routines, the system
// data store with the application globals, the splash, the data modules and
// the main window, made in that order and destroyed in the reverse one. The
// program entry runs the message loop between Start and the destruction;
// tests run the same sequence without it.
#pragma once

#include <QApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/globals/AppGlobals.h"
#include "app/store/SysEdRun.h"

namespace zqt {

class TFZopal;
class Tdmc;
class Tdmi;
class Tdmk;
class TdmZopalXMySql;
class Tloctrls;

// Exceptions never cross the event loop: a handler that throws has the
// inputs logged and its failure shown, and the program goes on.
class TZopalApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

// The start-up routines of the modules, in the order the program has always
// run them; none of them runs in a static initialiser.
void RunModuleStartups();

class TProgram {
 public:
  TProgram();
  ~TProgram();
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // Makes the store, the globals, the data modules and the main window, shows
  // the window, frees the splash and handles the command line. False, after
  // saying so, when the main window could not be made. The places are the
  // running program's unless given (tests).
  bool Start(const QStringList& arguments, const TSysEdPlaces& storePlaces = {},
             const TAppGlobalsOptions& globals = {});

  TSysEdRun* Store() const { return store_.get(); }
  TFZopal* MainWindow() const { return window_.get(); }

 private:
  std::unique_ptr<TSysEdRun> store_;
  std::unique_ptr<Tdmc> dmc_;
  std::unique_ptr<Tdmk> dmk_;
  std::unique_ptr<Tloctrls> loctrls_;
  std::unique_ptr<TdmZopalXMySql> mysql_;
  std::unique_ptr<Tdmi> dmi_;
  std::unique_ptr<TFZopal> window_;
};

// Writes the crash log of the main window's inputs when there is a window;
// never throws and shows nothing.
void LogCrashInputs() noexcept;

// Runs one delivery of an event as the application does: an exception it
// throws is caught, the inputs are logged and the failure is shown in an
// error box; false then.
bool DeliverGuarded(const std::function<bool()>& deliver);

}  // namespace zqt
