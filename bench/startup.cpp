// Start-up speed: the time from starting the program to its main window being
// mapped on the screen, against the same time for an empty Qt main window (the
// floor: starting Qt and mapping one window). Each sample starts this program
// again as a child that does one or the other and says "mapped" on its output
// as soon as the window is exposed; the parent times start to that word.
//
// It runs under an X virtual display: when DISPLAY is not set, the program
// starts its own Xvfb (Debian's xvfb package) and stops it at the end. Run it
// by hand from the build folder: `bench/bench_startup`. The ratio of the two
// is printed after the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QString>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramStart.h"

extern char** environ;

namespace {

constexpr const char* kEmptyChild = "--child-empty-window";
constexpr const char* kMainChild = "--child-main-window";

// ---- The child: start, map one window, say so, stop ----

// Says "mapped" once the window is exposed and ends the process at once: what
// follows (the event loop, tearing down) is no part of starting up.
class ExposeWatcher : public QObject {
 public:
  explicit ExposeWatcher(QString expected) : expected_(std::move(expected)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      // The splash is shown first while the program starts; only the window
      // the user works in counts.
      if (window != nullptr && window->isExposed() && window->objectName() == expected_) {
        static const char kMapped[] = "mapped\n";
        ssize_t written = write(STDOUT_FILENO, kMapped, sizeof kMapped - 1);
        (void)written;
        _exit(0);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QString expected_;
};

int RunChild(int argc, char** argv, bool mainWindow) {
  if (mainWindow) {
    // The program's own start (app/main.cpp) up to its main window.
    zqt::TZopalApplication app(argc, argv);
    ExposeWatcher watcher(QStringLiteral("FZopalWindow"));
    app.installEventFilter(&watcher);
    zqt::RunModuleStartups();
    zqt::TProgram program;
    if (!program.Start(QApplication::arguments())) return 1;
    return QApplication::exec();
  }
  QApplication app(argc, argv);
  ExposeWatcher watcher(QStringLiteral("EmptyWindowWindow"));
  app.installEventFilter(&watcher);
  QMainWindow window;
  window.setObjectName(QStringLiteral("EmptyWindow"));
  window.show();
  return app.exec();
}

// ---- The parent: the X display and the timing ----

std::string g_self;
std::string g_display;
std::string g_home;  // a private home for the children, so no user setting is read or written
pid_t g_xvfb = 0;

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Starts Xvfb on a free display; it writes the display's number on a pipe once it accepts clients.
bool StartXvfb() {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    std::fprintf(stderr, "Xvfb was not found: install the xvfb package, or run with DISPLAY set.\n");
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {xvfb, "-displayfd",   fd,          "-screen",
                                   "0",  "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawn(&g_xvfb, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  std::string number;
  char c = 0;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  g_display = ":" + number;
  return true;
}

void StopXvfb() {
  if (g_xvfb <= 0) return;
  kill(g_xvfb, SIGTERM);
  waitpid(g_xvfb, nullptr, 0);
  g_xvfb = 0;
}

// The children's environment: this one with the display, the X platform and the private home.
std::vector<std::string> ChildEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["DISPLAY"] = g_display;
  env["QT_QPA_PLATFORM"] = "xcb";
  env["HOME"] = g_home;
  env["XDG_CONFIG_HOME"] = g_home + "/.config";
  env["XDG_DATA_HOME"] = g_home + "/.local/share";
  env["XDG_STATE_HOME"] = g_home + "/.local/state";
  env["XDG_CACHE_HOME"] = g_home + "/.cache";
  env["XDG_RUNTIME_DIR"] = g_home + "/run";
  // The virtual display has no desktop session bus. Without an address the
  // accessibility bridge would have libdbus fork a launcher for one in the
  // middle of the start; an address where nothing listens fails at once, as a
  // desktop's bus answers at once.
  env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + g_home + "/run/no-bus";
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

// One start: seconds from starting the child to its "mapped", and the processor
// seconds the child used (it ends as soon as it has said so).
struct StartTime {
  double wall = -1;
  double cpu = 0;
};

// Starts the child and times it; a negative wall time on failure.
StartTime TimeToMapped(const char* mode) {
  static std::vector<std::string> envText = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = g_self;
  std::string modeText = mode;
  char* argv[] = {self.data(), modeText.data(), nullptr};

  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&child, g_self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  std::string said;
  char buffer[64];
  pollfd p{fds[0], POLLIN, 0};
  while (said.find("mapped") == std::string::npos && poll(&p, 1, 20000) > 0) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  const auto end = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  if (said.find("mapped") == std::string::npos) kill(child, SIGKILL);
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (said.find("mapped") == std::string::npos) return {};
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void RunStarts(benchmark::State& state, const char* mode) {
  std::vector<double> cpu;
  for (auto _ : state) {
    const StartTime t = TimeToMapped(mode);
    if (t.wall < 0) {
      state.SkipWithError("the window was not mapped");
      return;
    }
    state.SetIterationTime(t.wall);
    cpu.push_back(t.cpu);
  }
  state.counters["child_cpu_ms"] = Median(cpu) * 1e3;
}

void BM_EmptyMainWindow(benchmark::State& state) { RunStarts(state, kEmptyChild); }
BENCHMARK(BM_EmptyMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProgramMainWindow(benchmark::State& state) { RunStarts(state, kMainChild); }
BENCHMARK(BM_ProgramMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Medians of starts made in turn, so that a busy machine weighs on both alike.
StartTime g_empty;
StartTime g_program;

void BM_ProgramOverEmptyInTurn(benchmark::State& state) {
  std::vector<double> emptyWall, emptyCpu, programWall, programCpu;
  for (auto _ : state) {
    const StartTime e = TimeToMapped(kEmptyChild);
    const StartTime p = TimeToMapped(kMainChild);
    if (e.wall < 0 || p.wall < 0) {
      state.SkipWithError("a window was not mapped");
      return;
    }
    state.SetIterationTime(e.wall + p.wall);
    emptyWall.push_back(e.wall);
    emptyCpu.push_back(e.cpu);
    programWall.push_back(p.wall);
    programCpu.push_back(p.cpu);
  }
  g_empty = {Median(emptyWall), Median(emptyCpu)};
  g_program = {Median(programWall), Median(programCpu)};
  if (g_empty.wall > 0) state.counters["ratio"] = g_program.wall / g_empty.wall;
}
BENCHMARK(BM_ProgramOverEmptyInTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], kEmptyChild) == 0) return RunChild(argc, argv, false);
  if (argc >= 2 && std::strcmp(argv[1], kMainChild) == 0) return RunChild(argc, argv, true);

  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  g_self.assign(self, static_cast<std::size_t>(n));

  char home[] = "/tmp/zqt-bench-startup-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  g_home = home;
  mkdir((g_home + "/run").c_str(), 0700);

  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    g_display = display;
  } else if (!StartXvfb()) {
    std::fprintf(stderr, "No X display for the start-up benchmark.\n");
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopXvfb();
  std::error_code ec;
  std::filesystem::remove_all(g_home, ec);

  if (g_empty.wall > 0 && g_program.wall > 0) {
    std::printf(
        "start to mapped (medians, in turn): program %.1f ms, empty window %.1f ms, ratio %.2f (target <= "
        "1.5)\n",
        g_program.wall * 1e3, g_empty.wall * 1e3, g_program.wall / g_empty.wall);
  }
  // On a busy machine the waiting for the processor blurs the wall times; the
  // processor time the children used up to the mapped window does not.
  if (g_empty.cpu > 0 && g_program.cpu > 0) {
    std::printf("processor time to mapped: program %.1f ms, empty window %.1f ms, ratio %.2f\n",
                g_program.cpu * 1e3, g_empty.cpu * 1e3, g_program.cpu / g_empty.cpu);
  }
  return 0;
}
