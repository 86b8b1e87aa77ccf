// At the user's process limit: Velistrom started as a process with every new
// thread refused (pthread_create itself, preloaded) once its first window
// shows, for its own threads and those of Qt and libgomp alike. Each command a
// user then gives does its work, or one box says why; nothing hangs, and a
// quit signal still ends the program.
#include "platform/ActiveWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ThreadRefusal.h"
#include "tests/support/Wait.h"
#include "tests/support/XTestKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>

#include "tests/support/XProperty.h"

namespace {

constexpr int kLong = 30000;  // ms: a loaded machine may be slow, never this slow

// A window of many colours under the program's, so its captures are
// quantised (libimagequant) when they become GIF frames.
class Colours : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QImage img(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) img.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) >> 3 & 255));
    QPainter(this).drawImage(0, 0, img);
  }
};

struct Win {
  Window id = 0;
  QString title;
  QRect rect;  // client area, screen pixels
};

// The viewable managed windows of one process, as the window manager has them.
class Windows {
 public:
  Windows() : d_(XOpenDisplay(nullptr)) {}
  ~Windows() {
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }

  std::optional<Win> find(qint64 pid, const std::function<bool(const QString&)>& title) const {
    XSync(d_, False);
    for (Window w : testsupport::property32(d_, DefaultRootWindow(d_), "_NET_CLIENT_LIST")) {
      const QList<unsigned long> p = testsupport::property32(d_, w, "_NET_WM_PID");
      XWindowAttributes wa{};
      if (p.isEmpty() || qint64(p.first()) != pid || !XGetWindowAttributes(d_, w, &wa) || wa.map_state != IsViewable)
        continue;
      char* name = nullptr;
      Win win{w, XFetchName(d_, w, &name) && name ? QString::fromLocal8Bit(name) : QString(), {}};
      if (name) XFree(name);
      if (!title(win.title)) continue;
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
      win.rect = QRect(x, y, wa.width, wa.height);
      return win;
    }
    return std::nullopt;
  }
  // A menu of the process open: an override-redirect window straight on the root.
  bool popupShown(qint64 pid) const {
    XSync(d_, False);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    bool shown = false;
    if (XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &kids, &n)) {
      for (unsigned i = 0; i < n && !shown; ++i) {
        XWindowAttributes wa{};
        const QList<unsigned long> p = testsupport::property32(d_, kids[i], "_NET_WM_PID");
        shown = XGetWindowAttributes(d_, kids[i], &wa) && wa.override_redirect && wa.map_state == IsViewable &&
                !p.isEmpty() && qint64(p.first()) == pid;
      }
      if (kids) XFree(kids);
    }
    return shown;
  }
 private:
  Display* d_;
};

QStringList filesIn(const QString& folder, const QString& pattern) {
  QStringList out;
  QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << it.next();
  return out;
}

TEST(NoThreads, EveryCommandDoesItsWorkAndAQuitSignalStillEndsTheProgram) {
  testsupport::XTestInput keys;
  Windows desk;
  if (!keys.ok() || !desk.ok()) GTEST_SKIP() << "needs X with XTest";
  ASSERT_TRUE(QFile::exists(testenv::binDir() + "/Velistrom")) << "Velistrom not built";
  QTemporaryDir dir;
  const QString home = dir.filePath("home"), data = dir.filePath("data"), boxes = dir.filePath("boxes.log");
  const QString refuse = dir.filePath("refuse"), saved = home + "/Documents";
  ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(data + "/Velistrom"));
  // English, and no tip of the day at the start.
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  ASSERT_TRUE(write(data + "/Velistrom/spoken.txt", "ConstPRJA\r\n"));
  ASSERT_TRUE(write(dir.filePath("config/Velistrom/Velistrom.ini"), "[Options]\nShow%20Tips%20at%20Startup=0\n"));

  Colours colours;
  colours.setGeometry(40, 40, 1840, 1000);
  colours.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&colours));

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_DATA_HOME", data);
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("VELISTROM_MSGBOX_LOG", boxes);
  env.remove("VELISTROM_TIPS_FTP");
  testsupport::refuseThreadsIn(env, refuse);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(testenv::binDir() + "/Velistrom", {});
  struct Killed {
    QProcess& p;
    ~Killed() {
      if (p.state() == QProcess::NotRunning) return;
      p.kill();
      p.waitForFinished(5000);
    }
  } killed{p};
  ASSERT_TRUE(p.waitForStarted(kLong));
  const qint64 pid = p.processId();
  const auto titled = [&](const QString& start) {
    return [start](const QString& t) { return t.startsWith(start); };
  };
  std::optional<Win> main;
  ASSERT_TRUE(testsupport::waitFor([&] { return (main = desk.find(pid, titled("Velistrom - "))).has_value(); }, 3 * kLong))
      << "no main window";
  QFile on(refuse);
  ASSERT_TRUE(on.open(QIODevice::WriteOnly));
  on.close();
  QFile maps(QString("/proc/%1/maps").arg(pid));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly) && maps.readAll().contains("velistrom_refuse_threads"));

  const auto running = [&] { return p.state() == QProcess::Running; };
  // A window freshly mapped is drawn: its picture holds several colours and stays put.
  const auto painted = [&](const Win& w) {
    QImage last;
    return testsupport::waitFor([&] {
      const QImage now = QGuiApplication::primaryScreen()->grabWindow(0, w.rect.x(), w.rect.y(), w.rect.width(),
                                                                      w.rect.height()).toImage();
      QSet<QRgb> colours;
      for (int y = 0; y < now.height() && colours.size() < 3; y += 7)
        for (int x = 0; x < now.width() && colours.size() < 3; x += 7) colours.insert(now.pixel(x, y));
      const bool still = colours.size() >= 3 && now == last;
      last = now;
      return still || !running();
    }, kLong) && running();
  };
  // Activated as a pager asks (a click could land on whatever covers it),
  // again each second: a window mapped afresh is not managed at once, and
  // the program may activate another of its windows meanwhile.
  const auto activate = [&](const Win& w) {
    QElapsedTimer asked;
    return testsupport::waitFor([&] {
      if (platform::activeWindow() == w.id || !running()) return true;
      if (!asked.isValid() || asked.elapsed() > 1000) {
        platform::requestActivation(w.id);
        asked.start();
      }
      return false;
    }, kLong) && running();
  };
  const auto captures = [&] { return filesIn(data + "/Velistrom", "Captprov_*.bmp").size(); };
  // Whole-screen captures (Ctrl+F), twice: the GIF maker takes two at least.
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE("capture " + std::to_string(n));
    keys.press("Control_L");
    keys.press("f");
    const bool taken = testsupport::waitFor([&] { return captures() == n || !running(); }, kLong);
    keys.release("f");
    keys.release("Control_L");
    ASSERT_TRUE(taken && running()) << "no capture";
    ASSERT_TRUE(testsupport::waitFor([&] { return (main = desk.find(pid, titled("Velistrom - "))).has_value(); }, kLong))
        << "the main window does not come back";
  }

  // Save all, from the File menu; its key pressed again, as a user would,
  // when it came before the window had the keyboard.
  bool menu = false;
  for (int attempt = 0; attempt < 3 && !menu && running(); ++attempt) {
    ASSERT_TRUE(activate(*main));
    keys.press("Alt_L");
    keys.tap("f");
    keys.release("Alt_L");
    menu = testsupport::waitFor([&] { return desk.popupShown(pid); }, 10000);
  }
  ASSERT_TRUE(menu) << "the File menu does not open";
  keys.tap("a");
  (void)testsupport::waitFor([&] { return filesIn(saved, "Capt_*.jpg").size() == 2 || !running(); }, kLong);
  ASSERT_EQ(filesIn(saved, "Capt_*.jpg").size(), 2) << "saved by save all";
  ASSERT_TRUE(running());
  for (const QString& f : filesIn(saved, "Capt_*.jpg")) EXPECT_EQ(QImage(f).size(), QSize(1920, 1080)) << f.toStdString();

  // The GIF maker from the captures: their conversion, its preview, the creation.
  std::optional<Win> list, maker;
  ASSERT_TRUE(testsupport::waitFor([&] { return (list = desk.find(pid, titled("Collection"))).has_value(); }, kLong));
  const auto isMaker = [](const QString& t) { return t.endsWith(" - maximum 50 images"); };
  for (int attempt = 0; attempt < 3 && !maker && running(); ++attempt) {
    ASSERT_TRUE(activate(*list) && painted(*list));
    keys.click(list->rect.topLeft() + QPoint((40 + 1350) / 15, (420 + 150) / 15));
    (void)testsupport::waitFor([&] { return (maker = desk.find(pid, isMaker)).has_value() || !running(); }, 10000);
  }
  ASSERT_TRUE(maker) << "no GIF maker";
  ASSERT_TRUE(activate(*maker) && painted(*maker));
  keys.click(maker->rect.topLeft() + QPoint((120 + 1100) / 15, (960 + 210) / 15));
  QStringList made;
  (void)testsupport::waitFor([&] { return !(made = filesIn(saved, "animgif*.gif")).isEmpty() || !running(); }, kLong);
  ASSERT_FALSE(made.isEmpty()) << "no animated GIF";
  EXPECT_TRUE(testsupport::waitFor([&] { return QImageReader(made.first()).imageCount() == 2; }, kLong));
  // The one box: where the GIF went.
  ASSERT_TRUE(testsupport::waitFor([&] {
    QFile log(boxes);
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("animgif");
  }, kLong));
  ASSERT_TRUE(running());

  ::kill(pid_t(pid), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(kLong)) << "SIGTERM did not end it";
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  QFile log(boxes);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> shown = log.readAll().split('\n');
  EXPECT_EQ(shown.size(), 2) << "one box, for the GIF: " << shown.join(" / ").toStdString();
}

}  // namespace
