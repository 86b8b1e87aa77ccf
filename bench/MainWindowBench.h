#pragma once
// What the benchmarks of the main window share: the window with its timers
// off, and a main() that runs them in a home of their own.
#include "platform/forms/Forms.h"
#include "velistrom/mainwin/Flistimages.h"
#include "velistrom/mainwin/frmMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace benchfix {

// A main window (not loaded) whose timers stay off: nothing ticks into the timings.
inline std::unique_ptr<FrmMain> mainWindowWithoutTimers() {
  auto m = std::make_unique<FrmMain>();
  for (vb::Timer* t : {&m->Timbouton, &m->Timderoul, &m->Timlabdeb, &m->Timerclav, &m->TimCurs, &m->TimPeriod,
                       &m->TimerLngPerio, &m->TimZoom, &m->Timdeja, &m->TimPaint, &m->TimerUnload, &m->Timsplash})
    t->setEnabled(false);
  m->HeureSess = "1030450";
  return m;
}

// main(): a home of its own, so nothing lands in the user's folders; prepare
// before the benchmarks, tidy after them while the application lives.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& prepare,
                         const std::function<void()>& tidy) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  prepare();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  flistimages.destroyNow();
  tidy();
  vb::EndForms();
  return 0;
}

}  // namespace benchfix
