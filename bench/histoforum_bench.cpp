// Postelle's start with a long upload history, with an empty history and with
// 20,000 entries (the menu shows each one): the program run as the main program
// runs it, from its start to its window on the screen (the goal: 20,000 within
// twice the empty start), and in process the load of the window to its first
// paint. The history is written afresh before each run; the end (which trims
// it) is left out of the time.
//
//   Xvfb :59 -screen 0 1920x1080x24 -nolisten tcp & DISPLAY=:59 openbox &
//   DISPLAY=:59 build/bench/histoforum_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "common/LigneCommande.h"
#include "platform/forms/Forms.h"
#include "postelle/ConstAppli.h"
#include "postelle/FrmForum.h"
#include "postelle/HistoForum.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

namespace {

QString dossier() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Velistrom"; }

void ecrireHisto(int entrees) {
  QFile f(histo::cheminHisto(dossier()));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  const QDateTime quand(QDate(2026, 3, 7), QTime(9, 5));
  for (int i = 0; i < entrees; ++i)
    f.write(histo::ligneFichier(histo::texteEntree(quand, "http://h.test/zimage/id" + QString::number(i) + ".php")));
}

QString imageDepart() {
  QDir().mkpath(dossier() + "/tempocapt");
  const QString image = dossier() + "/tempocapt/Capt07032026-090504.jpg";
  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  img.save(image, "JPG");
  return image;
}

// A viewable window of class "Postelle" anywhere below w (the window manager
// puts a frame around it).
bool fenetrePostelle(Display* d, Window w) {
  XClassHint classe{};
  if (XGetClassHint(d, w, &classe)) {
    const bool postelle = classe.res_class && std::strcmp(classe.res_class, "Postelle") == 0;
    XFree(classe.res_name);
    XFree(classe.res_class);
    XWindowAttributes a{};
    if (postelle && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return true;
  }
  Window racine = 0, parent = 0, *enfants = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &racine, &parent, &enfants, &n)) return false;
  bool trouve = false;
  for (unsigned i = 0; i < n && !trouve; ++i) trouve = fenetrePostelle(d, enfants[i]);
  if (enfants) XFree(enfants);
  return trouve;
}

void BM_ProcessToWindow(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d || QGuiApplication::platformName() != u"xcb") {
    state.SkipWithError("needs an X display");
    if (d) XCloseDisplay(d);
    return;
  }
  // The shipped language files lie beside the program.
  const QString programme = QCoreApplication::applicationDirPath() + "/../bin/Postelle";
  const QString image = imageDepart();
  QFile spoken(dossier() + "/spoken.txt");
  if (!spoken.open(QIODevice::WriteOnly)) std::abort();
  spoken.write("ConstPRJA\r\n");
  spoken.close();
  const int entrees = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ecrireHisto(entrees);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    state.ResumeTiming();
    p.start(programme, {image});
    bool vue = false;
    while (!(vue = fenetrePostelle(d, DefaultRootWindow(d))) && p.state() != QProcess::NotRunning)
      QThread::usleep(500);
    state.PauseTiming();
    if (!vue) state.SkipWithError("Postelle showed no window");
    p.terminate();
    p.waitForFinished(30000);
    state.ResumeTiming();
    if (!vue) break;
  }
  XCloseDisplay(d);
}
BENCHMARK(BM_ProcessToWindow)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToWindow(benchmark::State& state) {
  const int entrees = int(state.range(0));
  ConstAppli::gCheminsDepart = lireLigneCommande({imageDepart()});
  for (auto _ : state) {
    state.PauseTiming();
    ecrireHisto(entrees);
    state.ResumeTiming();
    FrmForum& f = frmForum();
    f.Show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(f.NbHisto);
    state.PauseTiming();
    if (f.NbHisto != std::max(entrees - 1, 0)) state.SkipWithError("the menu does not show every entry");
    vb::Unload(f);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToWindow)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qgetenv("DISPLAY").isEmpty() && qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never the user's own history.
  QTemporaryDir donnees;
  qputenv("XDG_DATA_HOME", donnees.path().toLocal8Bit());
  QApplication app(argc, argv);
  vb::useDefaultFont();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vb::EndForms();
  return 0;
}
