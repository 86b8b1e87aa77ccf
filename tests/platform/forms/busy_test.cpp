// A batch the program holds still for (vb::RunHeld): the UI thread's loop goes
// on meanwhile, but no timer ticks and no session end comes until the batch is
// over (work that looks for it stops early); plain RunBusy lets the timers run.
#include "TestForms.h"
#include "platform/Hold.h"
#include "platform/Parallel.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Runtime.h"
#include "tests/support/ThreadRefusal.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace testforms;

namespace {

using testsupport::waitFor;

// Work that lasts until the UI thread's loop has run a timer of its own, ms
// after the work began (so the forms' timers came due meanwhile).
std::function<void()> JusquAuTour(int ms, std::atomic<bool>& tour) {
  QTimer::singleShot(ms, [&tour] { tour = true; });
  return [&tour] {
    const QDeadlineTimer limite(10000);
    while (!tour && !limite.hasExpired()) std::this_thread::yield();
  };
}

class Busy : public ::testing::Test {
 protected:
  void SetUp() override { log().clear(); }
  void TearDown() override {
    if (frmC.isLoaded()) vb::Unload(frmC());
  }
};

TEST_F(Busy, TimersWaitForAHeldBatchAndTickOnceItIsOver) {
  struct Case {
    const char* nom;
    void (*run)(const std::function<void()>&);
    bool ticksDuring;
  } cases[] = {{"RunBusy", vb::RunBusy, true}, {"RunHeld", vb::RunHeld, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    FormC& f = frmC();
    int pendant = 0, apres = 0;
    f.tim.onTimer = [&] { ++(vb::busy() ? pendant : apres); };
    f.tim.setInterval(1);
    f.tim.setEnabled(true);
    std::atomic<bool> tour{false};
    c.run(JusquAuTour(100, tour));
    EXPECT_TRUE(tour) << "the UI thread's loop did not run during the batch";
    EXPECT_EQ(pendant > 0, c.ticksDuring);
    EXPECT_EQ(apres, 0) << "a tick ran before the caller of the batch returned";
    EXPECT_TRUE(waitFor([&] { return apres > 0; }, 3000));
    f.tim.setEnabled(false);
  }
}

// A timer the caller stops before it returns to the loop does not tick for
// the time it waited.
TEST_F(Busy, ATimerStoppedAfterTheBatchDoesNotTickForIt) {
  FormC& f = frmC();
  int ticks = 0;
  f.tim.onTimer = [&] { ++ticks; };
  f.tim.setInterval(1);
  f.tim.setEnabled(true);
  std::atomic<bool> tour{false};
  vb::RunHeld(JusquAuTour(50, tour));
  f.tim.setEnabled(false);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ticks, 0);
}

// SIGTERM during a save: the session ends once the save is over, not inside it.
TEST_F(Busy, TheSessionEndWaitsForTheBatch) {
  vb::installSessionEndHandlers();
  frmA().Show();
  std::atomic<bool> tour{false};
  vb::RunHeld([&] {
    std::raise(SIGTERM);
    // The loop has time to see the signal: the UI thread runs a timer of 200 ms started now.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { QTimer::singleShot(200, [&] { tour = true; }); });
    const QDeadlineTimer limite(10000);
    while (!tour && !limite.hasExpired()) std::this_thread::yield();
  });
  EXPECT_TRUE(tour);
  EXPECT_FALSE(log().contains("FormA.QueryUnload2"));
  EXPECT_TRUE(frmA.isLoaded());
  EXPECT_TRUE(waitFor([] { return log().contains("FormA.QueryUnload2"); }, 3000));
  EXPECT_FALSE(frmA.isLoaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// No thread to be had (the user's process limit): the work runs on the
// calling thread instead of the call waiting for ever, the hold in force
// meanwhile, its failure thrown again, and a timer that came due ticks
// afterwards.
TEST_F(Busy, NoThreadToBeHadRunsTheWorkHere) {
  testsupport::NoThreads refus;
  struct Case {
    const char* nom;
    void (*run)(const std::function<void()>&);
    bool tient;
  } cases[] = {{"RunBusy", vb::RunBusy, false}, {"RunHeld", vb::RunHeld, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    FormC& f = frmC();
    int apres = 0;
    f.tim.onTimer = [&] { apres += !vb::busy(); };
    f.tim.setInterval(1);
    f.tim.setEnabled(true);
    const std::thread::id appelant = std::this_thread::get_id();
    std::thread::id ici;
    bool occupe = false, tenu = false;
    c.run([&] {
      ici = std::this_thread::get_id();
      occupe = vb::busy();
      tenu = platform::holding();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the timer comes due meanwhile
    });
    EXPECT_EQ(ici, appelant);
    EXPECT_TRUE(occupe);
    EXPECT_EQ(tenu, c.tient);
    EXPECT_FALSE(vb::busy());
    EXPECT_THROW(c.run([] { throw std::runtime_error("no room"); }), std::runtime_error);
    EXPECT_FALSE(vb::busy());
    EXPECT_TRUE(waitFor([&] { return apres > 0; }, 3000));
    f.tim.setEnabled(false);
  }
}

// A tick that came due during the batch runs once afterwards, at the time the
// batch ended, however many came due; the next comes at its own time. On the
// stepped clock, with an interval that no later tick hides.
TEST_F(Busy, ATickDueDuringAHeldBatchRunsOnceAfterIt) {
  const QDateTime debut(QDate(2026, 5, 6), QTime(8, 0));
  vb::setSteppedClock(debut);
  FormC& f = frmC();
  std::vector<qint64> ticks;
  f.tim.onTimer = [&] { ticks.push_back(debut.msecsTo(vb::Now())); };
  f.tim.setInterval(1000);
  f.tim.setEnabled(true);
  std::atomic<bool> fait{false};
  vb::RunHeld([&] {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
      vb::stepClock(2500);
      fait = true;
    });
    const QDeadlineTimer limite(10000);
    while (!fait && !limite.hasExpired()) std::this_thread::yield();
  });
  EXPECT_TRUE(fait);
  EXPECT_TRUE(ticks.empty());
  EXPECT_TRUE(waitFor([&] { return !ticks.empty(); }, 3000)) << "the tick due during the batch was lost";
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, std::vector<qint64>{2500});
  vb::stepClock(400);
  EXPECT_EQ(ticks.size(), 1u);
  vb::stepClock(100);
  EXPECT_EQ(ticks, (std::vector<qint64>{2500, 3000}));
  vb::Unload(f);
  vb::setSteppedClock({});
}

// SIGTERM during work that may be cut short: no further step is handed out,
// and the session end follows at once.
TEST_F(Busy, AQuitCutsShortTheWorkThatLooksForIt) {
  vb::installSessionEndHandlers();
  frmA().Show();
  constexpr size_t kPas = 20000;  // 1 ms each: seconds of work on any machine
  std::atomic<size_t> faits{0};
  vb::RunHeld([&] {
    platform::runInOrder(
        kPas,
        [&](size_t i) {
          if (i == 5) std::raise(SIGTERM);
          ++faits;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        {}, &platform::sessionEndAsked());
  });
  EXPECT_LT(faits, kPas / 4);
  EXPECT_TRUE(platform::sessionEndAsked());
  EXPECT_TRUE(waitFor([] { return log().contains("FormA.QueryUnload2"); }, 3000));
  EXPECT_FALSE(frmA.isLoaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
