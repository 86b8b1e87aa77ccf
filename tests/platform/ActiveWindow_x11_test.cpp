// The active window and its frame under a real window manager (openbox).
#include "platform/ActiveWindow.h"
#include "platform/X11Display.h"
#include "tests/support/Wait.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Shows a top-level widget and waits until it is exposed. EXPECT is used rather than ASSERT
// because the function returns a value.
std::unique_ptr<QWidget> managedWindow(QRect geometry, const char* title) {
  auto w = std::make_unique<QWidget>();
  w->setWindowTitle(title);
  w->setGeometry(geometry);
  w->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  return w;
}

class ActiveWindowX11 : public ::testing::Test {
 protected:
  // Every test needs an X connection and fails here without one.
  void SetUp() override { ASSERT_NE(platform::x11Display(), nullptr); }
};

TEST_F(ActiveWindowX11, ActivationMovesTheActiveWindowAndItsFrameIsBiggerThanTheClient) {
  auto a = managedWindow(QRect(100, 120, 300, 200), "first");
  auto b = managedWindow(QRect(600, 300, 250, 150), "second");
  const auto idA = platform::NativeWindow(a->winId());
  const auto idB = platform::NativeWindow(b->winId());

  // Activation is asynchronous, so each request is followed by polling. Going A, B, then A again
  // shows that the active window moves both ways.
  ASSERT_TRUE(platform::requestActivation(idA));
  ASSERT_TRUE(testsupport::waitFor([&] { return platform::activeWindow() == idA; }));
  ASSERT_TRUE(platform::requestActivation(idB));
  ASSERT_TRUE(testsupport::waitFor([&] { return platform::activeWindow() == idB; }));
  ASSERT_TRUE(platform::requestActivation(idA));
  ASSERT_TRUE(testsupport::waitFor([&] { return platform::activeWindow() == idA; }));

  // Client area on screen, as X has it.
  const QRect client(a->mapToGlobal(QPoint(0, 0)), a->size());
  // The frame must contain the client rectangle, be taller than it for the title bar and start
  // above it.
  const QRect frame = platform::windowFrameRect(platform::activeWindow());
  EXPECT_TRUE(frame.contains(client)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GT(frame.height(), client.height());  // the title bar
  EXPECT_GE(frame.width(), client.width());
  EXPECT_LT(frame.top(), client.top());
  // openbox's frame is what Qt calls the frame geometry.
  EXPECT_EQ(frame, a->frameGeometry());
}

TEST_F(ActiveWindowX11, NoWindowAndVanishedWindowsGiveANullRect) {
  // Window 0 gives a null rectangle and cannot be activated.
  EXPECT_TRUE(platform::windowFrameRect(0).isNull());
  EXPECT_FALSE(platform::requestActivation(0));
  platform::NativeWindow gone = 0;
  {
    auto w = managedWindow(QRect(50, 50, 100, 100), "short-lived");
    gone = platform::NativeWindow(w->winId());
    EXPECT_FALSE(platform::windowFrameRect(gone).isNull());
  }
  // Once the server has destroyed it; no X error escapes either.
  EXPECT_TRUE(testsupport::waitFor([&] { return platform::windowFrameRect(gone).isNull(); }));
  // The root window's rectangle is the whole root, as rootRect gives it.
  EXPECT_EQ(platform::windowFrameRect(platform::x11Root()), platform::rootRect());
}

TEST_F(ActiveWindowX11, UnmanagedWindowHasItsOwnRectangle) {
  // Bypassing the window manager leaves no frame, so the rectangle is exactly the widget's
  // geometry.
  QWidget w(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
  w.setGeometry(300, 400, 120, 80);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(platform::windowFrameRect(platform::NativeWindow(w.winId())), QRect(300, 400, 120, 80));
}

}  // namespace
