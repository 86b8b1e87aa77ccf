// The picture view of the GIF maker: an animation plays as many times as its
// loop count says, as QMovie plays it, whether it fits its room (QMovie) or is
// decoded scaled down (on a thread of its own, or on the UI thread when the
// system gives none), and then keeps its last frame.
#include "platform/forms/GifView.h"
#include "tests/support/ThreadRefusal.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr QRgb kRed = qRgb(220, 0, 0), kBlue = qRgb(0, 0, 220);

// A red frame, then a blue one, 40 x 40, 30 ms each; the loop block when
// `loops` is given (0: for ever).
QByteArray redThenBlue(std::optional<int> loops) {
  gifbuild::Gif g;
  g.screen(40, 40, 0x80).raw(gifbuild::table({kRed, kBlue}, 0));
  if (loops) {
    QByteArray count("\x01", 1);
    gifbuild::put16(count, *loops);
    g.extension(0xFF, {"NETSCAPE2.0", count});
  }
  for (const std::uint8_t index : {0, 1}) {
    g.gce(0x04, 3, 0).descriptor(0, 0, 40, 40, 0);
    g.raw(gifbuild::imageData(std::vector<std::uint8_t>(40 * 40, index)));
  }
  return g.trailer().bytes();
}

// Frames shown until the view stops, or until `most` were shown. Each event
// shows one frame at most: looking after each finds every one.
int framesShown(const vb::GifView& view, int most) {
  QTimer wake;  // an event now and then, whatever the view does
  wake.start(50);
  int shown = 0;
  QImage last;
  const QDeadlineTimer deadline(60000);
  while (shown < most && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QImage now = view.currentImage();
    if (now != last) {
      ++shown;
      last = now;
    }
    if (!view.playing()) break;
  }
  return shown;
}

TEST(GifView, PlaysAsManyTimesAsTheLoopCountSaysThenKeepsItsLastFrame) {
  QTemporaryDir dir;
  vb::Form form("Preview");
  const struct {
    const char* name;
    std::optional<int> loops;
    int passes;  // 0: for ever
  } cases[] = {{"no loop block", std::nullopt, 1}, {"loop count 1", 1, 2}, {"loop count 2", 2, 3},
               {"loop count 0", 0, 0}};
  const struct {
    const char* name;
    int fit;  // twips; 0: its own size
    bool threads;
  } ways[] = {{"at its own size", 0, true}, {"scaled down", 300, true}, {"scaled down, no thread", 300, false}};
  for (const auto& c : cases)
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(c.name) + ", " + w.name);
      const QString path = dir.filePath("anim.gif");
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(redThenBlue(c.loops));
      f.close();
      std::optional<testsupport::NoThreads> none;
      if (!w.threads) none.emplace();
      vb::GifView view(form, "view");
      view.setFitWithin(w.fit, w.fit);
      view.Navigate(path);
      ASSERT_EQ(view.frameCount(), 2);
      const int most = c.passes ? 2 * c.passes + 2 : 10;
      const int shown = framesShown(view, most);
      if (c.passes == 0) {
        EXPECT_EQ(shown, most);
        EXPECT_TRUE(view.playing());
        continue;
      }
      EXPECT_EQ(shown, 2 * c.passes);
      EXPECT_FALSE(view.playing());
      EXPECT_EQ(view.currentImage().size(), w.fit ? QSize(20, 20) : QSize(40, 40));
      EXPECT_EQ(view.currentImage().pixel(5, 5), kBlue) << "the last frame stays";
    }
}

}  // namespace
