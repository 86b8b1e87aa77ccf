// A held batch keeps the windows alive: the window manager's ping is answered
// and an uncovered area repainted while the work runs, and the busy pointer
// shows meanwhile.
#include "TestForms.h"
#include "platform/forms/Busy.h"
#include "tests/support/Wait.h"
#include "tests/support/WmProbe.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
