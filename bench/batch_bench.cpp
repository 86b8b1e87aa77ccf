// Long work on every core with the windows alive.
//
// - BM_SaveAll/one_core and BM_SaveAll/all_cores: save all (FrmMain::EnregistrerTout)
//   of a list of 1920 x 1080 captures as JPEG (quality 70), the same code held to
//   one CPU (sched_setaffinity: the batch then uses one thread) and on all of
//   them; all_cores reports its time over one_core's (goal: at most 0.3).
// - BM_Alive/save_all: while the same save runs, a window manager of its own
//   (tests/support/WmProbe, another X connection on another thread) pings the
//   main window (_NET_WM_PING) and uncovers part of it, again and again; the
//   slowest answers (goal: at most 250 ms each).
// - BM_Alive/gif_maker: the same while the GIF maker loads in capture mode,
//   converting 3840 x 2160 captures to single-frame GIFs.
// - BM_Alive/gif_creation: the same from the GIF maker's load to its preview:
//   the conversion, "Create the GIF" and the first GIF_PREVIEW_S seconds
//   (default 10) of the animated preview; with the resident memory before the
//   load, before the click on "Create the GIF", after the creation and after
//   the preview, and the UI thread's longest stall while the preview plays.
//
// Runs on $DISPLAY (Xvfb with openbox). The list sizes come from the
// environment: BATCH_CAPTURES (default 200), GIF_CAPTURES (default 50).
// Every capture of a list is a hard link to one bitmap written once.
#include "bench/Fixtures.h"
#include "bench/MainWindowBench.h"
#include "platform/X11Display.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "tests/support/OneCore.h"
#include "tests/support/WmProbe.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/gifmaker/FrmGifAnim.h"
#include "velistrom/mainwin/Flistimages.h"
#include "velistrom/mainwin/frmMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<FrmMain> gMain;
std::unique_ptr<QTemporaryDir> gDossier;
double gUnCoeurMs = 0;  // the last one-core save, for the ratio

int depuisEnv(const char* nom, int defaut) {
  const int n = qEnvironmentVariableIntValue(nom);
  return n > 0 ? n : defaut;
}

// A list of n captures of the picture, each a hard link to one bitmap.
bool liste(const QImage& image, int n) {
  QDir(gRepCapt).removeRecursively();
  QDir().mkpath(gRepCapt);
  capt::resetList();
  const QString modele = gRepCapt + "/modele.bmp";
  if (!image.save(modele, "BMP")) return false;
  for (int i = 1; i <= n; ++i) {
    gTabNomCapt[i] = QString("Captprov_1030450%1.bmp").arg(i, 2, 10, QChar('0'));
    if (::link(QFile::encodeName(modele).constData(), QFile::encodeName(gRepCapt + "/" + gTabNomCapt[i]).constData()))
      return false;
    gTabHorod[i] = "260304_103050";
    gTabLargCapt[i] = image.width() * 15;
    gTabHautCapt[i] = image.height() * 15;
    gTabMode[i] = "e";
    gTabSauv[i].clear();
  }
  gNbCapt = gNumCapt = n;
  return true;
}

// Everything unsaved again, the save folder empty.
void oublierSauvegardes() {
  QDir(gRepSauve).removeRecursively();
  QDir().mkpath(gRepSauve);
  for (int i = 1; i <= gNbCapt; ++i) gTabSauv[i].clear();
  gNumSauv = 0;
}

void BM_SaveAll(benchmark::State& state) {
  const bool unCoeur = state.range(0) == 1;
  if (!liste(benchfix::desktopFixture(), depuisEnv("BATCH_CAPTURES", 200))) return state.SkipWithError("no list");
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    oublierSauvegardes();
    state.ResumeTiming();
    testsupport::OneCore coeur(unCoeur);
    const auto t0 = std::chrono::steady_clock::now();
    int savOk = -1;
    gMain->EnregistrerTout(savOk, 1, "jpg");
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (gMain->NbSauves != gNbCapt) state.SkipWithError("not every capture was saved");
  }
  const double ms = total / double(state.iterations());
  state.counters["captures"] = gNbCapt;
  if (unCoeur) gUnCoeurMs = ms;
  else if (gUnCoeurMs > 0) state.counters["over_one_core"] = ms / gUnCoeurMs;
  oublierSauvegardes();
}

using Horloge = std::chrono::steady_clock;

struct Latences {
  std::vector<double> ping, expose;
  int sansReponse = 0;
  std::vector<Horloge::time_point> tPing, tExpose;  // when each answer came
  std::atomic<unsigned long> enCours{0};             // the window being asked, 0 between questions
};

// The window manager's questions, one after the other, until fin; to the
// window fenetre names at the time, none while it is 0.
void sonder(const std::atomic<unsigned long>& fenetre, const std::atomic<bool>& fin, std::atomic<bool>& fini,
            Latences& l) {
  testsupport::WmProbe wm;
  while (wm.ok() && !fin) {
    l.enCours = 0;
    const unsigned long w = fenetre;
    if (w == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    l.enCours = w;
    if (auto p = wm.ping(w, 5000)) {
      l.ping.push_back(*p);
      l.tPing.push_back(Horloge::now());
    } else {
      ++l.sansReponse;
    }
    if (auto e = wm.expose(w, 40, 40, 64, 64, 5000)) {
      l.expose.push_back(*e);
      l.tExpose.push_back(Horloge::now());
    } else {
      ++l.sansReponse;
    }
  }
  l.enCours = 0;
  fini = true;
}

// Stops asking (the program's own loop answers the question under way) and
// returns once the probe waits.
void pause(std::atomic<unsigned long>& fenetre, const Latences& l) {
  fenetre = 0;
  while (l.enCours != 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void rapporter(benchmark::State& state, Latences& l) {
  auto max = [](std::vector<double>& v) { return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()); };
  auto mediane = [](std::vector<double>& v) {
    if (v.empty()) return -1.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["ping_max_ms"] = max(l.ping);
  state.counters["ping_median_ms"] = mediane(l.ping);
  state.counters["expose_max_ms"] = max(l.expose);
  state.counters["expose_median_ms"] = mediane(l.expose);
  state.counters["answers"] = double(l.ping.size() + l.expose.size());
  state.counters["unanswered"] = l.sansReponse;
}

// Runs travail on the UI thread while the probe asks the main window, or the
// window *fenetre names when given (travail may change it).
void vivant(benchmark::State& state, const std::function<void()>& travail, Latences* latences = nullptr,
            std::atomic<unsigned long>* fenetre = nullptr) {
  if (!platform::x11Display()) return state.SkipWithError("no X display ($DISPLAY)");
  Latences propres;
  Latences& l = latences ? *latences : propres;
  std::atomic<unsigned long> principale{gMain->widget()->winId()};
  for (auto _ : state) {
    std::atomic<bool> fin{false}, fini{false};
    std::thread sonde(sonder, std::cref(fenetre ? *fenetre : principale), std::cref(fin), std::ref(fini),
                      std::ref(l));
    travail();
    fin = true;
    // The question under way is answered by the program's own loop.
    while (!fini) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sonde.join();
  }
  rapporter(state, l);
}

void BM_Alive_SaveAll(benchmark::State& state) {
  if (!liste(benchfix::desktopFixture(), depuisEnv("BATCH_CAPTURES", 200))) return state.SkipWithError("no list");
  oublierSauvegardes();
  vivant(state, [] {
    int savOk = -1;
    gMain->EnregistrerTout(savOk, 1, "jpg");
  });
  oublierSauvegardes();
}

void BM_Alive_GifMaker(benchmark::State& state) {
  const QImage quatreK = benchfix::desktopFixture().scaled(3840, 2160);
  if (!liste(quatreK, depuisEnv("GIF_CAPTURES", 50))) return state.SkipWithError("no list");
  gGifDepuisCapt = true;
  vivant(state, [] {
    gifmaker::frmGifAnim();  // loading converts the captures
    vb::Unload(gifmaker::frmGifAnim());
  });
}

// Resident memory of the process, MB.
double residentMo() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> champs = statm.readAll().split(' ');
  return champs.size() > 1 ? champs[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

// Every box answered at once with its first button, as a user who reads nothing.
class SansBoites : public vb::DialogService {
 public:
  int msgBox(const QString&, int, const QString&) override { return vb::vbOK; }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> fileDialog(int, const vb::CommonDialog&) override { return {}; }
  bool printerDialog(vb::CommonDialog&) override { return false; }
};

// From the GIF maker's load to its preview. The probe asks the main window
// until the GIF maker shows, then the GIF maker, which covers it (a covered
// window gets no expose); it waits while the GIF maker maps and unmaps.
void BM_Alive_GifCreation(benchmark::State& state) {
  const QImage quatreK = benchfix::desktopFixture().scaled(3840, 2160);
  if (!liste(quatreK, depuisEnv("GIF_CAPTURES", 50))) return state.SkipWithError("no list");
  gGifDepuisCapt = true;
  SansBoites sansBoites;
  vb::setDialogService(&sansBoites);
  double charge = 0, avant = 0, apres = 0, fin = 0, arretMax = 0, gifMo = 0;
  bool cree = false;
  Latences l;
  std::atomic<unsigned long> fenetre{gMain->widget()->winId()};
  Horloge::time_point apercu;
  vivant(
      state,
      [&] {
        oublierSauvegardes();
        charge = residentMo();
        gifmaker::FrmGifAnim& f = gifmaker::frmGifAnim();  // loading converts the captures
        pause(fenetre, l);
        f.Show();
        (void)QTest::qWaitForWindowExposed(f.widget(), 5000);
        fenetre = f.widget()->winId();
        avant = residentMo();
        f.CdeCreGif_Click();
        apres = residentMo();
        cree = f.CdeUplGif.Enabled() && f.WebBrowsgif.playing();
        gifMo = double(QFileInfo(f.CheminGif).size()) / (1024.0 * 1024.0);
        // The UI thread's longest stall while the preview plays: the gap
        // between ticks of a 5 ms timer.
        apercu = Horloge::now();
        Horloge::time_point dernier = apercu;
        QTimer montre;
        QObject::connect(&montre, &QTimer::timeout, [&] {
          const Horloge::time_point t = Horloge::now();
          arretMax = std::max(arretMax, std::chrono::duration<double, std::milli>(t - dernier).count());
          dernier = t;
        });
        montre.start(5);
        vb::Wait(depuisEnv("GIF_PREVIEW_S", 10));
        montre.stop();
        fin = residentMo();
        pause(fenetre, l);
        vb::Unload(f);
        QTest::qWait(200);  // the main window uncovered before it is asked again
        fenetre = gMain->widget()->winId();
      },
      &l, &fenetre);
  vb::setDialogService(nullptr);
  if (!cree) state.SkipWithError("no GIF created and playing");
  auto maxDepuis = [&](const std::vector<double>& v, const std::vector<Horloge::time_point>& t) {
    double m = -1;
    for (size_t i = 0; i < v.size() && i < t.size(); ++i)
      if (t[i] >= apercu) m = std::max(m, v[i]);
    return m;
  };
  state.counters["preview_ping_max_ms"] = maxDepuis(l.ping, l.tPing);
  state.counters["preview_expose_max_ms"] = maxDepuis(l.expose, l.tExpose);
  state.counters["preview_ui_stall_max_ms"] = arretMax;
  state.counters["gif_mb"] = gifMo;
  state.counters["rss_before_load_mb"] = charge;
  state.counters["rss_before_create_mb"] = avant;
  state.counters["rss_after_create_mb"] = apres;
  state.counters["rss_after_preview_mb"] = fin;
  state.counters["rss_after_create_over_before_create"] = avant > 0 ? apres / avant : -1;
  state.counters["rss_after_create_over_before_load"] = charge > 0 ? apres / charge : -1;
  oublierSauvegardes();
}

void preparer() {
  gDossier = std::make_unique<QTemporaryDir>();
  gRepCapt = gDossier->path() + "/tempocapt";
  gRepSauve = gDossier->path() + "/Captures";
  gPrefixe = "Capt";
  gQualJpg = 70;
  gMain = benchfix::mainWindowWithoutTimers();
  gMain->DateSess = "20260304";
  // The main window as a capture leaves it: the picture in view.
  gMain->Move(0, 0, 14000, 10000);
  gMain->Picture1.Move(0, 0, 12000, 8000);
  gMain->Picture1.setPicture(benchfix::desktopFixture());
  gMain->widget()->show();
  (void)QTest::qWaitForWindowExposed(gMain->widget(), 5000);
}

}  // namespace

BENCHMARK(BM_SaveAll)->ArgName("one_core")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Alive_SaveAll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Alive_GifMaker)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Alive_GifCreation)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return benchfix::runBenchmarks(argc, argv, preparer, [] {
    gMain.reset();
    gDossier.reset();
  });
}
