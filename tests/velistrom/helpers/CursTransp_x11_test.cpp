// CoulTransp and BascTransp on a real X server: the key colour of the old
// 0x00BBGGRR value vanishes, comes back when switched off and goes again on.
#include "platform/ScreenGrab.h"
#include "platform/WindowMask.h"
#include "platform/X11Display.h"
#include "velistrom/helpers/CursTransp.h"
#include "tests/support/Wait.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// In the old 0x00BBGGRR order the low byte is red, so this is red 0xFF, green 0xFF and blue 0xC0 =
// 192; the test's first check confirms BgrToRgb gives the same colour in Qt's RGB.
constexpr quint32 kLightYellow = 0xC0FFFF;  // RGB 255, 255, 192

// With no parent the plate is a frameless top-level window that bypasses the window manager, so it
// sits exactly on the given screen rectangle; with a parent it is a child placed relative to that
// parent, which owns it.
QWidget* plate(QWidget* parent, QColor colour, QRect geometry) {
  auto* w = new QWidget(parent, parent ? Qt::Widget : Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
  // Without auto fill the palette's Window colour is never painted, and the screen would not show
  // the plate's colour.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  w->setGeometry(geometry);
  return w;
}

// Reads one pixel of the real screen through a 1×1 grab, so each check sees what the X server
// shows, colour key included.
QRgb screenPixel(QPoint p) { return platform::grabScreen(QRect(p, QSize(1, 1))).pixel(0, 0); }

TEST(CursTranspX11, SwitchingOffRestoresTheWholeWindowAndOnRemovesTheKeyAgain) {
  ASSERT_NE(platform::x11Display(), nullptr);
  EXPECT_EQ(BgrToRgb(kLightYellow), qRgb(255, 255, 192));
  // The red window lies exactly under the list, so any list pixel that the key removes shows red.
  std::unique_ptr<QWidget> below(plate(nullptr, Qt::red, QRect(100, 100, 200, 200)));
  below->show();
  std::unique_ptr<QWidget> list(plate(nullptr, QColor(255, 255, 192), QRect(100, 100, 200, 200)));
  // The blue child covers screen 110 to 160 on both axes: thumb (120, 120) lies on it and must
  // stay blue while the yellow around it goes, and key (200, 200) lies on the yellow.
  plate(list.get(), Qt::blue, QRect(10, 10, 50, 50));
  list->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
  const QPoint key(200, 200), thumb(120, 120);
  // The yellow must be on screen first, so that the later red shows the key took effect rather
  // than the list never having painted.
  ASSERT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 255, 192); }));

  CoulTransp(list.get(), kLightYellow, 0);
  EXPECT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 0, 0); }));
  EXPECT_EQ(screenPixel(thumb), qRgb(0, 0, 255));

  BascTransp(list.get(), false);
  EXPECT_FALSE(platform::colourKeyActive(list.get()));
  EXPECT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 255, 192); }));
  EXPECT_EQ(screenPixel(thumb), qRgb(0, 0, 255));

  BascTransp(list.get(), true, kLightYellow);
  EXPECT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 0, 0); }));
  EXPECT_EQ(screenPixel(thumb), qRgb(0, 0, 255));

  // Off and on without a colour: the window's last key colour.
  BascTransp(list.get(), false);
  ASSERT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 255, 192); }));
  BascTransp(list.get(), true);
  EXPECT_TRUE(testsupport::waitFor([&] { return screenPixel(key) == qRgb(255, 0, 0); }));
}

// No form reaches no window: a keyed one stays keyed, a plain one plain.
TEST(CursTranspX11, NullFormIsIgnored) {
  std::unique_ptr<QWidget> keyed(plate(nullptr, QColor(255, 255, 192), QRect(400, 100, 50, 50)));
  std::unique_ptr<QWidget> plain(plate(nullptr, QColor(255, 255, 192), QRect(500, 100, 50, 50)));
  keyed->show();
  plain->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(keyed.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plain.get()));
  CoulTransp(keyed.get(), kLightYellow, 0);
  ASSERT_TRUE(platform::colourKeyActive(keyed.get()));

  // Calls with no form must return without reaching any window: the plain one stays unkeyed and
  // the keyed one stays keyed, even after a switch-off with no form.
  CoulTransp(nullptr, kLightYellow, 0);
  BascTransp(nullptr, true, kLightYellow);
  EXPECT_FALSE(platform::colourKeyActive(plain.get()));
  BascTransp(nullptr, false);
  EXPECT_TRUE(platform::colourKeyActive(keyed.get()));
}

}  // namespace
