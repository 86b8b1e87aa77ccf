/*
 * Tests the loading of the start's tips and the placement of its banner. AjoutTips turns a file's
 * bytes into tips appended to a list. tipsServerFromEnvironment builds a server from
 * VELISTROM_TIPS_FTP and VELISTROM_TIPS_FTP_PASSWORD. ChargtTips fetches FicTips.txt from a local
 * FtpServer into a folder, replaces the local copy and appends its tips, reporting failures
 * through message boxes answered from a script. The start-call tests go through the globals
 * gDossAppli, gTips and the process environment, so each one sets these and resets them before the
 * next test.
 */
#include "velistrom/startup/TipsDownload.h"

#include "common/VarConst.h"
#include "platform/Hold.h"
#include "platform/forms/Forms.h"
#include "tests/support/Files.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SilentPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/startup/Splash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using testenv::FtpServer;
using namespace std::chrono_literals;

namespace {

using testsupport::readFile;

// A failed open ends only this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Message boxes answered from a script, every box recorded.
struct ScriptedBoxes {
  // Every prompt is recorded in order, whatever the answer was.
  QStringList shown;
  QList<int> answers;  // given in order; then the default button
  // The lambda captures this, so the ScriptedBoxes must outlive every call to the function;
  // Download holds both the boxes and the call.
  MsgBoxFn fn() {
    return [this](const QString& prompt, int buttons, const QString&) {
      shown << prompt;
      if (!answers.isEmpty()) return answers.takeFirst();
      // buttons & 7 keeps only the button set: a Yes/No box gets Yes and any other box gets OK.
      // For example, answers {OK, Yes} followed by a third Yes/No box gives OK, Yes, then Yes.
      return (buttons & 7) == vb::vbYesNo ? int(vb::vbYes) : int(vb::vbOK);
    };
  }
};

// The password is passed in the scrambled form CodeLigne gives, the same form the environment
// variable carries as hex.
TipsServer serverAt(const FtpServer& s, const QByteArray& password = "secret") {
  return TipsServer{"127.0.0.1", s.port(), *CodeLigne(password)};
}

// The tips list starts with one entry, so any tip the download adds shows up after it.
struct Download {
  QString folder = testenv::home();
  QStringList tips{"from the language file"};
  ScriptedBoxes boxes;
  void run(const std::optional<TipsServer>& server) {
    TipsOptions o;
    // Short timeouts of 1 s and 2 s keep each failing connection below the 4 s that the tests
    // check.
    o.timeouts = {1000ms, 2000ms};
    o.msgBox = boxes.fn();
    ChargtTips(folder, tips, server, o);
  }
};

// By AjoutTips' rule the last line is dropped, so kRemote gives two tips and kOldCopy gives only
// "old one".
const QByteArray kRemote = "remote one\r\nremote two\r\nlast line\r\n";
const QByteArray kOldCopy = "old one\r\nold last\r\n";

}  // namespace

TEST(AjoutTips, LinesOfATipsFile) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList tips;
  };
  const Case cases[] = {
      {"three lines give two tips", "a\r\nb\r\nc\r\n", {"a", "b"}},
      {"one line gives none", "a\r\n", {}},
      {"an empty last line lets every tip in", "a\r\nb\r\nc\r\n\r\n", {"a", "b", "c"}},
      {"no line end after the last line", "a\r\nb", {"a"}},
      {"empty lines between tips add nothing", "a\r\n\r\n\r\nb\r\nend\r\n", {"a", "b"}},
      {"blank lines are tips", "  \r\nend\r\n", {"  "}},
      {"LF and lone CR end lines too", "a\nb\rc\r\nend", {"a", "b", "c"}},
      {"empty file", "", {}},
      {"Windows-1252 bytes", "caf\xe9 \x80 \x93ok\x94\r\nend\r\n",
       {QString::fromUtf8("café € “ok”")}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The "kept" entry checks that tips are appended to the list and never replace it.
    QStringList tips{"kept"};
    AjoutTips(k.bytes, tips);
    // As the cases show, the final line is dropped unless an empty line follows it, empty lines
    // never become tips, and lines of spaces do.
    EXPECT_EQ(tips, QStringList{"kept"} + k.tips);
  }
}

TEST(TipsServerFromEnvironment, NeedsAnFtpAddressAndAScrambledPassword) {
  const QByteArray hex = CodeLigne("secret")->toHex();
  struct Case {
    const char* address;
    QByteArray password;
    const char* problem;  // nullptr: configured
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"", "", "no tips server is configured", "", 0},
      {"", hex, "VELISTROM_TIPS_FTP is not", "", 0},
      {"ftp://127.0.0.1:2121", "", "VELISTROM_TIPS_FTP_PASSWORD is not", "", 0},
      {"ftp://127.0.0.1:2121", "abc", "VELISTROM_TIPS_FTP_PASSWORD is not", "", 0},   // odd number of digits
      {"ftp://127.0.0.1:2121", "zz11", "VELISTROM_TIPS_FTP_PASSWORD is not", "", 0},  // not hexadecimal
      {"ftp://127.0.0.1:2121", "4142", "VELISTROM_TIPS_FTP_PASSWORD is not", "", 0},  // too short to descramble
      {"http://127.0.0.1:2121", hex, "VELISTROM_TIPS_FTP is not", "", 0},
      {"ftp://127.0.0.1:2121", hex, nullptr, "127.0.0.1", 2121},
      {"ftp://localhost", hex, nullptr, "localhost", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.address + QByteArray(" ") + k.password).toStdString());
    qputenv("VELISTROM_TIPS_FTP", k.address);
    qputenv("VELISTROM_TIPS_FTP_PASSWORD", k.password);
    QString problem;
    const auto s = tipsServerFromEnvironment(&problem);
    // A server is returned exactly when no problem is expected; otherwise the problem text must
    // begin with the expected prefix.
    ASSERT_EQ(s.has_value(), k.problem == nullptr) << problem.toStdString();
    if (!s) {
      EXPECT_TRUE(problem.startsWith(k.problem)) << problem.toStdString();
      continue;
    }
    EXPECT_EQ(s->host, k.host);
    EXPECT_EQ(s->port, k.port);
    // The stored password must descramble back to the plain one that was given.
    EXPECT_EQ(DecodLigne(s->scrambledPassword), "secret");
  }
  // Both variables are cleared so that later tests see no configured server.
  qunsetenv("VELISTROM_TIPS_FTP");
  qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
}

TEST(ChargtTips, DownloadReplacesTheLocalCopyAndAddsItsTips) {
  FtpServer server({});
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", kRemote);
  Download d;
  write(d.folder + "/FicTips.txt", kOldCopy);
  d.run(serverAt(server));
  EXPECT_TRUE(d.boxes.shown.isEmpty()) << d.boxes.shown.join(" / ").toStdString();
  EXPECT_EQ(d.tips, (QStringList{"from the language file", "remote one", "remote two"}));
  // Line ends are normalised before comparing, so the copy may be saved with either LF or CRLF.
  EXPECT_EQ(readFile(d.folder + "/FicTips.txt").replace("\r\n", "\n"),
            QByteArray(kRemote).replace("\r\n", "\n"));
}

TEST(ChargtTips, RefusedDirectoryAnsweredYesClosesAndTheGetFailsToo) {
  FtpServer::Options o;
  o.mode = FtpServer::Mode::RefuseDir;
  FtpServer server(o);
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", kRemote);
  Download d;
  write(d.folder + "/FicTips.txt", kOldCopy);
  // The three answers meet the three boxes in order: OK to the refused directory, Yes to closing,
  // and No to the failed get.
  d.boxes.answers = {vb::vbOK, vb::vbYes, vb::vbNo};
  d.run(serverAt(server));
  EXPECT_EQ(d.boxes.shown, (QStringList{"rcd Extd Err: 550 550 Permission denied.",
                                        "rcd Err: 12003\r\nClose Connection and Session?",
                                        "FtpGetFile Err: 6\r\nClose Connection and Session?"}));
  // The copy of an earlier start is read instead.
  EXPECT_EQ(d.tips, (QStringList{"from the language file", "old one"}));
  EXPECT_EQ(readFile(d.folder + "/FicTips.txt"), kOldCopy);
}

// Answering No to closing keeps the session open, and the get is then made from the login
// directory, whose "top tip\r\nend" gives one tip.
TEST(ChargtTips, RefusedDirectoryAnsweredNoFetchesFromTheLoginDirectory) {
  FtpServer::Options o;
  o.mode = FtpServer::Mode::RefuseDir;
  FtpServer server(o);
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", kRemote);
  server.put("FicTips.txt", "top tip\r\nend\r\n");
  Download d;
  d.boxes.answers = {vb::vbOK, vb::vbNo};
  d.run(serverAt(server));
  EXPECT_EQ(d.boxes.shown.size(), 2);
  EXPECT_EQ(d.tips, (QStringList{"from the language file", "top tip"}));
}

// Each case fails before any transfer begins: no box is shown, and the old copy is neither read
// nor changed.
TEST(ChargtTips, NoConnectionEndsSilentlyWithoutReadingTheLocalCopy) {
  const int closedPort = FtpServer::closedPort();
  ASSERT_GT(closedPort, 0);

  FtpServer::Options refuse;
  refuse.mode = FtpServer::Mode::RefuseLogin;
  FtpServer refusing(refuse);
  FtpServer::Options silent;
  silent.mode = FtpServer::Mode::Silent;
  FtpServer mute(silent);
  FtpServer normal({});
  ASSERT_TRUE(refusing.started() && mute.started() && normal.started());

  struct Case {
    const char* name;
    TipsServer server;
  };
  const Case cases[] = {
      {"login refused", serverAt(refusing)},
      {"wrong password", serverAt(normal, "wrong")},
      {"closed port", TipsServer{"127.0.0.1", closedPort, *CodeLigne("secret")}},
      {"server never answers", serverAt(mute)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Download d;
    write(d.folder + "/FicTips.txt", kOldCopy);
    QElapsedTimer clock;
    clock.start();
    d.run(k.server);
    // The 1 s and 2 s timeouts together bound the silent server case; 4000 ms leaves a margin for
    // the test's own setup.
    EXPECT_LT(clock.elapsed(), 4000);  // timeouts of 1 s + 2 s
    EXPECT_TRUE(d.boxes.shown.isEmpty());
    EXPECT_EQ(d.tips, QStringList{"from the language file"});
    EXPECT_EQ(readFile(d.folder + "/FicTips.txt"), kOldCopy);
  }
}

// A quit signal while a server that never answers holds the download: it gives
// up at once, long before its timeouts, with no box and without reading the
// local copy (the program is going).
TEST(ChargtTips, AQuitSignalGivesTheDownloadUpAtOnce) {
  // The handlers take the SIGTERM sent below, so the signal does not end the test process itself.
  vb::installSessionEndHandlers();
  testsupport::SilentPort silent;
  ASSERT_GT(silent.port(), 0);
  Download d;
  write(d.folder + "/FicTips.txt", kOldCopy);
  QElapsedTimer clock;
  clock.start();
  std::atomic<qint64> signalled{-1};
  // The thread waits until the download connects to the silent port, notes the time, and then
  // signals this process.
  std::thread quit([&] {
    if (!silent.take(30000)) return;
    signalled = clock.elapsed();
    ::kill(::getpid(), SIGTERM);
  });
  TipsOptions o;
  // 30 s timeouts mean that only the signal can end the download within the 6 s checked below.
  o.timeouts = {30s, 30s};
  o.msgBox = d.boxes.fn();
  ChargtTips(d.folder, d.tips, TipsServer{"127.0.0.1", silent.port(), *CodeLigne("secret")}, o);
  const qint64 ended = clock.elapsed();
  quit.join();
  // signalled stays at -1 when no connection ever came, so the timing check would mean nothing.
  ASSERT_GE(signalled, 0) << "the download never connected";
  EXPECT_LT(ended - signalled, 6000);
  EXPECT_TRUE(d.boxes.shown.isEmpty());
  EXPECT_EQ(d.tips, QStringList{"from the language file"});
  EXPECT_EQ(readFile(d.folder + "/FicTips.txt"), kOldCopy);
  // Taken by the loop before the next test.
  EXPECT_TRUE(testsupport::waitFor([] { return platform::sessionEndAsked().load(); }, 3000));
}

TEST(ChargtTips, TransferCutInTheMiddleKeepsTheOldCopy) {
  QByteArray big;
  // 3000 lines is more than the server sends before the cut set below.
  for (int i = 0; i < 3000; ++i) big += "remote tip " + QByteArray::number(i) + "\r\n";
  FtpServer::Options o;
  o.mode = FtpServer::Mode::CutTransfer;
  o.cutAfter = 2000;
  FtpServer server(o);
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", big);
  Download d;
  write(d.folder + "/FicTips.txt", kOldCopy);
  // The single box, about the cut transfer, is answered No.
  d.boxes.answers = {vb::vbNo};
  d.run(serverAt(server));
  ASSERT_EQ(d.boxes.shown.size(), 1);
  EXPECT_TRUE(d.boxes.shown[0].startsWith("FtpGetFile Err: 12030")) << d.boxes.shown[0].toStdString();
  EXPECT_EQ(readFile(d.folder + "/FicTips.txt"), kOldCopy);
  EXPECT_EQ(d.tips, (QStringList{"from the language file", "old one"}));
  // Hidden files are listed too, so any partial file left next to the copy would fail this check.
  EXPECT_EQ(QDir(d.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"FicTips.txt"});
}

TEST(ChargtTips, WithoutAServerEndsSilentlyWithoutReadingTheLocalCopy) {
  Download d;
  write(d.folder + "/FicTips.txt", kOldCopy);
  d.run(std::nullopt);
  EXPECT_TRUE(d.boxes.shown.isEmpty());
  EXPECT_EQ(d.tips, QStringList{"from the language file"});
  EXPECT_EQ(readFile(d.folder + "/FicTips.txt"), kOldCopy);

  // The start's call, with no server configured or a malformed one.
  ASSERT_TRUE(PrepDossiers());
  // PrepDossiers sets gDossAppli, the folder that the argument-less ChargtTips reads and writes.
  write(gDossAppli + "/FicTips.txt", kOldCopy);
  const QByteArray hex = CodeLigne("secret")->toHex();
  // The three environments are: no server at all, a scheme other than ftp, and a password that is
  // not hexadecimal.
  const QByteArray environments[][2] = {
      {"", ""}, {"http://127.0.0.1:21", hex}, {"ftp://127.0.0.1:21", "zz"}};
  for (const auto& env : environments) {
    SCOPED_TRACE((env[0] + " " + env[1]).toStdString());
    qputenv("VELISTROM_TIPS_FTP", env[0]);
    qputenv("VELISTROM_TIPS_FTP_PASSWORD", env[1]);
    // gTips is reset on each pass, so a tip added by an earlier pass cannot hide one added by this
    // pass.
    gTips = QStringList{"language tip"};
    ChargtTips();
    EXPECT_EQ(gTips, QStringList{"language tip"});
    // Even a malformed configuration shows no box through the shared dialog service.
    EXPECT_TRUE(testenv::dialogs().shown().empty());
  }
  qunsetenv("VELISTROM_TIPS_FTP");
  qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
  gTips.clear();
}

TEST(ChargtTips, StartCallUsesTheDataFolderAndTheEnvironment) {
  FtpServer server({});
  ASSERT_TRUE(server.started());
  server.put("www/FicTips.txt", kRemote);
  qputenv("VELISTROM_TIPS_FTP", server.url().toUtf8());
  qputenv("VELISTROM_TIPS_FTP_PASSWORD", CodeLigne("secret")->toHex());
  ASSERT_TRUE(PrepDossiers());
  // The start's folder is Velistrom under the test's XDG data home.
  EXPECT_EQ(gDossAppli, testenv::dataHome() + "/Velistrom");
  gTips = QStringList{"language tip"};
  ChargtTips();
  // The variables are cleared right after the call, so the tests that follow see no server.
  qunsetenv("VELISTROM_TIPS_FTP");
  qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
  EXPECT_EQ(gTips, (QStringList{"language tip", "remote one", "remote two"}));
  EXPECT_TRUE(QFile::exists(gDossAppli + "/FicTips.txt"));
  gTips.clear();
}

TEST(ChargtTips, StartCallReportsThroughTheMessageBoxes) {
  FtpServer::Options o;
  o.mode = FtpServer::Mode::RefuseDir;
  FtpServer server(o);
  ASSERT_TRUE(server.started());
  qputenv("VELISTROM_TIPS_FTP", server.url().toUtf8());
  qputenv("VELISTROM_TIPS_FTP_PASSWORD", CodeLigne("secret")->toHex());
  ASSERT_TRUE(PrepDossiers());
  gTips.clear();
  // Each expected box is matched by its starting text and answered in turn, just like the scripted
  // answers of the direct-call test.
  testenv::dialogs().expectMsgBox("rcd Extd Err: 550", vb::vbOK);
  testenv::dialogs().expectMsgBox("rcd Err: 12003", vb::vbYes);
  testenv::dialogs().expectMsgBox("FtpGetFile Err: 6", vb::vbNo);
  ChargtTips();
  qunsetenv("VELISTROM_TIPS_FTP");
  qunsetenv("VELISTROM_TIPS_FTP_PASSWORD");
  testenv::dialogs().verify();
  const auto& shown = testenv::dialogs().shown();
  ASSERT_EQ(shown.size(), 3u);
  // The second box, asking whether to close, must offer Yes and No.
  EXPECT_EQ(shown[1].buttons, vb::vbYesNo);
  EXPECT_TRUE(gTips.isEmpty());
}

TEST(PlacerSplash, CentredOrRightAlignedAtTheTop) {
  struct Case {
    int screenW, screenH, w, h;
    int left;
  };
  // A splash that fits is centred, e.g. (28800 - 16035) / 2 = 6382. On a narrower screen, left =
  // 12000 - 16035 = -4035, so the right edges meet.
  const Case cases[] = {
      {28800, 16200, 16035, 1995, (28800 - 16035) / 2},
      {12000, 9000, 16035, 1995, 12000 - 16035},  // narrower screen: right edges meet
      {28800, 1500, 16035, 1995, 28800 - 16035},  // lower screen counts too
  };
  for (const Case& k : cases) {
    const SplashLayout l = PlacerSplash(k.screenW, k.screenH, k.w, k.h, 0, 180);
    EXPECT_EQ(l.left, k.left);
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(l.frameWidth, k.w - 200);
    EXPECT_EQ(l.frameHeight, k.h - 200);
    // authorTop is the height less 200 for the frame, less the 180 passed in, less 100; for h =
    // 1995 that is 1515.
    EXPECT_EQ(l.authorTop, k.h - 200 - 180 - 100);
  }
}
