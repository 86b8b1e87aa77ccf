// From the start of a process to its window on the screen (mapped by the
// window manager): Velistrom to its main window beside a bare Qt window
// (bare_qt_window: QApplication and one QWidget), in one run on one display.
// Velistrom runs from an account that chose its language, without a tips
// server; its splash shows for 250 ms by design, which the counter
// beyond_splash_x_bare leaves out: (median start - 250 ms) / median bare start.
// Needs $DISPLAY with a window manager, e.g.
//   Xvfb :45 -screen 0 1920x1080x24 -nolisten tcp & DISPLAY=:45 openbox &
//   DISPLAY=:45 build/bench/startup_bench
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <poll.h>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>

namespace {

constexpr double kSplashMs = 250;  // the banner's own time on the screen

QString binDir() {
  const QString set = qEnvironmentVariable("VELISTROM_BIN_DIR");
  return set.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : set;
}

// True once a managed window of pid whose title starts with `title` is viewable.
bool shown(Display* d, qint64 pid, const QByteArray& title) {
  auto list = [d](Window w, const char* prop, std::vector<unsigned long>& out) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    out.clear();
    if (XGetWindowProperty(d, w, XInternAtom(d, prop, False), 0, 4096, False, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data && format == 32)
      out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + n);
    if (data) XFree(data);
  };
  std::vector<unsigned long> clients, p;
  list(DefaultRootWindow(d), "_NET_CLIENT_LIST", clients);
  for (unsigned long w : clients) {
    list(w, "_NET_WM_PID", p);
    if (p.empty() || qint64(p[0]) != pid) continue;
    char* name = nullptr;
    const bool titled = XFetchName(d, w, &name) && name && QByteArray(name).startsWith(title);
    if (name) XFree(name);
    XWindowAttributes wa{};
    if (titled && XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable) return true;
  }
  return false;
}

// Seconds from the start of `program` to its window, then the program ended
// (SIGTERM, waited for: a second Velistrom would give way to a first).
double timeToWindow(Display* d, const QString& program, const QProcessEnvironment& env, const QByteArray& title) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | PropertyChangeMask);
  XSync(d, True);
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  if (!p.waitForStarted(10000)) return -1;
  double s = -1;
  while (t.elapsed() < 30000) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    if (shown(d, p.processId(), title)) {
      s = double(t.nsecsElapsed()) / 1e9;
      break;
    }
    pollfd f{ConnectionNumber(d), POLLIN, 0};
    poll(&f, 1, 20);
  }
  p.terminate();
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(5000);
  }
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration starts the bare window, then Velistrom, so that both see the
// same load; the time reported is Velistrom's, the counters the medians.
void BM_StartToWindow(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return state.SkipWithError("no X display ($DISPLAY)");
  const QString bare = QCoreApplication::applicationDirPath() + "/bare_qt_window";
  const QString velistrom = binDir() + "/Velistrom";
  for (const QString& program : {bare, velistrom})
    if (!QFile::exists(program)) {
      XCloseDisplay(d);
      return state.SkipWithError("Velistrom or bare_qt_window not built");
    }
  QTemporaryDir account;
  const QString data = account.filePath("data");
  QDir().mkpath(data + "/Velistrom");
  QFile spoken(data + "/Velistrom/spoken.txt");
  if (spoken.open(QIODevice::WriteOnly)) spoken.write("ConstPRJA\r\n");
  spoken.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", account.filePath("home"));
  env.insert("XDG_DATA_HOME", data);
  env.insert("XDG_CONFIG_HOME", account.filePath("config"));
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("VELISTROM_TIPS_FTP");

  std::vector<double> bareTimes, ourTimes;
  for (auto _ : state) {
    const double b = timeToWindow(d, bare, QProcessEnvironment::systemEnvironment(), "bare Qt window");
    const double v = timeToWindow(d, velistrom, env, "Velistrom - ");
    if (b < 0 || v < 0) {
      state.SkipWithError(b < 0 ? "no bare window within 30 s" : "no Velistrom main window within 30 s");
      break;
    }
    bareTimes.push_back(b);
    ourTimes.push_back(v);
    state.SetIterationTime(v);
  }
  XCloseDisplay(d);
  const double bareMs = median(bareTimes) * 1000, ourMs = median(ourTimes) * 1000;
  state.counters["bare_ms"] = bareMs;
  state.counters["velistrom_ms"] = ourMs;
  state.counters["beyond_splash_x_bare"] = bareMs > 0 ? (ourMs - kSplashMs) / bareMs : 0;
}

}  // namespace

// Seven starts of each; the counters give the medians.
BENCHMARK(BM_StartToWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // for the program's own folder
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows of ended programs
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
