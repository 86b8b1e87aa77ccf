// The overlay on a real X server with two monitors side by side. Equal ones: a
// double-height capture holds real pixels of both monitors in both grabs, and
// F7 moves the seam on the second monitor's half of the view too. A primary
// half as wide as the other: the overlay covers the whole desktop, so a region
// drawn on the far part of the wider monitor is cut.
#include "tests/support/ScreenPattern.h"
#include "tests/support/XTestKeys.h"
#include "tests/velistrom/overlay/OverlayFixture.h"

#include "platform/ScreenGrab.h"
#include "platform/X11Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>

#include <cstdlib>

using namespace overlaytest;
using testsupport::waitFor;

namespace {

bool within1(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
         std::abs(qBlue(a) - qBlue(b)) <= 1;
}

// Points of the first monitor, of the second, and at their edges.
const std::vector<int> kColumns = {5, 700, 1915, 1925, 2600, 3830};

class OverlayTwoMonitorsX11 : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    core::resetBureau();  // the real grab, warp and pointer
  }
};
using OverlayUnequalMonitorsX11 = OverlayTwoMonitorsX11;

// The screen shows, at each column, colour(x, y) at the rows given.
bool screenShows(const std::vector<int>& rows, const std::function<QRgb(int, int)>& colour,
                 const std::vector<int>& columns = kColumns) {
  const QImage screen = platform::grabScreen(QRect(0, 0, 3840, 1080)).convertToFormat(QImage::Format_RGB32);
  for (int y : rows)
    for (int x : columns)
      if (!within1(screen.pixel(x, y), colour(x, y))) return false;
  return true;
}

// The overlay's own window, as the X server has it.
QRect overlayWindow(FrmFull& f) {
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(platform::x11Display(), f.widget()->winId(), &wa) || wa.map_state != IsViewable)
    return {};
  return QRect(wa.x, wa.y, wa.width, wa.height);
}

}  // namespace

TEST_F(OverlayTwoMonitorsX11, DoubleHeightCaptureHoldsBothMonitorsAndF7MovesTheSecondMonitorsSeam) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2) << "run through with-two-monitors.sh";
  ASSERT_EQ(platform::monitorCount(), 2);
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
  ASSERT_EQ(platform::rootRect(), QRect(0, 0, 3840, 1080));

  // One pattern window on each monitor; the second grab sees their negative.
  int gen = 1;
  auto colour = [&gen](int x, int y) { return patternAt(x, y, gen); };
  testsupport::PatternWindow left(colour, QRect(0, 0, 1920, 1080));
  testsupport::PatternWindow right(colour, QRect(1920, 0, 1920, 1080));
  left.show();
  right.show();
  ASSERT_TRUE(waitFor([&] { return screenShows({3, 540, 1076}, colour); }));

  FrmFull& f = frmFull();
  ASSERT_TRUE(f.InitFull(0));
  gen = 2;
  left.update();
  right.update();
  ASSERT_TRUE(waitFor([&] { return screenShows({3, 540, 1076}, colour); }));
  ASSERT_TRUE(f.InitFull(1));
  f.Show();
  ASSERT_TRUE(waitFor([&] { return !f.TimMvtDeb.Enabled() && !f.TimForgrnd.Enabled(); }));
  ASSERT_TRUE(waitFor([&] { return overlayWindow(f) == QRect(0, 0, 3840, 2160); }));

  // The view opens on the seam: screen row y shows row y + 540 of the two grabs.
  auto view = [](int pushes) {
    return [pushes](int x, int y) {
      const int row = y + 540;
      return overlay::dimPixel(row < 1080 ? patternAt(x, row >= pushes ? row - pushes : row, 1)
                                          : patternAt(x, row - 1080, 2));
    };
  };
  EXPECT_TRUE(waitFor([&] { return screenShows({0, 300, 539, 540, 1079}, view(0)); }));

  // Two real F7 presses push the first grab two rows down on both monitors.
  testsupport::XTestInput input;
  ASSERT_TRUE(input.ok());
  input.tap("F7");
  input.tap("F7");
  input.sync();
  ASSERT_TRUE(waitFor([&] { return f.NbCoupF7() == 2; }));
  EXPECT_TRUE(waitFor([&] { return screenShows({0, 300, 539, 540, 1079}, view(2)); }));

  // A real Enter on a selection across both monitors and the seam.
  select(f, {1800 * 15, 1000 * 15, 300 * 15, 200 * 15});
  input.tap("Return");
  input.sync();
  ASSERT_TRUE(waitFor([&] { return !main.only({"GestVignettes"}).isEmpty(); }));
  const QImage cut = main.listed.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(cut.size(), QSize(300, 200));
  int bad = 0, fromSecond = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const int sx = 1801 + x, sy = 1001 + y;
      const QRgb want = sy < 1080 ? patternAt(sx, sy - 2, 1) : patternAt(sx, sy - 1080, 2);
      if ((cut.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) ++bad;
      else if (sx >= 1920) ++fromSecond;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(fromSecond, 181 * 200);
}

TEST_F(OverlayUnequalMonitorsX11, ARegionOnTheFarPartOfTheWiderMonitorIsCut) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2) << "run through with-two-monitors.sh --left 1280";
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1080));
  ASSERT_EQ(platform::rootRect(), QRect(0, 0, 3840, 1080));

  auto colour = [](int x, int y) { return patternAt(x, y, 1); };
  testsupport::PatternWindow left(colour, QRect(0, 0, 1280, 1080));
  testsupport::PatternWindow right(colour, QRect(1280, 0, 2560, 1080));
  left.show();
  right.show();
  const std::vector<int> columns = {5, 1275, 1285, 2555, 2565, 3000, 3835};
  ASSERT_TRUE(waitFor([&] { return screenShows({3, 540, 1076}, colour, columns); }));

  FrmFull& f = frmFull();
  ASSERT_TRUE(f.InitFull(0));
  f.Show();
  ASSERT_TRUE(waitFor([&] { return !f.TimMvtDeb.Enabled() && !f.TimForgrnd.Enabled(); }));
  ASSERT_TRUE(waitFor([&] { return overlayWindow(f) == QRect(0, 0, 3840, 2160); }));
  // The frozen view reaches the far edge of the wider monitor.
  EXPECT_TRUE(waitFor([&] {
    return screenShows({3, 540, 1076}, [](int x, int y) { return overlay::dimPixel(patternAt(x, y, 1)); }, columns);
  }));

  // A real drag beyond twice the primary's width, then a real Return.
  testsupport::XTestInput input;
  ASSERT_TRUE(input.ok());
  const QPoint from(3000, 300), to(3600, 700);
  input.movePointer(from);
  input.sync();
  input.pressButton(1);
  for (int i = 1; i <= 10; ++i) {
    input.movePointer(from + (to - from) * i / 10);
    input.sync();
    QTest::qWait(20);  // the pace of a hand, not a wait for the program
  }
  ASSERT_TRUE(waitFor([&] { return f.geometry().rectlibre().Width() == 600 * 15; }));
  input.releaseButton(1);
  input.sync();
  ASSERT_TRUE(waitFor([&] { return f.geometry().rectsel().Left() == 3000 * 15; }));
  input.tap("Return");
  input.sync();
  ASSERT_TRUE(waitFor([&] { return !main.only({"GestVignettes"}).isEmpty(); }));
  EXPECT_EQ(gSelX, 3000 * 15);
  EXPECT_EQ(gSelY, 300 * 15);
  const QImage cut = main.listed.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(cut.size(), QSize(600, 400));
  int bad = 0;
  for (int y = 0; y < cut.height(); ++y)
    for (int x = 0; x < cut.width(); ++x)
      if ((cut.pixel(x, y) & 0xFFFFFF) != (patternAt(3001 + x, 301 + y, 1) & 0xFFFFFF)) ++bad;
  EXPECT_EQ(bad, 0);
}
