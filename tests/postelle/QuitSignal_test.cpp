// A quit signal while Postelle waits for a slow image host: the upload is given
// up and the program ends as its unload does, at once; one that comes once the
// host's answer is in keeps the upload.
#include "platform/Hold.h"
#include "postelle/HistoForum.h"
#include "tests/support/ChildEntry.h"
#include "tests/postelle/ForumFixture.h"
#include "tests/support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <csignal>

namespace {

using forumtest::Forum;

QString entree(int n) {
  return histo::texteEntree(QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                            "http://h.test/zimage/id" + QString::number(n) + ".php");
}

// The child side of the next test: the window as the program runs it, Upload
// clicked as soon as it shows, the history and the picture in the parent's folder.
VELISTROM_CHILD_ENTRY(UploadsTillAQuitSignal) {
  struct Enfant : Forum {
    void TestBody() override {}
    void envoyer() {
      SetUp();
      const QString parent = qEnvironmentVariable("POSTELLE_QUIT_DATA");
      ASSERT_FALSE(parent.isEmpty());
      qputenv("XDG_DATA_HOME", parent.toLocal8Bit());
      vb::installSessionEndHandlers(vb::QuitSignals::EndWhenTheUiThreadWaits);
      FrmForum& f = ouvrir({parent + "/Velistrom/tempocapt/Capt07032026-090504.jpg"});
      f.options.adresseHote = qEnvironmentVariable("POSTELLE_QUIT_HOST");
      QTimer::singleShot(0, [&f] { f.CmdUpload_Click(); });
      EXPECT_EQ(vb::RunProgram(), 0);
      for (const auto& b : testenv::dialogs().shown()) ADD_FAILURE() << "a box: " << b.text.toStdString();
      TearDown();
    }
  } enfant;
  enfant.envoyer();
}

TEST_F(Forum, AQuitSignalDuringAnUploadGivesItUpAndEndsAsTheUnloadDoes) {
  testenv::ImageHost host("drip");  // the whole answer takes over a minute
  ASSERT_TRUE(host.started());
  copie();
  QStringList soixante, cinquante;
  for (int i = 1; i <= 60; ++i) (i > 10 ? cinquante : soixante) << '"' + entree(i) + '"';
  soixante += cinquante;

  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    ecrireHisto(soixante);
    const int avant = host.requests().size();
    QProcess p;
    QProcessEnvironment env = testsupport::childEnvironment("UploadsTillAQuitSignal");
    env.insert("POSTELLE_QUIT_DATA", testenv::dataHome());
    env.insert("POSTELLE_QUIT_HOST", host.address());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(testsupport::waitFor([&] { return host.requests().size() > avant; }, 30000)) << "no upload";
    ::kill(pid_t(p.processId()), sig);
    QElapsedTimer t;
    t.start();
    const bool fini = p.waitForFinished(3000);
    if (!fini) {
      p.kill();
      p.waitForFinished();
    }
    ASSERT_TRUE(fini) << "still running " << t.elapsed() << " ms after the signal";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(lignesHisto(), cinquante) << "trimmed to the newest 50, nothing added";
  }
}

// The host's answer is in when the session end comes (run at that moment, as
// a quit signal runs it): the window unloads, trimming the history, but the
// picture is on the host, so its entry is kept and the history trimmed again.
TEST_F(Forum, AnUploadAnsweredAsTheSessionEndsKeepsItsEntry) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  QStringList cinquante;
  for (int i = 1; i <= 50; ++i) cinquante << '"' + entree(i) + '"';
  ecrireHisto(cinquante);
  FrmForum& f = ouvrir({copie()}, &host);
  bool unloaded = false;
  envoi::testing::quandReponseEntiere([&unloaded] {
    QMetaObject::invokeMethod(
        qApp,
        [&unloaded] {
          platform::askSessionEnd();
          vb::EndSession();
          unloaded = !frmForum.isLoaded();
        },
        Qt::BlockingQueuedConnection);
  });
  f.CmdUpload_Click();
  envoi::testing::quandReponseEntiere({});
  EXPECT_TRUE(unloaded) << "the window did not unload during the upload";
  const QString page = host.address() + "/zimage/Xy12_ab-3.z.php";
  EXPECT_EQ(lignesHisto(), cinquante.mid(1) << '"' + histo::texteEntree(vb::Now(), page) + '"');
  EXPECT_TRUE(testenv::dialogs().shown().empty()) << "told to someone as the program goes";
}

}  // namespace
