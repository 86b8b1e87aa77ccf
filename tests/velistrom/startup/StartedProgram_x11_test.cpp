// The built program started as a process on X, judged by its windows, its
// capture folders and what it loaded: one Velistrom per user and display, and
// a start that loads only what the main window needs.
#include "common/VarConst.h"
#include "tests/support/FtpServer.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"
#include "tests/support/XTestKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/XProperty.h"

namespace {

constexpr int kLong = 30000;  // ms: a loaded machine may be slow, never this slow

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

 private:
  QList<Window> windows(Window w, const char* prop) const { return testsupport::property32(d_, w, prop); }

  Display* d_;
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

  // extra: variables set for this start only.
  void start(QProcess& p, const QString& display, const QList<std::pair<QString, QString>>& extra = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.filePath("home"));
    env.insert("XDG_DATA_HOME", data());
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VELISTROM_MSGBOX_LOG", dir_.filePath("boxes.log"));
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

  // Asked again while the start may still show the window anew.
  ASSERT_TRUE(testsupport::waitFor([&] {
    if (desk.viewable(main)) desk.minimise(main);
    return !desk.viewable(main);
  }, kLong)) << "the window did not minimise";
  account.start(second, display);
  ASSERT_TRUE(second.waitForFinished(10000)) << "the second start runs on";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(testsupport::waitFor([&] { return desk.viewable(main) && desk.active(main); }, kLong))
      << "the first program's window was not restored and activated";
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
