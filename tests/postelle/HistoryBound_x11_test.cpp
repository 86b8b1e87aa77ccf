// The built Postelle started as a process on X with an upload history far over
// its read bound (a sparse file, no disk taken): it starts as fast as with an
// empty history, says why in the language chosen, obeys a quit signal at once
// and leaves the file as it was.
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

// Xlib last: its macros clash with Qt.
#include <X11/Xlib.h>

#include "tests/support/XProperty.h"

namespace {

constexpr int kLong = 30000;  // ms: a loaded machine may be slow, never this slow

// True when a managed window of pid is on the screen.
bool fenetreMontree(qint64 pid) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  bool montree = false;
  for (Window w : testsupport::property32(d, DefaultRootWindow(d), "_NET_CLIENT_LIST")) {
    const QList<unsigned long> p = testsupport::property32(d, w, "_NET_WM_PID");
    XWindowAttributes wa{};
    if (!p.isEmpty() && qint64(p.first()) == pid && XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable)
      montree = true;
  }
  XCloseDisplay(d);
  return montree;
}

struct Lance : QProcess {
  ~Lance() override {
    if (state() == QProcess::NotRunning) return;
    kill();
    waitForFinished(5000);
  }
};

class PostelleStarted : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(programme())) << "Postelle is not built";
    ASSERT_TRUE(QDir().mkpath(donnees() + "/tempocapt"));
    QFile spoken(donnees() + "/spoken.txt");
    ASSERT_TRUE(spoken.open(QIODevice::WriteOnly));
    spoken.write("ConstPRJF\r\n");
    spoken.close();
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(image(), "JPG"));
  }
  static QString programme() { return testenv::binDir() + "/Postelle"; }
  QString donnees() const { return dir_.filePath("data/Velistrom"); }
  QString histo() const { return donnees() + "/historforum.txt"; }
  QString image() const { return donnees() + "/tempocapt/Capt.jpg"; }
  QString boites() const { return dir_.filePath("boxes.log"); }

  // The ms until the window shows, -1 when it does not.
  qint64 demarrer(Lance& p) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_DATA_HOME", dir_.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("VELISTROM_MSGBOX_LOG", boites());
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    p.start(programme(), {image()});
    if (!p.waitForStarted(kLong)) return -1;
    const bool montree = testsupport::waitFor([&] { return fenetreMontree(p.processId()); }, kLong);
    return montree ? t.elapsed() : -1;
  }
  // The ms until it has ended after a SIGTERM, -1 when it runs on.
  static qint64 terminer(Lance& p) {
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    return p.waitForFinished(kLong) ? t.elapsed() : -1;
  }

  QTemporaryDir dir_;
};

TEST_F(PostelleStarted, AHistoryFarOverItsBoundStartsAsAnEmptyOneAndIsLeftAsItWas) {
  Lance vide;
  const qint64 tempsVide = demarrer(vide);
  ASSERT_GE(tempsVide, 0) << "no window with an empty history";
  ASSERT_GE(terminer(vide), 0);
  QFile::remove(boites());

  {
    QFile f(histo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(qint64(8) << 30));
  }
  struct stat avant {};
  ASSERT_EQ(::stat(QFile::encodeName(histo()).constData(), &avant), 0);

  Lance p;
  const qint64 temps = demarrer(p);
  ASSERT_GE(temps, 0) << "no window";
  EXPECT_LE(temps, tempsVide + 2000) << "an empty history shows it in " << tempsVide << " ms";
  QFile f(boites());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString dit = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(dit.contains(histo() + " » dépasse 4 Mo")) << dit.toStdString();

  const qint64 fin = terminer(p);
  ASSERT_GE(fin, 0) << "runs on after SIGTERM";
  EXPECT_LE(fin, 3000);
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);

  struct stat apres {};
  ASSERT_EQ(::stat(QFile::encodeName(histo()).constData(), &apres), 0);
  EXPECT_EQ(apres.st_size, avant.st_size);
  EXPECT_EQ(apres.st_blocks, avant.st_blocks) << "written into";
  EXPECT_EQ(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
  EXPECT_EQ(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec);
}

}  // namespace
