// Every file the three programs write is written whole or not at all: under a
// file size limit (a full disk) each writer says it failed, the old file stays
// byte for byte, and nothing is left beside it.
#include "common/Raison.h"
#include "platform/FileWrite.h"
#include "platform/Ftp.h"
#include "platform/Imaging.h"
#include "platform/forms/Error.h"
#include "platform/Log.h"
#include "platform/forms/Runtime.h"
#include "postelle/HistoForum.h"
#include "tests/platform/PictureFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/velistrom/gifmaker/GifBuilder.h"
#include "tests/writers/OddFiles.h"
#include "velistrom/core/Params.h"
#include "velistrom/gifmaker/GifAnime.h"
#include "velistrom/mainwin/Sauvegarde.h"
#include "velistrom/startup/FrmChoixLng.h"
#include "velistrom/startup/LangLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/resource.h>

using namespace std::chrono_literals;
using testenv::FtpServer;
using testsupport::readFile;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray historyOf(int entries) {
  QByteArray bytes;
  for (int i = 1; i <= entries; ++i)
    bytes += histo::ligneFichier(histo::texteEntree(QDateTime(QDate(2024, 1, 1), QTime()),
                                                    "http://host/zimage/" + QString::number(i) + ".php"));
  return bytes;
}

QString statusText(platform::ImageStatus s) {
  return s == platform::ImageStatus::Ok ? QString() : "status " + QString::number(platform::statusCode(s));
}

TEST(EveryWriter, AFullDiskKeepsTheOldFileAndLeavesNothingBeside) {
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  const QString ownTooLarge = raison::texteErreur(EFBIG, langue::Langue::Anglais);  // Postelle's own words
  QTemporaryDir sources;
  const QImage picture = fixtures::noise(64, 64);
  const QString frame = sources.filePath("frame.gif");
  std::vector<std::uint8_t> pixels(64 * 64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 % 5 % 2);
  writeFile(frame, gifbuild::simple(64, 64, {qRgb(200, 0, 0), qRgb(255, 255, 255)}, pixels, 0));
  const QString copied = sources.filePath("capture.bmp");
  writeFile(copied, QByteArray(5000, 'b'));
  FtpServer server({});
  ASSERT_TRUE(server.started());
  server.put("FicTips.txt", QByteArray(5000, 't'));
  platform::FtpClient ftp;
  ftp.setTimeouts({1500ms, 3000ms});
  ASSERT_TRUE(ftp.open() && ftp.connect("127.0.0.1", server.port(), "velistro", "secret"));
  const QString languages = sources.filePath("lang");
  ASSERT_TRUE(QDir().mkpath(languages));
  startup::setDossierLangues(languages);
  const QString data = testenv::dataHome() + "/Velistrom";  // where the start form writes its choice

  const struct {
    const char* what;
    QString folder;
    QString file;
    QByteArray old;
    rlim_t limit;
    QString reason;  // the reason the message carries (empty: none)
    // Runs the writer; what it reports ("" for success).
    std::function<QString(const QString& path)> run;
  } writers[] = {
      {"a saved picture", "", "pic.png", "old picture", 1000, QString(),
       [&](const QString& p) {
         return statusText(
             platform::savePicture(picture, p, platform::findEncoderByMime("image/png")->clsid));
       }},
      {"a capture's temporary bitmap", "", "Captprov_01.bmp", "old bitmap", 1000, QString(),
       [&](const QString& p) { return statusText(platform::saveTemporaryBitmap(picture, p)); }},
      {"a timed shot's bitmap", "", "shot.bmp", "old shot", 1000, tooLarge,
       [&](const QString& p) {
         try {
           vb::SavePicture(picture, p);
           return QString();
         } catch (const vb::Error& e) {
           return e.Description();
         }
       }},
      {"the settings", "", "params.txt", "old settings\r\n", 400, ownTooLarge,
       [](const QString& p) {
         QString why;
         return EcrireParams(p, QString(300, 'a'), QString(300, 'b'), &why) ? QString() : why;
       }},
      {"the tips download", "", "FicTips.txt", "old tips\r\n", 1000, QString(),
       [&](const QString& p) {
         return ftp.getFile("FicTips.txt", p, 1 << 20) ? QString()
                                                       : "error " + QString::number(ftp.lastError());
       }},
      {"an animated GIF", "", "animgif143005.gif", "old animation", 20, ownTooLarge,
       [&](const QString& p) {
         const gifmaker::ResultatCreation r = gifmaker::CreeGifAnime({frame, frame}, 40, true, false, p);
         return r.etat == gifmaker::ResultatCreation::Ok ? QString() : r.message;
       }},
      {"a capture saved by the user", "", "capture01.bmp", "old save", 1000, ownTooLarge,
       [&](const QString& p) { return sauv::CopierFichier(copied, p); }},
      {"a capture staged by save all", "", "Capt_001.bmp", "old save", 1000, ownTooLarge,
       [&](const QString& p) {
         platform::StagedFile f;
         const QString e = sauv::CopierFichier(copied, p, &f);
         return e.isEmpty() ? f.name().reason() : e;
       }},
      {"a picture staged by save all", "", "Capt_001.png", "old save", 1000, QString(),
       [&](const QString& p) {
         platform::StagedFile f;
         const platform::ImageStatus s =
             platform::stagePicture(picture, f, p, platform::findEncoderByMime("image/png")->clsid);
         return s == platform::ImageStatus::Ok ? f.name().reason() : statusText(s);
       }},
      {"the language choice", data, "spoken.txt", "none\r\n", 4, ownTooLarge,
       [](const QString&) {
         testenv::dialogs().expectMsgBox("Cannot write", vb::vbOK);
         frmChoixLng().Show();
         if (!frmChoixLng.existing()) return QString("the flags were not shown");
         frmChoixLng->Image2_Click();
         testenv::dialogs().verify();
         return testenv::dialogs().shown().empty() ? QString() : testenv::dialogs().shown().back().text;
       }},
      {"an upload added to the history", "", "historforum.txt", historyOf(60), 7500, ownTooLarge,
       [](const QString& p) {
         QString why;
         return histo::ajouter(QFileInfo(p).path(),
                               histo::texteEntree(QDateTime::currentDateTime(), "http://h/zimage/x.php"),
                               &why)
                    ? QString()
                    : why;
       }},
      {"the history trimmed", "", "historforum.txt", historyOf(60), 400, ownTooLarge,
       [](const QString& p) {
         QString why;
         return histo::tailler(QFileInfo(p).path(), &why) ? QString() : why;
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    QTemporaryDir own;
    const QString folder = w.folder.isEmpty() ? own.path() : w.folder;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/" + w.file;
    writeFile(path, w.old);
    QString report;
    {
      fixtures::FileSizeLimit limit(w.limit);
      report = w.run(path);
    }
    EXPECT_FALSE(report.isEmpty()) << "the failure is reported";
    if (!w.reason.isEmpty()) {
      EXPECT_TRUE(report.contains(w.reason)) << report.toStdString();
    }
    EXPECT_TRUE(readFile(path) == w.old) << readFile(path).size() << " bytes";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{w.file});
  }
  startup::setDossierLangues(QString());
}

// The one writer, by each of its routes, on what is at the destination: what
// is no regular file is refused and stays (a settings reset through a link to a
// device once replaced the device node); a link to a regular file is written
// through; an existing file keeps its permissions.
TEST(EveryWriter, WhatIsNoRegularFileAtTheDestinationIsRefusedAndStays) {
  QTemporaryDir dir;
  const QString device = oddfiles::characterDevice(dir.path());
  const QByteArray bytes = "new bytes\n";
  auto entries = [&] {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  };
  const QStringList untouched = entries();
  const struct {
    const char* what;
    bool appends;
    std::function<platform::WriteResult(const QString& path)> write;
  } routes[] = {
      {"synced", false, [&](const QString& p) { return platform::writeFileWhole(p, bytes); }},
      {"unnamed file", false,
       [&](const QString& p) {
         return platform::writeFileWhole(
             p, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); }, platform::Durability::Unsynced);
       }},
      {"append", true, [&](const QString& p) { return platform::appendFileWhole(p, bytes); }},
  };
  const struct {
    const char* what;
    std::function<void(const QString& path)> make;
    int appendError;  // the append opens without waiting and tells the system's reason
  } refused[] = {
      {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       ENXIO},
      {"a link to a character device", [&](const QString& p) { ASSERT_TRUE(QFile::link(device, p)); },
       platform::WriteResult::kNotRegular},
      {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, EISDIR},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.what);
    const QString path = dir.filePath("params.txt");
    for (const auto& k : refused) {
      SCOPED_TRACE(k.what);
      k.make(path);
      const mode_t before = oddfiles::kindOf(path);
      const platform::WriteResult w = r.write(path);
      EXPECT_FALSE(w.ok());
      EXPECT_EQ(w.reason().toStdString(),
                r.appends && k.appendError != platform::WriteResult::kNotRegular ? std::strerror(k.appendError)
                                                                                 : "not a regular file");
      EXPECT_EQ(oddfiles::kindOf(path), before) << "replaced";
      EXPECT_TRUE(S_ISCHR(oddfiles::kindOf(device)));
      if (S_ISDIR(before)) QDir(path).removeRecursively();
      else QFile::remove(path);
      EXPECT_EQ(entries(), untouched) << "something was left beside";
    }

    const QByteArray old = "old\n";
    const QByteArray expected = r.appends ? old + bytes : bytes;
    {
      SCOPED_TRACE("a link to a regular file");
      writeFile(dir.filePath("target.txt"), old);
      ASSERT_TRUE(QFile::link(dir.filePath("target.txt"), path));
      EXPECT_TRUE(r.write(path).ok());
      EXPECT_TRUE(QFileInfo(path).isSymLink());
      EXPECT_EQ(readFile(dir.filePath("target.txt")), expected);
      QFile::remove(path);
      QFile::remove(dir.filePath("target.txt"));
    }
    {
      SCOPED_TRACE("an existing file");
      writeFile(path, old);
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
      EXPECT_TRUE(r.write(path).ok());
      EXPECT_EQ(readFile(path), expected);
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
      QFile::remove(path);
    }
  }

  // A failed open is told by its own reason, even when the log is on and
  // what writes the log changes errno (as one that looks for a file does).
  auto& log = const_cast<QLoggingCategory&>(lcSave());
  log.setEnabled(QtInfoMsg, true);
  const QtMessageHandler before =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { errno = ENOENT; });
  writeFile(dir.filePath("file"), "x");
  const platform::WriteResult w = platform::appendFileWhole(dir.filePath("file/historforum.txt"), bytes);
  qInstallMessageHandler(before);
  log.setEnabled(QtInfoMsg, false);
  EXPECT_EQ(w.reason().toStdString(), std::strerror(ENOTDIR));
}

// Under a file size limit (which binds root too) a program's write past it
// fails and says so, and the program goes on to its own end, where SIGXFSZ
// would kill it: Velistrom at its first settings write, Postelle at the trim
// of its history when it quits.
TEST(EveryWriter, AFileSizeLimitFailsTheWriteAndNotTheProgram) {
  const struct {
    const char* program;
    QByteArray history;  // the upload history there is at the start
    bool quitBySignal;   // else it ends on its own
    rlim_t limit;        // below the file written, above the boxes' log
  } runs[] = {
      {"Velistrom", {}, false, 500},
      {"Postelle", historyOf(60), true, 2000},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.program);
    // Built with this test program, which depends on it.
    const QString program = testenv::binDir() + "/" + r.program;
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString() << " is missing";
    QTemporaryDir dir;
    const QString data = dir.filePath("data/Velistrom");
    ASSERT_TRUE(QDir().mkpath(data));
    writeFile(data + "/spoken.txt", "ConstPRJA\r\n");
    if (!r.history.isEmpty()) writeFile(data + "/historforum.txt", r.history);
    const QString picture = dir.filePath("not-a-picture.jpg");
    writeFile(picture, "junk");
    const QString boxes = dir.filePath("boxes.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("VELISTROM_MSGBOX_LOG", boxes);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VELISTROM_TIPS_FTP");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(dir.filePath("stderr.txt"));
    p.setChildProcessModifier([limit = r.limit] {
      std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it; a test may ignore it
      rlimit l{};
      getrlimit(RLIMIT_FSIZE, &l);
      l.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &l);
    });
    // Postelle shows it cannot read the picture once its quit signals are taken.
    p.start(program, r.quitBySignal ? QStringList{picture} : QStringList{});
    ASSERT_TRUE(p.waitForStarted(10000));
    if (r.quitBySignal) {
      QElapsedTimer t;
      t.start();
      while (readFile(boxes).count('\n') < 1 && p.state() == QProcess::Running && t.elapsed() < 30000)
        p.waitForFinished(50);
      ASSERT_EQ(p.state(), QProcess::Running) << "ended before its window was up";
      ::kill(pid_t(p.processId()), SIGTERM);
    }
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      FAIL() << "did not end: " << readFile(boxes).constData() << readFile(dir.filePath("stderr.txt")).constData();
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList told = QString::fromUtf8(readFile(boxes)).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(raison::texteErreur(EFBIG, langue::Langue::Anglais)))
        << told.last().toStdString();
    if (!r.history.isEmpty()) {
      EXPECT_EQ(readFile(data + "/historforum.txt"), r.history);
    }
  }
}

// The destination turns into a folder while the bytes are written: the rename
// into place fails, and so does the write, on either route.
TEST(EveryWriter, ADestinationThatCannotBeReplacedAtTheEndFailsTheWrite) {
  for (const auto durability : {platform::Durability::Synced, platform::Durability::Unsynced}) {
    SCOPED_TRACE(durability == platform::Durability::Synced ? "synced" : "unsynced");
    QTemporaryDir dir;
    const QString path = dir.filePath("params.txt");
    const platform::WriteResult r = platform::writeFileWhole(
        path,
        [&](QIODevice& out) {
          QDir().mkpath(path);
          return out.write("new settings") == 12;
        },
        durability);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.reason().isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing left beside it";
  }
}

// The disk refuses to take the appended bytes for good: the append fails with
// the system's reason and the file is as it was (a file made for it goes).
TEST(EveryWriter, AnAppendTheDiskDoesNotKeepIsUndone) {
  struct SyncFault {
    SyncFault() { platform::testing::failAppendSync(EIO); }
    ~SyncFault() { platform::testing::failAppendSync(0); }
  };
  const QString ioError = QString::fromLocal8Bit(std::strerror(EIO));
  const struct {
    const char* what;
    std::optional<QByteArray> old;  // nullopt: no file before
    std::function<QString(const QString& path)> run;
  } cases[] = {
      {"an append to a file", QByteArray("first line\r\n"),
       [](const QString& p) { return platform::appendFileWhole(p, "second line\r\n").reason(); }},
      {"an append making the file", std::nullopt,
       [](const QString& p) { return platform::appendFileWhole(p, "first line\r\n").reason(); }},
      {"an upload added to the history", historyOf(3),
       [](const QString& p) {
         QString why;
         return histo::ajouter(QFileInfo(p).path(),
                               histo::texteEntree(QDateTime::currentDateTime(), "http://h/zimage/x.php"), &why)
                    ? QString()
                    : why;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("historforum.txt");
    if (c.old) writeFile(path, *c.old);
    QString report;
    {
      SyncFault fault;
      report = c.run(path);
    }
    EXPECT_TRUE(report.contains(ioError)) << report.toStdString();
    if (c.old) {
      EXPECT_EQ(readFile(path), *c.old);
    } else {
      EXPECT_FALSE(QFile::exists(path));
    }
  }
}

}  // namespace
