// A held batch keeps the windows alive: the window manager's ping is answered
// and an uncovered area repainted while the work runs, and the busy pointer
// shows meanwhile. A key tapped meanwhile reaches the first poll after it.
// Clicks and pointer moves run no handler, then or afterwards; a form
// activated meanwhile gets its Activate once the batch is over.
#include "TestForms.h"
#include "platform/Keys.h"
#include "platform/forms/Busy.h"
#include "tests/support/Wait.h"
#include "tests/support/WmProbe.h"
#include "tests/support/XTestKeys.h"

#include <QDeadlineTimer>
#include <QApplication>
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

class FormBouton : public LoggingForm {
 public:
  FormBouton() : LoggingForm("FormBouton") {}
  vb::CommandButton cmd{*this, "cmd"};
};
vb::DefaultInstance<FormBouton> frmBouton;

QPoint centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Runs the user's doings on the work's thread during a held batch, then lets
// the UI thread's loop run 200 ms more before the batch ends.
void pendantLot(const std::function<void()>& gestes) {
  std::atomic<bool> tour{false};
  vb::RunHeld([&] {
    gestes();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { QTimer::singleShot(200, [&] { tour = true; }); });
    const QDeadlineTimer limite(10000);
    while (!tour && !limite.hasExpired()) std::this_thread::yield();
  });
  EXPECT_TRUE(tour);
}

// The UI thread's loop, 300 ms: whatever was queued during the batch has run.
void apresLot() {
  bool tour = false;
  QTimer::singleShot(300, [&] { tour = true; });
  EXPECT_TRUE(waitFor([&] { return tour; }, 5000));
}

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

TEST(BusyX11, ClicksAndPointerMovesDuringAHeldBatchRunNoHandler) {
  testsupport::XTestInput souris;
  if (!souris.ok()) GTEST_SKIP() << "no XTest";
  FormBouton& f = frmBouton();
  f.Move(1500, 1500, 6000, 4500);
  f.cmd.Move(2000, 1500, 2000, 900);
  int clics = 0, surBouton = 0, surForme = 0;
  f.cmd.onClick = [&] { ++clics; };
  f.cmd.onMouseMove = [&](int, int, float, float) { ++surBouton; };
  f.onMouseMove = [&](int, int, float, float) { ++surForme; };
  f.Show();
  ASSERT_TRUE(waitFor([&] { return f.widget()->windowHandle()->isExposed(); }));
  QWidget* bouton = f.cmd.widget();
  const QPoint formeVide = f.widget()->mapToGlobal(QPoint(10, 10));
  souris.movePointer(formeVide - QPoint(200, 200));
  souris.sync();
  apresLot();

  pendantLot([&] {
    for (int pas = 0; pas <= 10; ++pas) {
      souris.movePointer(formeVide + (centre(bouton) - formeVide) * pas / 10);
      souris.sync();
    }
    souris.click(centre(bouton));
    souris.sync();
  });
  apresLot();
  EXPECT_EQ(clics, 0) << "a click during the batch reached the button";
  EXPECT_EQ(surBouton + surForme, 0) << "a pointer move during the batch ran a handler";

  // The same click after the batch reaches its handler.
  souris.click(centre(bouton));
  EXPECT_TRUE(waitFor([&] { return clics == 1; }, 5000));
  vb::Unload(f);
}

// Another form activated during the batch is active for the window system at
// once; its Activate, and the other's Deactivate, run once afterwards.
TEST(BusyX11, AFormActivatedDuringAHeldBatchGetsItsActivateAfterIt) {
  testsupport::XTestInput souris;
  if (!souris.ok()) GTEST_SKIP() << "no XTest";
  FormA& a = frmA();
  FormBouton& b = frmBouton();
  a.Move(600, 600, 4500, 3000);
  b.Move(6000, 600, 4500, 3000);
  a.Show();
  b.Show();
  auto barreDeTitre = [](QWidget* w) {
    const QRect cadre = w->frameGeometry();
    return QPoint(cadre.center().x(), (cadre.top() + w->geometry().top()) / 2);
  };
  // Framed, then A active by a click on its title bar.
  for (QWidget* w : {a.widget(), b.widget()})
    ASSERT_TRUE(waitFor([&] { return w->frameGeometry().height() - w->height() > 10; }));
  // The window manager hands the focus to the form shown last, maybe late:
  // let it, then make A active by a click on its title bar.
  waitFor([&] { return QApplication::activeWindow() == b.widget(); }, 5000);
  const auto derniere = [] {
    QString l;
    for (const QString& e : log())
      if (e.endsWith(".Activate") || e.endsWith(".Deactivate")) l = e;
    return l;
  };
  souris.click(barreDeTitre(a.widget()));
  souris.sync();
  ASSERT_TRUE(waitFor(
      [&] { return derniere() == "FormA.Activate" && QApplication::activeWindow() == a.widget(); }, 5000))
      << log().join(", ").toStdString();
  log().clear();

  bool actifPendant = false;
  pendantLot([&] {
    souris.click(barreDeTitre(b.widget()));
    souris.sync();
    const QDeadlineTimer limite(10000);
    while (!actifPendant && !limite.hasExpired()) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&] { actifPendant = QApplication::activeWindow() == b.widget(); },
          Qt::BlockingQueuedConnection);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  EXPECT_TRUE(actifPendant) << "the window system did not activate the form during the batch";
  EXPECT_TRUE(log().isEmpty()) << log().join(", ").toStdString();
  apresLot();
  EXPECT_EQ(log(), (QStringList{"FormA.Deactivate", "FormBouton.Activate"}));
  vb::Unload(b);
  vb::Unload(a);
}

}  // namespace
