// A held batch keeps the windows alive: the window manager's ping is answered
// and an uncovered area repainted while the work runs, and the busy pointer
// shows meanwhile. A key tapped meanwhile reaches the first poll after it.
#include "TestForms.h"
#include "platform/Keys.h"
#include "platform/forms/Busy.h"
#include "tests/support/Wait.h"
#include "tests/support/WmProbe.h"
#include "tests/support/XTestKeys.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace testforms;

namespace {

using testsupport::waitFor;

TEST(BusyX11, AHeldBatchAnswersTheWindowManagerAndRepaints) {
  FormA& a = frmA();
  a.Move(1500, 1500, 6000, 4500);
  a.pic.Move(0, 0, 3000, 3000);
  a.pic.setBackColor(0x00336699);
  a.Show();
  ASSERT_TRUE(waitFor([&] { return a.widget()->isVisible() && a.widget()->windowHandle()->isExposed(); }));
  const unsigned long fenetre = a.widget()->winId();
  // The work itself plays the window manager, from a connection of its own.
  std::optional<double> ping, expose;
  bool pointeur = false;
  vb::RunHeld([&] {
    testsupport::WmProbe wm;
    if (!wm.ok()) return;
    ping = wm.ping(fenetre, 10000);
    expose = wm.expose(fenetre, 20, 20, 60, 60, 10000);
    pointeur = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  EXPECT_TRUE(ping) << "no answer to _NET_WM_PING during the batch";
  EXPECT_TRUE(expose) << "the window was not repainted during the batch";
  EXPECT_TRUE(pointeur);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  vb::Unload(a);
}

// The hotkey poll is a timer: it does not run during the batch, and its first
// tick after it still sees the tap (Ctrl+Z, both keys up again by then).
TEST(BusyX11, AKeyTappedDuringAHeldBatchIsReadByThePollAfterIt) {
  testsupport::XTestInput clavier;
  if (!clavier.ok()) GTEST_SKIP() << "no XTest";
  platform::watchKeyPresses();
  if (!platform::keyPressesSeen()) GTEST_SKIP() << "no XInput2: taps between polls are not seen";
  (void)platform::KeySnapshot::read();  // earlier presses are gone
  constexpr int kVkZ = 'Z';
  FormC& f = frmC();
  std::vector<bool> lus;
  bool pendant = false;
  f.tim.onTimer = [&] {
    pendant = pendant || vb::busy();
    lus.push_back(platform::KeySnapshot::read().wasPressed(kVkZ));
  };
  f.tim.setInterval(10);
  f.tim.setEnabled(true);
  std::atomic<bool> tour{false};
  vb::RunHeld([&] {
    clavier.press("Control_L");
    clavier.tap("z");
    clavier.release("Control_L");
    clavier.sync();
    // The poll came due many times over before the batch ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { QTimer::singleShot(100, [&] { tour = true; }); });
    const QDeadlineTimer limite(10000);
    while (!tour && !limite.hasExpired()) std::this_thread::yield();
  });
  EXPECT_TRUE(tour);
  EXPECT_TRUE(lus.empty());
  ASSERT_TRUE(waitFor([&] { return !lus.empty(); }));
  f.tim.setEnabled(false);
  EXPECT_FALSE(pendant);
  EXPECT_TRUE(lus.front()) << "the tap during the batch was lost";
  vb::Unload(f);
}

}  // namespace
