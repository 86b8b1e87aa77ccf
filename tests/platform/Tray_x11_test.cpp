// The tray icon on a real X server with a real tray host (trayer).
#include "platform/Tray.h"

#include "platform/Hold.h"
#include "tests/support/TrayHost.h"
#include "tests/support/XTestKeys.h"
#include "tests/support/Wait.h"

#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTest>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

// The tray icon's own top-level widget (Qt's, not ours), by its class.
QWidget* iconWidget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (QByteArray(w->metaObject()->className()).contains("SystemTrayIcon")) return w;
  return nullptr;
}

QPoint screenCentreOfIconWindow() {
  QWidget* w = iconWidget();
  if (!w) return {};
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return {};
  int x = 0, y = 0;
  ::Window child = 0;
  XWindowAttributes attr{};
  XGetWindowAttributes(dpy, Window(w->winId()), &attr);
  XTranslateCoordinates(dpy, Window(w->winId()), DefaultRootWindow(dpy), attr.width / 2, attr.height / 2, &x, &y,
                        &child);
  XCloseDisplay(dpy);
  return QPoint(x, y);
}

using testsupport::waitFor;

TEST(TrayX11, IconShowsItsTipAndRealClicksArriveAsMouseCodes) {
  testsupport::TrayHost host;
  if (!host.ok()) GTEST_SKIP() << "no tray host (trayer) could be started";
  testsupport::XTestInput input;
  if (!input.ok()) GTEST_SKIP() << "no XTest";

  std::vector<int> codes;
  const QString longTip = QString("Velistrom - ") + QString(80, u'x');
  auto tray = platform::TrayIcon::add(QImage(), longTip, [&](int code) { codes.push_back(code); });
  ASSERT_NE(tray, nullptr);
  EXPECT_TRUE(tray->visible());
  // The old tip field: 63 characters and its NUL.
  EXPECT_EQ(tray->toolTip(), longTip.left(63));
  tray->setToolTip("short");
  EXPECT_EQ(tray->toolTip(), "short");

  // Embedded in the host: it has a place on the screen.
  ASSERT_TRUE(waitFor([&] { return !tray->qtIcon()->geometry().isEmpty(); }, 5000));
  // Qt does not follow the reparenting into the host: ask the server where the
  // icon's window is, once the host has stopped laying out its panel.
  // A loaded machine can take a while to settle the panel: wait for half a second
  // without a move.
  QPoint centre;
  auto settle = [&] {
    QPoint last(-1, -1);
    QElapsedTimer steady;
    return waitFor([&] {
      centre = screenCentreOfIconWindow();
      if (centre != last || centre.x() >= 1920) steady.start();
      last = centre;
      return steady.elapsed() >= 500;
    }, 10000);
  };
  ASSERT_TRUE(settle());

  input.click(centre, 3);
  input.sync();
  ASSERT_TRUE(waitFor([&] { return codes.size() >= 2; }, 5000)) << codes.size();
  EXPECT_EQ(codes, (std::vector<int>{516, 517}));

  // A busy server can stamp the two clicks too far apart for a double click
  // (or the panel can shift between them): try the gesture a few times.
  bool doubled = false;
  for (int attempt = 0; attempt < 4 && !doubled; ++attempt) {
    codes.clear();
    QTest::qWait(600);  // not a double click with the press before
    ASSERT_TRUE(settle());
    input.click(centre, 1);
    input.click(centre, 1);
    input.sync();
    doubled = waitFor([&] { return std::find(codes.begin(), codes.end(), 515) != codes.end(); }, 3000);
  }
  ASSERT_TRUE(doubled) << codes.size();
  EXPECT_EQ(codes.front(), 513);

  // While the program holds still (a save under way) a click counts for nothing.
  codes.clear();
  {
    platform::Hold hold;
    tray->simulate(QSystemTrayIcon::Context);
  }
  EXPECT_TRUE(codes.empty());
  tray->simulate(QSystemTrayIcon::Context);
  EXPECT_EQ(codes, (std::vector<int>{516, 517}));

  tray->remove();
  EXPECT_FALSE(tray->visible());
}

}  // namespace
