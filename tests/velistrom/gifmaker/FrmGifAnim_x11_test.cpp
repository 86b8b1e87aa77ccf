// The GIF maker's window under a real window manager, in both modes, before
// and after a creation, with frames that fit and frames too large for the
// screen: the whole frame of the window lies in the screen's free area, and
// so do the list's arrow buttons while they show.
#include "tests/velistrom/gifmaker/GifMakerFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include "platform/X11Display.h"
#include "tests/support/Wait.h"

using namespace giffix;

TEST_F(GifMaker, TheWindowAndTheListsArrowsStayOnTheScreen) {
  if (!platform::x11Display()) GTEST_SKIP() << "no X server";
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* name;
    bool captures;
    QSize frame;
  } cases[] = {
      {"folder, 64 x 64", false, {64, 64}},
      {"folder, 1800 x 1000", false, {1800, 1000}},
      {"captures, 64 x 64", true, {64, 64}},
      {"captures, 1800 x 1000", true, {1800, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrmGifAnim& f = c.captures ? openCaptures({c.frame, c.frame}) : openFolder({"a.gif", "b.gif"}, {c.frame, c.frame});
    QWidget* w = f.widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QString why;
    // Framed by the window manager (a title bar above the client area), the
    // frame on the screen, the arrows inside both.
    auto onScreen = [&] {
      const QRect frame = w->frameGeometry();
      why = QString("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
      const QSize asked(f.Width() / 15, f.Height() / 15);  // settled at its size, to the pixel
      if (std::abs(frame.width() - asked.width()) > 1 || std::abs(frame.height() - asked.height()) > 1 ||
          w->geometry().top() <= frame.top())
        return false;
      if (!free.contains(frame)) return false;
      for (vb::CommandButton* b : {&f.CdeH, &f.CdeB}) {
        if (!b->Visible()) continue;
        const QRect r(b->widget()->mapToGlobal(QPoint(0, 0)), b->widget()->size());
        why += QString(", %1 at %2,%3").arg(b->Name()).arg(r.x()).arg(r.y());
        if (!free.contains(r) || !w->geometry().contains(r)) return false;
      }
      return true;
    };
    EXPECT_TRUE(testsupport::waitFor(onScreen, 5000)) << "before the creation: " << why.toStdString();
    EXPECT_EQ(f.CdeH.Visible(), !c.captures);

    // Near the bottom-right corner, where the grown window would stick out.
    f.Move((free.x() + free.width()) * 15 - 3000, (free.y() + free.height()) * 15 - 2500);
    expectSavedBox();
    f.CdeCreGif_Click();
    testenv::dialogs().verify();
    EXPECT_TRUE(testsupport::waitFor(onScreen, 5000)) << "after the creation: " << why.toStdString();
    // The created GIF shows whole within its preview.
    EXPECT_TRUE(testsupport::waitFor([&] { return !f.WebBrowsgif.currentImage().isNull(); }, 5000));
    const QSize shown = f.WebBrowsgif.currentImage().size();
    EXPECT_LE(shown.width() * 15, f.WebBrowsgif.Width());
    EXPECT_LE(shown.height() * 15, f.WebBrowsgif.Height());
    frmGifAnim.destroyNow();
    for (const QString& n : saved()) QFile::remove(gRepSauve + "/" + n);
    for (const char* n : {"a.gif", "b.gif"}) QFile::remove(folder_ + "/" + n);
  }
}
