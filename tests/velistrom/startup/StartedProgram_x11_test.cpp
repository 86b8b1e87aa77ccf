// The built program started as a process on X, judged by its windows, its
// capture folders and what it loaded: one Velistrom per user and display, and
// a start that loads only what the main window needs.
#include "common/VarConst.h"
#include "tests/support/FtpServer.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/SilentPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"
#include "tests/support/XTestKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/XProperty.h"

namespace {

constexpr int kLong = 30000;  // ms: a loaded machine may be slow, never this slow

// The selection the running Velistrom of this user holds.
QByteArray oneCopySelection() { return "_Velistrom_ONE_COPY_U" + QByteArray::number(uint(getuid())); }

// The main window of a process on one display, as another client sees it.
class MainWindowOf {
 public:
  explicit MainWindowOf(const QString& display) : d_(XOpenDisplay(display.toLocal8Bit().constData())) {}
  ~MainWindowOf() {
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }

  // The managed window of pid whose title starts "Velistrom - ", or 0.
  Window find(qint64 pid) const {
    XSync(d_, False);
    for (Window w : windows(DefaultRootWindow(d_), "_NET_CLIENT_LIST")) {
      const QList<Window> p = windows(w, "_NET_WM_PID");
      char* name = nullptr;
      const bool titled = XFetchName(d_, w, &name) && name && QByteArray(name).startsWith("Velistrom - ");
      if (name) XFree(name);
      if (titled && !p.isEmpty() && qint64(p.first()) == pid) return w;
    }
    return 0;
  }
  // Whether any window of pid is on the screen (the start's banner, flags,
  // main window, tip or a box alike).
  bool showsAny(qint64 pid) const {
    XSync(d_, False);
    for (Window w : windows(DefaultRootWindow(d_), "_NET_CLIENT_LIST")) {
      const QList<Window> p = windows(w, "_NET_WM_PID");
      if (!p.isEmpty() && qint64(p.first()) == pid && viewable(w)) return true;
    }
    return false;
  }
  bool viewable(Window w) const {
    XWindowAttributes wa{};
    return w && XGetWindowAttributes(d_, w, &wa) && wa.map_state == IsViewable;
  }
  bool active(Window w) const {
    const QList<Window> a = windows(DefaultRootWindow(d_), "_NET_ACTIVE_WINDOW");
    return !a.isEmpty() && a.first() == w;
  }
  void minimise(Window w) {
    XIconifyWindow(d_, w, DefaultScreen(d_));
    XSync(d_, False);
  }
  Window selectionOwner() const {
    return XGetSelectionOwner(d_, XInternAtom(d_, oneCopySelection().constData(), False));
  }

 private:
  QList<Window> windows(Window w, const char* prop) const { return testsupport::property32(d_, w, prop); }

  Display* d_;
};

// Another client holding the running copy's selection, as a stray program or a
// copy that dies while a later start asks it might.
class SelectionHolder {
 public:
  explicit SelectionHolder(const QString& display) : d_(XOpenDisplay(display.toLocal8Bit().constData())) {
    if (!d_) return;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    selection_ = XInternAtom(d_, oneCopySelection().constData(), False);
  }
  ~SelectionHolder() { close(); }

  bool take() {
    if (!d_) return false;
    XSetSelectionOwner(d_, selection_, w_, CurrentTime);
    return XGetSelectionOwner(d_, selection_) == w_;
  }
  // True when a request for the selection came (it stays unanswered).
  bool asked() {
    bool came = false;
    while (d_ && XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
      came = came || (e.type == SelectionRequest && e.xselectionrequest.selection == selection_);
    }
    return came;
  }
  // Leaves at the first request for the selection, unanswered; false when none came.
  bool closeAtFirstRequest(int ms) {
    QElapsedTimer t;
    t.start();
    while (d_ && t.elapsed() < ms) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == SelectionRequest && e.xselectionrequest.selection == selection_) {
          close();
          return true;
        }
      }
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      ::poll(&p, 1, 50);
    }
    return false;
  }
  void close() {
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
  }

 private:
  Display* d_;
  Window w_ = 0;
  Atom selection_ = 0;
};

// The same account for every start: one home, one data folder.
class Account {
 public:
  Account() {
    QDir().mkpath(dir_.filePath("home"));
    QDir().mkpath(data() + "/Velistrom");
    QFile spoken(data() + "/Velistrom/spoken.txt");
    if (spoken.open(QIODevice::WriteOnly)) spoken.write("ConstPRJA\r\n");
  }
  QString data() const { return dir_.filePath("data"); }
  QString boxes() const { return dir_.filePath("boxes.log"); }

  // extra: variables set for this start only.
  void start(QProcess& p, const QString& display, const QList<std::pair<QString, QString>>& extra = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.filePath("home"));
    env.insert("XDG_DATA_HOME", data());
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VELISTROM_MSGBOX_LOG", boxes());
    env.remove("VELISTROM_TIPS_FTP");
    // The plug-ins beside the program, as installed.
    env.remove("VELISTROM_SOUND_PLUGIN");
    env.remove("VELISTROM_FTP_PLUGIN");
    for (const auto& [name, value] : extra) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testenv::binDir() + "/Velistrom", {});
  }
  // Every capture folder (tempocapt, tempocapt922, ...) and every capture in them.
  QStringList entries(const QString& pattern) const {
    QStringList out;
    QDirIterator it(data() + "/Velistrom", {pattern}, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
  }

 private:
  QTemporaryDir dir_{QDir::tempPath() + "/velistrom-onecopy-XXXXXX"};
};

// A started program, ended (SIGKILL) when the test is done with it.
struct Started : QProcess {
  ~Started() override {
    if (state() == QProcess::NotRunning) return;
    kill();
    waitForFinished(5000);
  }
};

class StartedProgramX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(testenv::binDir() + "/Velistrom")) GTEST_SKIP() << "Velistrom not built";
    if (!desk.ok()) GTEST_SKIP() << "no X display";
  }
  Window waitMain(QProcess& p, MainWindowOf& on) {
    Window w = 0;
    const bool shown = testsupport::waitFor([&] { return (w = on.find(p.processId())) && on.viewable(w); }, 3 * kLong);
    return shown ? w : 0;
  }

  // A later start; the ms it took to end, or -1 when it runs on.
  qint64 laterStart(QProcess& p) {
    QElapsedTimer t;
    t.start();
    account.start(p, display);
    return p.waitForFinished(kLong) ? t.elapsed() : -1;
  }
  // Minimised, asked again while the start may still show the window anew.
  bool minimise(Window main) {
    return testsupport::waitFor([&] {
      if (desk.viewable(main)) desk.minimise(main);
      return !desk.viewable(main);
    }, kLong);
  }
  // The main window minimised, a later start gives way at once and the
  // window comes back, active.
  void expectCalledForward(QProcess& later, Window main) {
    ASSERT_TRUE(minimise(main)) << "the window did not minimise";
    const qint64 ms = laterStart(later);
    ASSERT_GE(ms, 0) << "the later start runs on";
    EXPECT_LT(ms, kHandOver) << "the running copy did not answer at once";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return desk.viewable(main) && desk.active(main); }, kLong))
        << "the first program's window was not restored and activated";
  }
  bool keyboardGrabbed() const {
    Display* d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d) return false;
    const int r = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (r == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    XCloseDisplay(d);
    return r == AlreadyGrabbed;
  }

  // A start that gives way ends well before the 3 s it would wait for a
  // running copy that keeps the selection but never answers.
  static constexpr qint64 kHandOver = 1500;
  // A start facing such a copy: those 3 s and the start around them.
  static constexpr qint64 kSilentOwner = 5000;
  const QString display = qEnvironmentVariable("DISPLAY");
  MainWindowOf desk{display};
  Account account;
};

TEST_F(StartedProgramX11, ASecondStartCallsTheFirstForwardAndEndsAndOneHotkeyMakesOneCapture) {
  testsupport::XTestInput keys;
  if (!keys.ok()) GTEST_SKIP() << "no XTest";
  Started first, second;
  account.start(first, display);
  const Window main = waitMain(first, desk);
  ASSERT_NE(main, 0u) << "no main window";

  expectCalledForward(second, main);
  EXPECT_EQ(account.entries("tempocapt*").size(), 1) << account.entries("tempocapt*").join(", ").toStdString();

  // Ctrl+F held until the program (it polls the keys) has made its capture.
  keys.press("Control_L");
  keys.press("f");
  const bool captured = testsupport::waitFor([&] { return !account.entries("Captprov_*.bmp").isEmpty(); }, kLong);
  keys.release("f");
  keys.release("Control_L");
  keys.sync();
  ASSERT_TRUE(captured) << "no capture";
  EXPECT_TRUE(testsupport::waitFor([&] { return desk.viewable(main); }, kLong));
  EXPECT_EQ(account.entries("Captprov_*.bmp").size(), 1) << account.entries("Captprov_*").join(", ").toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
}

// Ctrl+F already held when the program starts, before it watches the keys:
// the chord counts from the first poll, and a held chord makes one capture.
TEST_F(StartedProgramX11, AChordHeldBeforeTheKeyWatchStartsMakesOneCapture) {
  testsupport::XTestInput keys;
  if (!keys.ok()) GTEST_SKIP() << "no XTest";
  keys.press("Control_L");
  keys.press("f");
  keys.sync();
  Started p;
  account.start(p, display);
  const bool captured =
      testsupport::waitFor([&] { return !account.entries("Captprov_*.bmp").isEmpty(); }, kLong) &&
      waitMain(p, desk) != 0;
  // Held on for ten polls more once the window is back: no second capture.
  if (captured) QTest::qWait(1000);
  keys.release("f");
  keys.release("Control_L");
  keys.sync();
  ASSERT_TRUE(captured) << "the chord held from the start made no capture";
  EXPECT_NE(waitMain(p, desk), 0u);
  EXPECT_EQ(account.entries("Captprov_*.bmp").size(), 1) << account.entries("Captprov_*").join(", ").toStdString();
}

// The overlay stays loaded, hidden, after its first capture: that must not
// keep the main window from coming forward.
TEST_F(StartedProgramX11, AfterARegionCaptureASecondStartStillCallsTheFirstForward) {
  testsupport::XTestInput keys;
  if (!keys.ok()) GTEST_SKIP() << "no XTest";
  Started first, second;
  account.start(first, display);
  const Window main = waitMain(first, desk);
  ASSERT_NE(main, 0u) << "no main window";

  // Ctrl+Z held until the overlay, in place, holds the keyboard; Return takes the region.
  keys.press("Control_L");
  keys.press("z");
  keys.sync();
  const bool overlay = testsupport::waitFor([&] { return keyboardGrabbed(); }, kLong);
  keys.release("z");
  keys.release("Control_L");
  keys.sync();
  ASSERT_TRUE(overlay) << "no overlay";
  keys.tap("Return");
  keys.sync();
  ASSERT_TRUE(testsupport::waitFor([&] { return !account.entries("Captprov_*.bmp").isEmpty(); }, kLong))
      << "no capture";
  ASSERT_TRUE(testsupport::waitFor([&] { return desk.viewable(main) && !keyboardGrabbed(); }, kLong))
      << "the overlay did not give the main window back";

  expectCalledForward(second, main);
}

// The selection's owner may vanish while a start asks it (killed, or not a
// copy of ours at all): the start then takes the selection and runs.
TEST_F(StartedProgramX11, AnOwnerThatLeavesAtTheRequestLetsTheStartRun) {
  SelectionHolder holder(display);
  ASSERT_TRUE(holder.take());
  Started next;
  account.start(next, display);
  ASSERT_TRUE(holder.closeAtFirstRequest(kLong)) << "the start asked nothing";
  EXPECT_NE(waitMain(next, desk), 0u) << "the start gave way to an owner that had gone";
}

// A copy that keeps the selection but never answers is taken as busy: the
// next start asks it, waits its few seconds and gives way.
TEST_F(StartedProgramX11, AnOwnerThatNeverAnswersHoldsTheNextStartAFewSecondsOnly) {
  SelectionHolder silent(display);
  ASSERT_TRUE(silent.take());
  Started next;
  const qint64 ms = laterStart(next);
  ASSERT_GE(ms, 0) << "the start did not end";
  EXPECT_LT(ms, kSilentOwner) << "the start waited too long for an answer";
  EXPECT_EQ(next.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(next.exitCode(), 0);
  EXPECT_TRUE(silent.asked()) << "the start gave way without asking";
}

// A quit signal while the start waits for that answer, before the program has
// its application: kept, it ends the start as a session end does (status 0),
// not by the signal's default end.
TEST_F(StartedProgramX11, AQuitSignalDuringTheOneCopyWaitEndsTheStartCleanly) {
  SelectionHolder silent(display);
  ASSERT_TRUE(silent.take());
  Started next;
  account.start(next, display);
  ASSERT_TRUE(testsupport::waitFor([&] { return silent.asked(); }, kLong)) << "the start asked nothing";
  ::kill(pid_t(next.processId()), SIGTERM);
  ASSERT_TRUE(next.waitForFinished(kLong)) << "the start did not end";
  EXPECT_EQ(next.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
  EXPECT_EQ(next.exitCode(), 0);
}

// Another client takes the selection, then ends: the running copy takes it
// back, so a later start still gives way instead of running beside it.
TEST_F(StartedProgramX11, AfterAnotherClientTookTheSelectionAndLeftALaterStartStillGivesWay) {
  Started first, third;
  account.start(first, display);
  ASSERT_NE(waitMain(first, desk), 0u) << "no main window";
  const Window mine = desk.selectionOwner();
  ASSERT_NE(mine, Window(None));
  {
    SelectionHolder thief(display);
    ASSERT_TRUE(thief.take());
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return desk.selectionOwner() == mine; }, kLong))
      << "the running copy did not take its selection back";
  const qint64 ms = laterStart(third);
  ASSERT_GE(ms, 0) << "the later start runs beside the first";
  EXPECT_LT(ms, kHandOver);
  EXPECT_EQ(third.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(StartedProgramX11, AKilledProgramLeavesNothingThatStopsTheNextStart) {
  Started killed, next;
  account.start(killed, display);
  ASSERT_NE(waitMain(killed, desk), 0u) << "no main window";
  killed.kill();  // SIGKILL: no clean-up of any kind
  ASSERT_TRUE(killed.waitForFinished(5000));
  account.start(next, display);
  EXPECT_NE(waitMain(next, desk), 0u) << "the start after the kill did not run";
}

// The GL driver (Mesa's and LLVM's libraries) is for the web windows alone: it
// is loaded when one opens, never by the start. So are Qt Multimedia, for the
// capture sounds, and libcurl, for the tips download of a configured server.
TEST_F(StartedProgramX11, TheStartToTheMainWindowLoadsNoGlDriverSoundNorFtp) {
  Started p;
  account.start(p, display);
  ASSERT_NE(waitMain(p, desk), 0u) << "no main window";
  QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray loaded = maps.readAll();
  for (const char* library : {"libGLX_mesa", "_dri.so", "libLLVM", "libEGL_mesa", "libQt6Multimedia",
                              "libcurl", "velistrom_sound.so", "velistrom_ftp.so"})
    EXPECT_FALSE(loaded.contains(library)) << library << " loaded at start";
}

// A configured tips server is the one reason for the start to load libcurl.
TEST_F(StartedProgramX11, WithATipsServerTheStartDownloadsTheTipsThroughItsFtpPlugIn) {
  testenv::FtpServer server({});
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", "a tip from the server\r\n\r\n");
  Started p;
  account.start(p, display, {{"VELISTROM_TIPS_FTP", server.url()},
                             {"VELISTROM_TIPS_FTP_PASSWORD", QString::fromLatin1(CodeLigne("secret")->toHex())}});
  const QString copy = account.data() + "/Velistrom/FicTips.txt";
  EXPECT_TRUE(testsupport::waitFor([&] { return QFile::exists(copy); }, kLong)) << "no tips downloaded";
  ASSERT_NE(waitMain(p, desk), 0u) << "no main window";
  QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_TRUE(maps.readAll().contains("velistrom_ftp.so"));
}

// A quit signal while the start waits on a tips server that takes the
// connection and never answers: the download is given up, nothing more of the
// start shows or loads (no main window, no tip, no settings file made), and the
// program ends at once with status 0.
TEST_F(StartedProgramX11, AQuitSignalDuringTheTipsDownloadEndsTheStartAtOnce) {
  const QString password = QString::fromLatin1(CodeLigne("secret")->toHex());
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    testsupport::SilentPort silent;
    ASSERT_GT(silent.port(), 0);
    Started p;
    QElapsedTimer start;
    start.start();
    account.start(p, display, {{"VELISTROM_TIPS_FTP", "ftp://127.0.0.1:" + QString::number(silent.port())},
                               {"VELISTROM_TIPS_FTP_PASSWORD", password}});
    ASSERT_TRUE(silent.take(kLong)) << "the start never reached the download";
    // 1 s into the start, and the download under way (it waits 4 s for a greeting).
    ASSERT_TRUE(testsupport::waitFor([&] { return start.elapsed() >= 1000; }));
    ASSERT_EQ(p.state(), QProcess::Running);
    ASSERT_FALSE(desk.showsAny(p.processId())) << "something showed before the signal";
    ::kill(pid_t(p.processId()), sig);
    QElapsedTimer since;
    since.start();
    bool shown = false;
    const bool ended = testsupport::waitFor([&] {
      shown = shown || desk.showsAny(p.processId());
      return p.state() == QProcess::NotRunning;
    }, kLong);
    ASSERT_TRUE(ended) << "still running " << since.elapsed() << " ms after the signal";
    EXPECT_LT(since.elapsed(), 6000);
    EXPECT_FALSE(shown) << "a window of the start showed after the signal";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(account.boxes())) << "a box came";
    EXPECT_FALSE(QFile::exists(account.data() + "/Velistrom/params.txt")) << "the main window loaded";
  }
}

TEST_F(StartedProgramX11, EachDisplayRunsItsOwnProgram) {
  if (!testsupport::PrivateDisplay::available()) GTEST_SKIP() << "no Xvfb or openbox";
  testsupport::PrivateDisplay other;
  ASSERT_TRUE(other.start()) << other.failure().toStdString();
  MainWindowOf there(other.name());
  ASSERT_TRUE(there.ok());
  Started here, away;
  account.start(here, display);
  ASSERT_NE(waitMain(here, desk), 0u) << "no main window here";
  account.start(away, other.name());
  EXPECT_NE(waitMain(away, there), 0u) << "no main window on the second display";
  EXPECT_EQ(here.state(), QProcess::Running);
}

}  // namespace
