// The program's entry: the modules' start-up routines, then the program's
// start in its order, the message loop until the main window closes, and the
// modules destroyed in the reverse order of their making.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/ProgramStart.h"

namespace {

void OnTerminate() {
  zqt::LogCrashInputs();
  std::fputs("zqt4: stopped by an unhandled error\n", stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  zqt::TZopalApplication app(argc, argv);
  std::set_terminate(OnTerminate);
  zqt::RunModuleStartups();
  zqt::TProgram program;
  if (!program.Start(QApplication::arguments())) return 1;
  return QApplication::exec();
}
