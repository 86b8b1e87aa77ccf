// Forms on a real X server with a window manager: the outer frame and the
// client area differ, and activation between our own windows.
#include "TestForms.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace testforms;

namespace {

using testsupport::waitFor;

TEST(FormsX11, GeometryIsTheOuterFrameAndScaleTheClient) {
  FormA& a = frmA();
  a.Move(1500, 1200, 6000, 4500);  // set before the window manager framed it
  a.Show();
  // The frame is known once the window manager reports a title bar.
  ASSERT_TRUE(waitFor([&] { return a.widget()->frameGeometry().height() - a.widget()->height() > 10; }))
      << "no window frame";
  ASSERT_TRUE(waitFor([&] { return a.widget()->frameGeometry().width() == 400; }));
  EXPECT_EQ(a.Width(), 6000);
  EXPECT_EQ(a.Height(), 4500);
  EXPECT_EQ(a.widget()->frameGeometry().height(), 300);
  EXPECT_LT(a.ScaleWidth(), 6000);
  EXPECT_LT(a.ScaleHeight(), 4500 - 150);  // a title bar of more than 10 pixels
  a.Move(3000, 1500);
  ASSERT_TRUE(waitFor([&] { return a.widget()->frameGeometry().topLeft() == QPoint(200, 100); }));
  EXPECT_EQ(a.Left(), 3000);
  EXPECT_EQ(a.Top(), 1500);
  // A new outer size keeps the frame out of the client area.
  a.setWidth(7500);
  ASSERT_TRUE(waitFor([&] { return a.widget()->frameGeometry().width() == 500; }));
  EXPECT_DOUBLE_EQ(a.ScaleWidth(), (500 - (a.widget()->frameGeometry().width() - a.widget()->width())) * 15);
}

TEST(FormsX11, ActivateOnlyWhenActivationMovesBetweenOurForms) {
  log().clear();
  frmA().Show();
  ASSERT_TRUE(waitFor([] { return log().contains("FormA.Activate"); }));
  frmB().Show();
  ASSERT_TRUE(waitFor([] { return log().contains("FormB.Activate"); }));
  EXPECT_TRUE(log().contains("FormA.Deactivate"));
  log().clear();
  frmA().widget()->activateWindow();
  ASSERT_TRUE(waitFor([] { return log().contains("FormA.Activate"); }));
  EXPECT_EQ(log().count("FormA.Activate"), 1);
  EXPECT_TRUE(log().contains("FormB.Deactivate"));
  EXPECT_EQ(vb::Screen.ActiveForm(), frmA.existing());
}

// The window manager gives the focus to a window the program hides before it
// hears of it (as when it falls back from a window just hidden to the next):
// the late activation neither runs Form_Activate nor shows the form again.
TEST(FormsX11, AnActivationArrivingAfterTheHideLeavesTheFormHidden) {
  // Seen at the widget, whatever the form does with it.
  struct Temoin : QObject {
    bool vu = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::WindowActivate) vu = true;
      return false;
    }
  };
  Display* autre = XOpenDisplay(nullptr);
  ASSERT_NE(autre, nullptr);
  FormB& b = frmB();
  // On a loaded machine the focus can be gone again before Qt hears of it, and
  // then no activation comes at all: tried again until one does. A run where
  // none came has checked nothing, and fails.
  bool arrivee = false;
  for (int essai = 0; essai < 5 && !arrivee; ++essai) {
    frmA().Show();
    b.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b.widget()));
    frmA().widget()->activateWindow();
    ASSERT_TRUE(waitFor([] { return QApplication::activeWindow() == frmA().widget(); }));
    log().clear();
    Temoin temoin;
    b.widget()->installEventFilter(&temoin);
    XSetInputFocus(autre, Window(b.widget()->winId()), RevertToPointerRoot, CurrentTime);
    XSync(autre, False);  // the focus is B's before the program hides it
    b.Hide();
    arrivee = waitFor([&] { return temoin.vu; }, 3000);
    b.widget()->removeEventFilter(&temoin);
    EXPECT_FALSE(log().contains("FormB.Activate"));
    EXPECT_FALSE(b.Visible());
    EXPECT_FALSE(b.widget()->isVisible());
  }
  XCloseDisplay(autre);
  EXPECT_TRUE(arrivee) << "in five tries no activation reached the program after the hide";
}

}  // namespace
