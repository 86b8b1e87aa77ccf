// The banner: its load (folders, tips, placement), its quarter-second close
// that hands over to the main window, Escape, and the author link.
#include "velistrom/startup/frmSplash.h"

#include "common/VarConst.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/startup/Relais.h"
#include "velistrom/startup/Splash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE here only leaves this helper, not the calling test, so a failed open is still
// recorded but the test carries on; Truncate makes a second write replace the earlier content
// rather than append to it.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A stand-in for the main window that counts the hand-overs and when they came.
class SplashTest : public ::testing::Test {
 protected:
  // Both tips-server variables are cleared so no download is tried unless a test sets them, and
  // gTips starts with one known entry so a test can tell whether a tips file was read in its
  // place.
  void SetUp() override {
    qunsetenv("VELISTROM_TIPS_FTP");
    qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
    gTips = QStringList{"language tip"};
    clock.start();
    // The previous main side is kept so TearDown can put it back; the replacement's first callable
    // counts each hand-over and stamps it with the time since SetUp, and its second part is left
    // empty.
    savedMain = startup::mainSide();
    startup::setMainSide({[this] {
                            ++mainShown;
                            mainAfterMs = clock.elapsed();
                          },
                          {}});
  }
  // The banner is destroyed before the main side is restored and the tips list is cleared, so no
  // timer left running can reach the counter, which holds this fixture's pointer.
  void TearDown() override {
    frmSplash.destroyNow();
    startup::setMainSide(savedMain);
    qunsetenv("VELISTROM_TIPS_FTP");
    qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
    gTips.clear();
  }
  // Polls until frmSplash.existing() is null or ms milliseconds pass; nodiscard makes every caller
  // check the result.
  [[nodiscard]] static bool waitGone(int ms) {
    return testsupport::waitFor([] { return !frmSplash.existing(); }, ms);
  }

  QElapsedTimer clock;
  int mainShown = 0;
  startup::MainSide savedMain;
  // Stays -1 until the first hand-over, so a missing hand-over shows up as a failed lower-bound
  // check.
  qint64 mainAfterMs = -1;
};

// Two loads: the first with no data folder, to see it made, and the second with a local tips file
// present, to see it ignored when no server is set.
TEST_F(SplashTest, LoadSettlesTheDataFolderLeavesTheLocalTipsAndSitsAtTheTop) {
  const QString data = testenv::dataHome() + "/Velistrom";
  ASSERT_FALSE(QDir(data).exists());
  frmSplash().Show();
  EXPECT_TRUE(QDir(data).exists()) << "a missing data folder is made";
  EXPECT_EQ(gDossAppli, data);
  EXPECT_FALSE(gDossSys.isEmpty());
  EXPECT_EQ(gTips, QStringList{"language tip"});
  // Destroyed so that the next Show runs the load again, now with the folder already there.
  frmSplash.destroyNow();

  // CRLF endings and a blank line, so any read of this file would change gTips visibly.
  writeFile(data + "/FicTips.txt", "local one\r\n\r\nlocal two\r\nlast line\r\n");
  frmSplash().Show();
  ASSERT_TRUE(frmSplash.existing());
  FrmSplash& s = *frmSplash.existing();
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(gTips, QStringList{"language tip"})
      << "without a server the copy of an earlier start is not read";
  EXPECT_TRUE(testenv::dialogs().shown().empty());

  // PlacerSplash computes the expected left edge and author-label top from the screen size, the
  // banner size, a 0 and the label height; the top edge is checked against 0 separately.
  const SplashLayout want =
      PlacerSplash(vb::Screen.Width(), vb::Screen.Height(), s.Width(), s.Height(), 0, s.lblAuteur.Height());
  EXPECT_EQ(s.Left(), want.left);
  EXPECT_EQ(s.Top(), 0);
  EXPECT_EQ(s.Frame1.Left(), 50);
  EXPECT_EQ(s.Frame1.Width(), s.Width() - 200);
  EXPECT_EQ(s.Frame1.Height(), s.Height() - 200);
  EXPECT_EQ(s.lblAuteur.Top(), want.authorTop);
  // Example: with a frame height H, the label's bottom edge must come out at H - 100.
  EXPECT_EQ(s.lblAuteur.Top() + s.lblAuteur.Height(), s.Frame1.Height() - 100)
      << "the author line sits 100 twips above the frame's bottom";
  EXPECT_EQ(s.lblProductName.Caption(), "Velistrom 2.60");
  EXPECT_EQ(s.lblProductName.Caption(), "Velistrom " VELISTROM_MAJOR_MINOR) << "the project's major.minor";
}

// The 250 ms close timer is the only one running after Show; the 3000 ms wait is a generous bound,
// and 200 rather than 250 leaves room for timer slack.
TEST_F(SplashTest, ClosesAfterAQuarterSecondAndShowsTheMainWindowOnce) {
  frmSplash().Show();
  ASSERT_TRUE(frmSplash.existing());
  EXPECT_EQ(mainShown, 0) << "the main window waits for the banner to close";
  EXPECT_TRUE(frmSplash->Timstart.running());
  EXPECT_EQ(frmSplash->Timstart.Interval(), 250);
  EXPECT_FALSE(frmSplash->TimEffac.running());
  ASSERT_TRUE(waitGone(3000));
  EXPECT_EQ(mainShown, 1);
  EXPECT_GE(mainAfterMs, 200);
  // The extra 400 ms gives a second hand-over time to happen if the timer were still armed.
  QTest::qWait(400);
  EXPECT_EQ(mainShown, 1) << "the banner is not shown again";
}

// Escape ends the program from the event loop, as main() runs it: RunProgram
// returns and the main window never comes. Other keys change nothing.
TEST_F(SplashTest, EscapeEndsTheProgramBeforeTheMainWindow) {
  struct Case {
    Qt::Key key;
    bool ends;
  };
  // A and Return must leave the run to the 1500 ms guard, while Escape must end it well before.
  for (const Case& c : {Case{Qt::Key_A, false}, Case{Qt::Key_Return, false}, Case{Qt::Key_Escape, true}}) {
    mainShown = 0;
    frmSplash().Show();
    ASSERT_TRUE(frmSplash.existing());
    QWidget* w = frmSplash->widget();
    // A form of our own keeps the program running when Escape is not the end.
    vb::Form keepAlive("keepAlive");
    keepAlive.load_();
    // The zero-delay single shot fires only once RunProgram's event loop is running, so the key
    // reaches the banner the way a user's would.
    QTimer::singleShot(0, w, [w, c] { QTest::keyClick(w, c.key); });
    // The guard ends every non-Escape case at 1500 ms; that is why those cases are checked for at
    // least 1400 ms, which leaves room for early firing.
    QTimer guard;  // every case ends by then
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { vb::End(); });
    guard.start(1500);
    QElapsedTimer t;
    t.start();
    vb::RunProgram();
    if (c.ends) {
      EXPECT_LT(t.elapsed(), 200) << "Escape ends the run at once";
      EXPECT_EQ(mainShown, 0) << "no main window after Escape";
      EXPECT_FALSE(frmSplash.existing() && frmSplash.existing()->Visible());
      QTest::qWait(400);
      EXPECT_EQ(mainShown, 0) << "the close timer stopped with the program";
    } else {
      EXPECT_GE(t.elapsed(), 1400) << "key " << c.key << " ended the run";
      EXPECT_EQ(mainShown, 1) << "key " << c.key;
    }
    // Clears every form left from this case, so the next Show starts from a fresh banner.
    vb::resetFormsForTests();
  }
}

// A fake xdg-open placed first on PATH appends its first argument to a log; because "$1" is
// quoted, a URL with ? and ; arrives as one argument and is logged whole.
TEST_F(SplashTest, TheAuthorLineOpensTextOneNinetyEight) {
  const QString bin = testenv::home() + "/bin";
  QDir().mkpath(bin);
  const QString log = testenv::home() + "/opened.log";
  QFile script(bin + "/xdg-open");
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n").toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
  gLng198 = "https://127.0.0.1/author?a=1;b";

  frmSplash().Show();
  ASSERT_TRUE(frmSplash.existing());
  frmSplash->Timstart.setEnabled(false);  // keep the banner while the click is made
  vb::Label& link = frmSplash->lblAuteur;
  EXPECT_EQ(link.MousePointer(), vb::vbCustom);
  QTest::mouseClick(link.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  // PATH is put back right after the click, so the fake opener is found only if it was looked up
  // while the click was handled.
  qputenv("PATH", oldPath);
  gLng198.clear();

  QByteArray opened;
  // The opener runs as a separate process, so the log is polled for up to 5 s rather than read
  // once.
  EXPECT_TRUE(testsupport::waitFor([&] {
    QFile f(log);
    opened = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return !opened.isEmpty();
  }, 5000));
  EXPECT_EQ(opened, "https://127.0.0.1/author?a=1;b\n");
  EXPECT_TRUE(frmSplash.existing()) << "the banner stays";
}

// A server that takes the connection and never answers costs the start the
// connect time-out, no message, and the start goes on.
TEST_F(SplashTest, ASilentTipsServerDoesNotHoldTheStart) {
  testenv::FtpServer::Options o;
  o.mode = testenv::FtpServer::Mode::Silent;
  testenv::FtpServer server(o);
  ASSERT_TRUE(server.started());
  qputenv("VELISTROM_TIPS_FTP", server.url().toUtf8());
  qputenv("VELISTROM_TIPS_FTP_PASSWORD", CodeLigne("secret")->toHex());
  const QString data = testenv::dataHome() + "/Velistrom";
  ASSERT_TRUE(QDir().mkpath(data));
  // An old local copy exists so the test can show that a failed connection does not fall back to
  // reading it.
  writeFile(data + "/FicTips.txt", "old copy\r\nlast\r\n");

  QElapsedTimer t;
  t.start();
  frmSplash().Show();
  const qint64 loadMs = t.elapsed();
  // Nine seconds bounds the whole load, including the connect time-out the silent server causes.
  EXPECT_LT(loadMs, 9000) << "the download is bounded by the platform's time-outs";
  EXPECT_TRUE(testenv::dialogs().shown().empty());
  EXPECT_EQ(gTips, QStringList{"language tip"}) << "no connection: the old copy is not read";
  ASSERT_TRUE(waitGone(3000));
  EXPECT_EQ(mainShown, 1);
}

}  // namespace
